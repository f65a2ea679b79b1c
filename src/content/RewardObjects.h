#pragma once
// The rewards' part of the open world, for its scene builder to add after the HUD, the main
// menu and the views: the finish screen's double-reward offer, the free-reward video offer,
// the world's undercover-unlock notice, the video repair on the repair popup, the daily claim
// on the main menu and the timer cards with their menu and HUD buttons. What each video pays is
// registered on the reward controller (RewardGrants); a scene without one gets one, and one
// without a rank controller gets one. Amounts and cars come from data/rewards.json.
//
// Object names are the field names:
//   "DoubleRewardPopup" with "WatchButton" (bound "ShowDoubleRewardAd") and "NoThanksButton"
//     (bound "DoubleRewardReceived");
//   "VideoAdsPopup" with "CoinsButton" ("ShowRewarded"), "GoldButton" ("ShowGoldRewarded") and
//     "CloseButton" ("HideRewardMenu"); the HUD's "RewardMenuButton" ("ShowRewardMenu");
//   "UndercoverUnlockNotice" (the hub's UndercoverUnlock; it hides itself);
//   "RepairPopup/RepairAdButton" ("ShowRepairAd");
//   on the main menu "DailyRewards" with "Day0" .. "Day6" (each bound "ShowDailyButtons", its
//     "Blocker" inside; "Day6" holds "Day7Car" and "Day7Diamonds"), "DoubleDailyButton"
//     ("DoubleDaily"), "DailyClaimButton" ("ClaimDaily") and "CloseButton"
//     ("CloseDailyRewards"); "CarUnlokcedMenu" and "MenuNotification";
//   "TimerReward"; "CardsScreen" with "Card0" .. "Card3" (each bound "ClaimCard", with
//     "ClaimTimer", "NextAvailable", "ClaimButton", "Claimed", "Blocker") and "CloseButton"
//     ("HideTimerScreen"); "CarUnlocked"; "MenuTimerButton" on the menu and "GameTimerButton"
//     on the HUD (bound "ShowTimerScreen", each with its text label and claim tag).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sl {
class GameObject;
class GameplayManager;
class Log;
class World;
}  // namespace sl

namespace sl::content {

struct RewardsData {
    std::vector<int32_t> dailyValues{500, 750, 10, 1000, 1500, 25, 50};
    std::vector<bool> dailyGold{false, false, true, false, false, true, true};
    std::vector<std::string> freeCars;   // roster keys of the day-6 cars, in award order
    int32_t offerCoins = 500;            // the free-reward offer's buttons
    int32_t offerGold = 10;
};

// data/rewards.json (or another file). A file that cannot be read, or a table of the wrong
// size, logs one "Rewards: ..." line and leaves the defaults; so does a value of the wrong type
// or out of range, for its own field.
RewardsData LoadRewardsData(const std::filesystem::path& file, Log& log);
RewardsData LoadRewardsData(World& world);

// Adds everything under canvas (the HUD's canvas) and the main menu, and wires hub.
void AddRewardObjects(World& world, GameObject& canvas, GameplayManager& hub);

}  // namespace sl::content
