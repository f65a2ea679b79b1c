// The city map's buttons and its controller.
//
// Index:
//   [Buttons]   MapMission: the press, the details, availability
//   [Opening]   OnEnable, GetMissionData, the requirement
//   [Popup]     ShowPopup, YesButton, NoButton
//   [Closing]   ShowIndicators, GoToGarage
//   [Campaign]  ChangeMissionIndex, the calls switch, the card

#include "missions/MapMission.h"

#include <string>

#include "ads/AdManager.h"
#include "garage/CarRoster.h"
#include "missions/CampaignProgress.h"
#include "missions/MissionHost.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/OWRankManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

// ============================================================================================
// [Buttons]
// ============================================================================================

bool MapMission::Busy() const {
    // Both flags must be set: a mission without a chase does not block the map, and with no hub
    // the answer is false.
    const MissionHost* hub = gameplayManager.Get();
    return hub && hub->Mission().MissionActivated && hub->Mission().CopChaseStarted;
}

// A press never starts anything itself. It either hands its kind to the manager's ShowPopup, where
// YesButton acts on it, or shows why it is refused. The garage is the one kind that does not
// depend on isAvailable.
void MapMission::DisplayPopup() {
    MapMissionManager* map = mapMissionManager.Get();
    switch (mapButtonType) {
        case MapButtonType::Garage:
            if (map) map->ShowPopup(mapButtonType);
            return;
        case MapButtonType::Mission:
            if (isAvailable) {
                // An available mission with no manager shows nothing, whereas the side jobs and
                // undercover below fall back to their tag when either condition fails.
                if (map) map->ShowPopup(mapButtonType);
            } else {
                Show(RequirementPopup, true);
                Show(msgTag, true);
            }
            return;
        case MapButtonType::SideQuestCopSmash:
        case MapButtonType::SideQuestRace:
        case MapButtonType::SideQuestDelivery:
            if (isAvailable && map)
                map->ShowPopup(mapButtonType);
            else
                Show(msgTag, true);
            return;
        case MapButtonType::Undercover:
            if (isAvailable && map)
                map->ShowPopup(mapButtonType);
            else
                Show(Menutag, true);
            return;
    }
}

// During a chase the info panel is hidden and the refusal tag shown, with or without a manager to
// own the panel.
void MapMission::ShowDetails() {
    MapMissionManager* map = mapMissionManager.Get();
    const bool busy = Busy();
    if (map) Show(map->MissionInfo, !busy);
    if (busy) Show(msgTag, true);
}

void MapMission::ShowSideQuestDetails() { ShowDetails(); }

// Only gives the refusal; the way into the garage runs through the manager, by YesButton or its
// own GoToGarage.
void MapMission::GoToGarage() {
    if (Busy()) Show(msgTag, true);
}

// The flag and the circle change together, so the circle on screen agrees with what DisplayPopup
// will do on a press. GetMissionData picks between this and SetUnAvailable by the mission's
// requirement.
void MapMission::SetAvailable() {
    isAvailable = true;
    Show(Circle, true);
}

void MapMission::SetUnAvailable() {
    isAvailable = false;
    Show(Circle, false);
}

// ============================================================================================
// [Opening]
// ============================================================================================

void MapMissionManager::OnEnable() {
    // Hiding comes first because GetMissionData only turns things on and may return early; run
    // after it, these calls would wipe the panel and requirement tag it had just shown.
    HideDetails();
    HideTags();
    // The refusals of the last opening are not this one's.
    std::vector<Ref<MapMission>> buttons = CampaignMissions;
    // Works on a copy, so adding the side buttons leaves CampaignMissions, which CampaignIndex
    // points into, unchanged.
    buttons.insert(buttons.end(), {RaceMission, DeliveryMission, CopSmash});
    for (const Ref<MapMission>& b : buttons)
        if (MapMission* mm = b.Get()) {
            Show(mm->msgTag, false);
            Show(mm->Menutag, false);
            Show(mm->RequirementPopup, false);
        }
    const MissionHost* hub = gameplayManager.Get();
    const bool running = hub && hub->Mission().MissionActivated;
    // Only the key's presence counts, not its value. Once it is there, the campaign card is no
    // longer filled in and the completed notice takes its place.
    const bool storyDone = Prefs().HasKey(keys::StoryMode);
    if (!running && !storyDone) GetMissionData();
    if (storyDone) Show(StoryCompletedInfo, true);
}

void MapMissionManager::HideTags() {
    Show(ClassTag, false);
    Show(RankTag, false);
    Show(HeatTag, false);
}

MapMission* MapMissionManager::CampaignButton() const {
    // Null also comes back for an empty slot in range, so callers have to test the result in
    // either case.
    if (CampaignIndex < 0 || CampaignIndex >= static_cast<int32_t>(CampaignMissions.size())) return nullptr;
    return CampaignMissions[static_cast<size_t>(CampaignIndex)].Get();
}

// Tests one requirement at most, in the order class, rank, heat: a mission flagged for both class
// and rank is judged on class alone. The tag and label travel with the result so that the caller
// can show the one that failed.
MapMissionManager::Requirement MapMissionManager::Check(const OWMission& m) {
    const PlayerData* levels = nullptr;
    if (const OWRankManager* rank = rankData.Get()) levels = rank->playerData.get();
    Requirement r;
    if (m.CarClassRequire) {
        const CarRoster& roster = GetCarRoster(GetWorld());
        // SelectedIndex must be read from the preferences before this runs, as GetMissionData
        // does. An empty roster entry counts as not met.
        const std::shared_ptr<OWCarData>& car = roster.Get(SelectedIndex);
        r.met = car && car->CarClass == m.RequriedCarClass;
        r.tag = ClassTag;
        r.label = ClassLabel;
        r.text = m.RequriedCarClass;
    } else if (m.RankRequire) {
        // Without player data the rank is taken as 0, so a required rank of 3 fails and one of 0
        // passes; heat works the same way.
        r.met = (levels ? levels->currentPlayerRank : 0) >= m.RequriedRank;
        r.tag = RankTag;
        r.label = RankLabel;
        r.text = std::to_string(m.RequriedRank);
    } else if (m.HeatLevelRequire) {
        r.met = (levels ? levels->currentHeatLevel : 0) >= m.RequiredHeatLevel;
        r.tag = HeatTag;
        r.label = HeatLabel;
        r.text = std::to_string(m.RequiredHeatLevel);
    }
    return r;
}

void MapMissionManager::GetMissionData() {
    OWMissionManager* calls = missionManager.Get();
    // An empty campaign has to stop here, since CurrentMission indexes the list below with no
    // further check.
    if (!calls || calls->Missions.empty()) {
        GetLog().WriteOnce("MapMissionManager.noCampaign", "MapMissionManager: no campaign to show on the map");
        return;
    }
    CurrentMission = ReadCampaignIndex(Prefs(), calls->Missions);
    const OWMission& m = calls->Missions[static_cast<size_t>(CurrentMission)];
    SetText(RewardLabel, std::to_string(m.Reward));
    SetText(MissionTagLabel, m.MissionName);
    SetText(MissionNameLabel, Translate("CAMPAIGN"));
    // When the conversion finds no match the raw number is kept, and a value outside the three
    // cases of the switch below leaves through its default.
    missionMapType = ConvertMissionType<MissionMapType>(m.missionType)
                         .value_or(static_cast<MissionMapType>(static_cast<int32_t>(m.missionType)));
    SelectedIndex = StoredIndex(Prefs(), GetLog(), "MapMissionManager", keys::SelectedIndex,
                                GetCarRoster(GetWorld()).Count(), "roster cars");
    MapMission* button = CampaignButton();
    if (button)
        if (Image* portrait = button->Portrait.Get()) portrait->sprite = m.PlayerPic;

    // All campaign buttons go dark first, so that only the current one can be lit further down.
    // The early returns after this point therefore leave none showing and the info panel still
    // hidden.
    for (const Ref<MapMission>& b : CampaignMissions)
        if (MapMission* mm = b.Get()) mm->GetGameObject().SetActive(false);
    // A called mission on offer is reached at its race point, not from the map.
    if (calls->MissionShown) return;

    switch (missionMapType) {
        case MissionMapType::CopSmash: SetText(MissionTypeLabel, Translate("Cop Smash")); break;
        case MissionMapType::Delivery: SetText(MissionTypeLabel, Translate("Car Delivery")); break;
        case MissionMapType::Race: SetText(MissionTypeLabel, Translate("RACE EVENT")); break;
        default: return;  // a garage or message step is not started from the map
    }

    const Requirement r = Check(m);
    // An unmet requirement does not hide the mission: its tag appears and the button is still
    // activated, but as unavailable, so pressing it brings up the requirement popup.
    if (!r.met) {
        SetText(r.label, r.text);
        Show(r.tag, true);
    }
    if (button) {
        if (r.met)
            button->SetAvailable();
        else
            button->SetUnAvailable();
        button->GetGameObject().SetActive(true);
    }
    Show(MissionInfo, true);
}

// ============================================================================================
// [Popup]
// ============================================================================================

void MapMissionManager::ShowPopup(MapButtonType kind) {
    // Remembered for YesButton, which takes no argument and acts on the last kind stored here.
    mButtonType = kind;
    struct Terms {
        const char* title;
        const char* subtitle;
    };
    Terms t{"Enter Garage", "GaragePrompt"};
    switch (kind) {
        case MapButtonType::Garage: t = {"Enter Garage", "GaragePrompt"}; break;
        case MapButtonType::Mission: t = {"SelectMission", "CampaignPrompt"}; break;
        case MapButtonType::SideQuestCopSmash: t = {"PlaySideMission", "CopSmashPrompt"}; break;
        case MapButtonType::SideQuestRace: t = {"PlaySideMission", "RacePrompt"}; break;
        case MapButtonType::SideQuestDelivery: t = {"PlaySideMission", "DeliveryPrompt"}; break;
        case MapButtonType::Undercover: t = {"PlayUndercover", "UndercoverPrompt"}; break;
    }
    // Title and subtitle are localization terms, not display text, and are translated each time
    // the popup opens.
    SetText(Title, Translate(t.title));
    SetText(SubTitle, Translate(t.subtitle));
    Show(Popup, true);
}

void MapMissionManager::YesButton() {
    OWMissionManager* calls = missionManager.Get();
    World& world = GetWorld();
    // Shared by the three side jobs. The type is set before AcceptMission because that call takes
    // no argument. With no calls object the popup and the map still close, but no job is accepted.
    const auto startSide = [&](MissionType type) {
        if (calls) {
            calls->missionType = type;
            calls->AcceptMission();
        }
        Show(Popup, false);
        AdManager::ShowInterstitial(world);
        ShowIndicators();
    };
    switch (mButtonType) {
        case MapButtonType::Garage:
            Show(Popup, false);
            AdManager::ShowInterstitial(world);
            // The map is closed before the hub is sent to the garage, the same order as in
            // GoToGarage below.
            ShowIndicators();
            if (MissionHost* hub = gameplayManager.Get()) hub->GoToGarage();
            return;
        case MapButtonType::Mission:
            // The call rings now; it is the one call: closing the map after it rings none.
            if (calls) {
                calls->GetMissionData();
                calls->ShowMissionDetails();
            }
            Show(Popup, false);
            AdManager::ShowInterstitial(world);
            ShowIndicators();
            return;
        case MapButtonType::SideQuestCopSmash: startSide(MissionType::SideCopSmash); return;
        case MapButtonType::SideQuestRace: startSide(MissionType::SideRace); return;
        case MapButtonType::SideQuestDelivery: startSide(MissionType::SideDelivery); return;
        case MapButtonType::Undercover:
            // Undercover runs start from the main menu until the city can start one itself.
            if (calls) calls->missionType = MissionType::Undercover;
            // Unlike the other answers, this one closes only the popup: the map stays open and no
            // ad is requested.
            Show(Popup, false);
            GetLog().Write("MapMissionManager: undercover runs start from the main menu");
            return;
    }
}

// mButtonType keeps its old value, which the next ShowPopup overwrites.
void MapMissionManager::NoButton() { Show(Popup, false); }

// ============================================================================================
// [Closing]
// ============================================================================================

void MapMissionManager::ShowIndicators() {
    // The common way out of the map: the info panel goes first, then the hub closes the map.
    // Without a hub only the panel is hidden.
    HideDetails();
    if (MissionHost* hub = gameplayManager.Get()) hub->CloseMap();
}

// The direct route to the garage, with no popup to confirm and no ad.
void MapMissionManager::GoToGarage() {
    ShowIndicators();
    if (MissionHost* hub = gameplayManager.Get()) hub->GoToGarage();
}

// ============================================================================================
// [Campaign]
// ============================================================================================

void MapMissionManager::ChangeMissionIndex() {
    const int32_t n = static_cast<int32_t>(CampaignMissions.size());
    // With no buttons the modulo below would divide by zero.
    if (n == 0) return;
    // The second modulo keeps the result in range even from a negative index. With 5 buttons, 4
    // wraps to 0, and -3 gives -2, then 3.
    CampaignIndex = ((CampaignIndex + 1) % n + n) % n;
}

// Automatic calls are on when the key is absent and off when it is stored, so a fresh profile
// counts as on. The preference is saved before the hub is told, so the choice is kept even with no
// hub to receive it.
void MapMissionManager::OnToggleChanged(bool isOn) {
    Preferences& prefs = Prefs();
    if (isOn) {
        if (prefs.HasKey(keys::AutoMission)) prefs.DeleteKey(keys::AutoMission);
        prefs.Save();
        Show(checkmark, true);
        SetText(toggleText, "Tap to Disable Auto Mission Calls");
    } else {
        prefs.SetString(keys::AutoMission, "false");
        prefs.Save();
        Show(checkmark, false);
        SetText(toggleText, "Tap to Enable Auto Mission Calls");
    }
    if (MissionHost* hub = gameplayManager.Get()) hub->SetAutomaticMissions(isOn);
}

void MapMissionManager::DisplayMissionDetails() { Show(MissionInfo, true); }

void MapMissionManager::HideDetails() { Show(MissionInfo, false); }

// Lets the methods above pass just the term; the world's localization is fetched on each call, not
// cached.
std::string MapMissionManager::Translate(const std::string& term) const {
    return GetLocalization(GetWorld()).Translate(term);
}

}  // namespace sl
