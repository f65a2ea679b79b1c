#pragma once
// The online race ("Multiplayer" scene). Nobody else is ever contacted: the screen shows
// "connecting" for a few seconds, asks the probe address whether the network answers, then
// "searching" for a few more and a random car as the opponent; the race button starts a drift
// run against that car. A probe that fails, or answers with nothing, shows the Prompt instead.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;
class WebRequest;
class World;

// data/career.json's "online" section.
struct OnlineSettings {
    std::string url = "https://example.com/";
    float timeout = 8.0f;
    int32_t MissionReward = 1500;
    std::vector<std::string> CarNames{"Vanta"};
};
OnlineSettings LoadOnlineSettings(World& world);

class SetupMultiplayer : public Component {
public:
    static constexpr const char* kScene = "Multiplayer";

    std::string url;
    float timeout = 8.0f;
    ObjectRef ConnectingObj;
    ObjectRef PlayerData;
    ObjectRef Searching;
    ObjectRef EnemyData;
    ObjectRef RaceButton;
    ObjectRef Prompt;

    SetupMultiplayer();
    ~SetupMultiplayer() override;

    void OnEnable() override;
    void OnDisable() override;
    void BackToHub();

private:
    Sequence Connect();
    std::unique_ptr<WebRequest> request_;
    SequenceHandle running_;
};

// A car name label: the player's car, or a random opponent (which becomes the event's opponent).
class GetCarName : public Component {
public:
    bool isPlayer = false;
    std::vector<std::string> CarNames;
    Ref<Text> Label;
    void OnEnable() override;
};

// The race button.
class LoadMultiplayer : public Component {
public:
    int32_t MissionReward = 1500;
    void OnClick();
};

}  // namespace sl
