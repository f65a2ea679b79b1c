#pragma once
// The cop smash's status panel (CopSmashStausBase): a mark for each of the two police cars,
// turned from the running look to the taken-down look as each goes down, and a short notice per
// takedown. The last police car down ends the mission through the hub (TakedownFinished).
//
// One per scene: the first created is Instance; a later one removes its own object.
//
// Beyond the plain rules: eliminatedCopCount counts distinct cars, so a car reported twice (two
// hits in one crash, a second report after it was taken out) is one takedown, and the mission
// ends once, at the takedown that marks the last entry of CopStatus.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class Image;
class MissionHost;
class Text;

class CopTakedownStatus : public Component {
public:
    InterfaceRef<MissionHost> gameplayManager;
    ObjectRef miniNotification;  // the takedown notice
    Ref<Text> notificationText;
    Ref<Image> cop1EliminatedImage;  // optional: the mark of police car 0
    Ref<Image> cop2EliminatedImage;  // optional: the mark of police car 1
    std::string eliminatedSprite = "CopTakenDown";
    Color eliminatedColor{0.95f, 0.3f, 0.25f, 1};
    std::string stockSprite = "IconCopSmash";
    Color stockColor{0.25f, 0.45f, 1, 1};
    // Per police car index: taken down. Its length is the number of police cars to take down.
    std::vector<bool> CopStatus = std::vector<bool>(2, false);
    bool allCopsEliminated = false;  // state
    int eliminatedCopCount = 0;      // state: distinct cars taken down

    // What the mission ends with when the last police car is down.
    static constexpr int kTakedownReward = 50;
    // The notice's amount: shown, never paid.
    static constexpr const char* kNoticeAmount = "25";

    // The live panel of the scene, or null.
    static CopTakedownStatus* Instance(World& world);

    void Awake() override;
    void OnEnable() override { ResetStatus(); }
    void CheckReferences(ReferenceCheck& check) const override;

    void ResetStatus();
    void UpdateCopEliminated(int copIndex);

private:
    Image* Mark(int copIndex) const;

    std::vector<int> counted_;  // the indices already counted, inside CopStatus or not
};

}  // namespace sl
