// The city map: the full map panel, its one-time unlocking (a campaign step), the corner map
// that replaces the locked placeholder, and closing the map.
//
// Index:
//   [Open]    ShowMap
//   [Corner]  ShowCornerMap, ShowDummyMap
//   [Close]   CloseMap

#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

void OpenMapPanel(GameplayManager& hub) {
    Show(hub.MapMain, true);
    Show(hub.MapArrow, false);
    if (IndicatorRenderer* markers = hub.HudIndicator.Get()) markers->visible = false;
}

}  // namespace

// ============================================================================================
// [Open]
// ============================================================================================

void GameplayManager::ShowMap() {
    Preferences& prefs = Prefs();
    if (prefs.HasKey(keys::MapEnabled)) {
        const OWMissionManager* calls = missionManager.Get();
        if (MissionActivated)
            ShowCopNotification(GetLocalization(GetWorld()).Translate("MiniCopMapUnavailable"));
        else if (calls && calls->CallActivated)
            ShowCopNotification(GetLocalization(GetWorld()).Translate("MiniCopOnCall"));
        else
            OpenMapPanel(*this);
        return;
    }

    // The first opening is the campaign step that unlocks the map: from now on missions are
    // picked on the map, so the calls stop coming by themselves.
    MissionObjectiveShown = false;
    Show(ObjectivesTag, false);
    prefs.SetString(keys::MapEnabled, "Done");
    prefs.SetString(keys::AutoMission, "false");
    AutomaticMissions = false;
    OpenMapPanel(*this);
    MissionDone();
}

// ============================================================================================
// [Corner]
// ============================================================================================

void GameplayManager::ShowCornerMap() {
    Show(CornerMap, true);
    Show(DummyMap, false);
}

void GameplayManager::ShowDummyMap() {
    ShowCopNotification(GetLocalization(GetWorld()).Translate("MiniCopMapLocked"));
}

// ============================================================================================
// [Close]
// ============================================================================================

void GameplayManager::CloseMap() {
    if (IndicatorRenderer* markers = HudIndicator.Get()) markers->visible = true;
    if (!MissionActivated) ShowRacePoints();
    // A call already ringing (one the map itself started) is the call: no second one.
    const OWMissionManager* calls = missionManager.Get();
    const bool ringing = calls && calls->CallActivated;
    if (!MissionActivated && !Prefs().HasKey(keys::AutoMission) && !MissionObjectiveShown && !ringing)
        RingMissionCall();
    Show(MapMain, false);
}

}  // namespace sl
