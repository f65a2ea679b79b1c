// Where a spawn hands the player on: the city's mission points, the mission call and the
// double-reward offer.
//
// Index:
//   [Mission points]   ShowRacePoints, HideRacePoints
//   [Mission call]     RingMissionCall
//   [Undercover]       PlayUndercover
//   [Double reward]    ShowDoubleRewardMenu

#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

constexpr float kOfferDelay = 0.5f;
constexpr float kDeclineDelay = 3.0f;  // the decline button comes after the offer has been seen

}  // namespace

// ============================================================================================
// [Mission points]
// ============================================================================================

void GameplayManager::ShowRacePoints() {
    Show(Garagepoint, true);
    for (const ObjectRef& point : SideMissionPoints) Show(point, true);
}

void GameplayManager::HideRacePoints() {
    Show(Garagepoint, false);
    for (const ObjectRef& point : SideMissionPoints) Show(point, false);
}

// ============================================================================================
// [Mission call]
// ============================================================================================

// The spawns ask for the next call here; the phone itself belongs to the mission controller
// (missionManager). A scene without one only counts the asking.
void GameplayManager::RingMissionCall() {
    ++callsRung_;
    if (OWMissionManager* calls = missionManager.Get()) calls->ShowMissionDetails();
}

// ============================================================================================
// [Undercover]
// ============================================================================================

// The menu's rank choice starts the undercover run here. The run has its own controller; a
// scene without one says so instead of starting half a mission.
void GameplayManager::PlayUndercover() {
    GetLog().WriteOnce("GameplayManager.noUndercover",
                       "GameplayManager: this scene has no undercover mission controller");
}

// ============================================================================================
// [Double reward]
// ============================================================================================

Sequence GameplayManager::ShowDoubleRewardMenu() {
    Show(NoThanksButton, false);
    co_await WaitSeconds(kOfferDelay);
    Show(DoubleRewardPopup, true);
    co_await WaitSeconds(kDeclineDelay);
    Show(NoThanksButton, true);
}

}  // namespace sl
