#pragma once
// The city map's missions: one MapMission per map button (the garage, the campaign mission, the
// three side missions, undercover) and the map's own controller, MapMissionManager, on the map
// panel.
//
// Opening the map loads the campaign card: the next campaign mission with its reward and kind,
// and its one campaign button, usable only when the mission's requirement (the driven car's
// class, the rank, or the heat level, the first the mission asks for) is met. A button opens a
// confirmation popup; its yes starts what the button stands for and closes the map. Closing the
// map hands the city back: the HUD markers, the mission points, and the next call when the
// calls come by themselves and the player is free.
//
// Beyond the plain flow, so that the map never traps the player:
// - With no campaign buttons, advancing the button in use does nothing.
// - "SelectedIndex" outside the roster reads as its default with one log line.
// - Closing the map rings no call while one is ringing.
// - A campaign call started from the map rings once: closing the map after it rings none.
//
// Scene fields are set by the scene builder; "state" fields are the map's own. Every reference
// is weak: a missing optional object is skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "missions/MissionType.h"
#include "missions/OWMission.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class CityMapView;
class MapMissionManager;
class MissionHost;
class OWMissionManager;
class OWRankManager;
class Image;
class Text;
class Toggle;

// The map buttons' kinds; the map's popup remembers the same kinds.
enum class MapButtonType : int32_t {
    Garage = 0,
    Mission = 1,
    SideQuestCopSmash = 2,
    SideQuestRace = 3,
    SideQuestDelivery = 4,
    Undercover = 5,
};
using MButtonType = MapButtonType;

class MapMission : public Component {
public:
    InterfaceRef<MissionHost> gameplayManager;
    Ref<MapMissionManager> mapMissionManager;
    bool isAvailable = true;      // the campaign button's is set by the map
    ObjectRef Circle;             // the highlight while available
    ObjectRef msgTag;             // "cannot be used now"
    ObjectRef Menutag;            // "start undercover from the main menu"
    MapButtonType mapButtonType = MapButtonType::Garage;
    ObjectRef RequirementPopup;   // the campaign mission's requirement is not met
    Ref<Image> Portrait;          // the campaign button's picture: the caller

    // The button's press.
    void DisplayPopup();
    void ShowDetails();
    void ShowSideQuestDetails();
    void GoToGarage();
    void SetAvailable();
    void SetUnAvailable();

private:
    // A mission runs while the police chase the player: the map offers nothing then.
    bool Busy() const;
};

class MapMissionManager : public Component {
public:
    // ---- References ----------------------------------------------------------------------
    InterfaceRef<MissionHost> gameplayManager;
    Ref<OWMissionManager> missionManager;  // the calls; their campaign is the map's
    Ref<OWRankManager> rankData;           // rank and heat; missing reads as level 0

    // ---- The campaign card -----------------------------------------------------------------
    int32_t CurrentMission = 0;                  // state
    std::vector<Ref<MapMission>> CampaignMissions;
    int32_t CampaignIndex = 0;                   // state: the campaign button in use
    ObjectRef MissionInfo;
    ObjectRef StoryCompletedInfo;
    Ref<Text> RewardLabel, MissionTagLabel, MissionNameLabel, MissionTypeLabel;
    Ref<MapMission> RaceMission, DeliveryMission, CopSmash;
    ObjectRef ClassTag, RankTag, HeatTag;
    Ref<Text> ClassLabel, RankLabel, HeatLabel;
    Ref<CityMapView> cityView;  // the city drawn under the buttons: roads, points, the car

    // ---- The popup and the calls switch --------------------------------------------------------
    ObjectRef Popup;
    Ref<Text> Title, SubTitle;
    Ref<Toggle> toggle;
    ObjectRef checkmark;
    Ref<Text> toggleText;

    // ---- State -------------------------------------------------------------------------------
    MapButtonType mButtonType = MapButtonType::Garage;
    MissionMapType missionMapType = MissionMapType::Race;
    int32_t SelectedIndex = 0;

    // ---- Operations ----------------------------------------------------------------------------
    void OnEnable() override;  // the map opened
    void GetMissionData();
    void ShowPopup(MapButtonType kind);
    void YesButton();
    void NoButton();
    void GoToGarage();
    // Closes the map.
    void ShowIndicators();
    // The next campaign button (after each settled campaign mission).
    void ChangeMissionIndex();
    void OnToggleChanged(bool isOn);
    void DisplayMissionDetails();
    void HideDetails();

    // The campaign button in use; null with none.
    MapMission* CampaignButton() const;
    // Whether the player may start m now, and the tag that says why not (null when he may).
    struct Requirement {
        bool met = true;
        ObjectRef tag;
        Ref<Text> label;
        std::string text;
    };
    Requirement Check(const OWMission& m);

private:
    std::string Translate(const std::string& term) const;
    void HideTags();
};

}  // namespace sl
