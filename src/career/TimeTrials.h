#pragma once
// Time trials ("TimeTrial" scene): a list of cards shown one at a time (the first when the list
// opens, arrows that wrap round), each launching a timed run on "Track1" with its prize. The hub
// leads there (CareerHub::GoTimeTrial).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class World;

// One card's launcher.
class PlayTimeTrial : public Component {
public:
    int32_t MissionReward = 0;
    bool isCop = false;
    void OnClick();
};

class TimeTrialMissions : public Component {
public:
    static constexpr const char* kScene = "TimeTrial";

    std::vector<ObjectRef> Cards;
    int32_t Shown = 0;

    void OnEnable() override;
    void Fwd();
    void Back();
    void BackToHub();

private:
    void ShowOnly(int32_t card);
};

// A card of data/career.json's "timeTrials".
struct TimeTrialCard {
    std::string Title;  // a localized term
    int32_t MissionReward = 0;
    bool isCop = false;
};
std::vector<TimeTrialCard> LoadTimeTrials(World& world);

}  // namespace sl
