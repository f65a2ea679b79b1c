#pragma once
// The career screens' shared pieces: the balance display, the career videos and their
// popups, the prize wheel, the reward chain, the help card, and the hub's welcome gate. Numbers
// come from data/career_rewards.json.
//
// Object names a script can reach (under "Canvas"):
//   "CreditManager"       the balance display; "OvraReward" the career videos
//   "NoAds" ("NoAdsClose"), "RewardMain" ("WatchOffer", "CloseOffer"), "RewardReceived"
//                         ("RewardAmount", "Collect"), "HelpPopup" ("HelpText", "HelpClose")
//   hub: "WheelButton", "ChainButton", "HelpButton", "StyleLabel"
//   "WheelScreen": "Wheel" (its pieces "Piece<i>", "Pointer"), "SpinButton" ("Label"),
//                  "WatchAdSpin", "SpinsLabel", "WheelMoney", "WheelStyle", "WheelClose", "WheelHelp"
//   "ChainScreen": "Step<i>" ("Amount", "Watch", "Blocker"), "FreeCashButton", "ChainClose", "ChainHelp"
//   welcome: "WelcomeScreen" ("GotIt"), "WelcomeEvent" ("WelcomeRace", "WelcomeLater"),
//            "PlayerEdit" ("PlayerInput", "SetNameButton", "ClosePlayerEdit")

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "career/PickerWheel.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace sl {
class CareerHub;
class CreditManager;
class GameObject;
class OvraReward;
class World;
}  // namespace sl

namespace sl::content {

struct UiKit;

struct CareerRewardsData {
    std::vector<WheelPiece> pieces;
    float spinDuration = 3.0f;
    int32_t turns = 4;
    std::array<int32_t, 5> chain{500, 1000, 1500, 2500, 5000};
    int32_t plainOffer = 500;
    int32_t firstRankPoints = 100;
    float rankDelay = 1.0f, rankCountSeconds = 1.5f;
    std::vector<Color> swatches;
};

CareerRewardsData LoadCareerRewards(World& world);

struct CareerBalance {
    Ref<CreditManager> credits;
    Ref<OvraReward> videos;
};

// "CreditManager" and "OvraReward" under canvas.
CareerBalance AddCareerBalance(const UiKit& ui, GameObject& canvas, const CareerRewardsData& d);
// The cards they open ("RewardMain", "RewardReceived", "NoAds"): built after the screens, so
// that they cover them.
void AddCareerPopups(const UiKit& ui, GameObject& canvas, const CareerRewardsData& d, const CareerBalance& b);
// The help card "HelpPopup" under canvas (built after the screens), and a "?" button that
// opens it on one screen's text.
GameObject& AddHelpPopup(const UiKit& ui, GameObject& canvas);
void AddHelpButton(const UiKit& ui, GameObject& parent, GameObject& canvas, const std::string& name,
                   const std::string& term, Vec2 anchor, Vec2 offset);

// The hub's rewards (wheel and chain screens and their buttons), its welcome gate and help.
void AddHubRewards(World& world, GameObject& canvas, GameObject& hubScreen, CareerHub& hub);

}  // namespace sl::content
