// The map's missions and the city's garage and side-mission points.
//
// Index:
//   [Map]      the buttons, the campaign card, the popups, the calls switch
//   [Points]   the garage and side-mission boxes and their trigger zones
//   [Entry]    AddMapObjects

#include "content/MapObjects.h"

#include <iterator>
#include <string>

#include "content/UiKit.h"
#include "content/city/CityLayout.h"
#include "missions/MapMission.h"
#include "missions/OWMissionManager.h"
#include "missions/SideMissionTrigger.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "world/GameplayManager.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Map]
// ============================================================================================

// A map button: a round highlight behind it while it may be used, and the tag that says it
// cannot be used now under it.
MapMission& MapButton(const UiKit& ui, GameObject& map, MapMissionManager& manager, GameplayManager& hub,
                      const char* name, const char* caption, MapButtonType kind, Vec2 offset, ObjectRef msgTag) {
    GameObject& holder = ui.Element(name, map, {0.5f, 0.5f}, offset, {300, 130});
    Image& circle =
        ui.Picture("Circle", holder, {.sprite = "Circle", .size = {320, 150}, .color = kHighlightColor, .raycastTarget = false});
    Button& button = ui.MakeButton("Button", holder, {.caption = caption, .size = {300, 130}, .captionSize = 38});
    auto& mission = holder.AddComponent<MapMission>();
    mission.gameplayManager = &hub;
    mission.mapMissionManager = &manager;
    mission.mapButtonType = kind;
    mission.Circle = &circle.GetGameObject();
    mission.msgTag = msgTag;
    button.onClick.AddListener("DisplayPopup", Call(mission, &MapMission::DisplayPopup));
    return mission;
}

void BuildCard(const UiKit& ui, GameObject& map, MapMissionManager& m) {
    GameObject& card = ui.Panel("MissionInfo", map, {.anchor = {1, 0.5f}, .offset = {-40, 40}, .size = {620, 460}, .active = false});
    m.MissionInfo = &card;
    m.MissionNameLabel = &ui.Label("MissionNameLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -20}, .size = {580, 60}, .fontSize = 44, .color = kHighlightColor});
    m.MissionTagLabel = &ui.Label("MissionTagLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -90}, .size = {580, 60}, .fontSize = 40});
    m.MissionTypeLabel = &ui.Label("MissionTypeLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -160}, .size = {580, 50}, .fontSize = 34});
    m.RewardLabel = &ui.Label("RewardLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -220}, .size = {580, 50}, .fontSize = 38, .color = kHighlightColor});
    const struct {
        const char* name;
        const char* term;
        ObjectRef* tag;
        Ref<Text>* label;
    } tags[] = {
        {"ClassTag", "MapNeedsClass", &m.ClassTag, &m.ClassLabel},
        {"RankTag", "MapNeedsRank", &m.RankTag, &m.RankLabel},
        {"HeatTag", "MapNeedsHeat", &m.HeatTag, &m.HeatLabel},
    };
    // One requirement shows at a time, so the tags share the card's foot.
    for (const auto& t : tags) {
        GameObject& tag = ui.Panel(t.name, card, {.anchor = {0.5f, 0}, .offset = {0, 24}, .size = {580, 140}, .color = kCardColor, .active = false});
        ui.Label("Text", tag, {.term = t.term, .anchor = {0.5f, 1}, .offset = {0, -8}, .size = {560, 60}, .fontSize = 34});
        *t.label = &ui.Label("Value", tag, {.anchor = {0.5f, 0}, .offset = {0, 8}, .size = {560, 60}, .fontSize = 44, .color = kHighlightColor});
        *t.tag = &tag;
    }

    GameObject& done = ui.Panel("StoryCompletedInfo", map, {.anchor = {1, 0.5f}, .offset = {-40, 40}, .size = {620, 200}, .active = false});
    ui.Label("Text", done, {.term = "MapStoryCompleted", .size = {580, 160}, .fontSize = 40});
    m.StoryCompletedInfo = &done;
}

// Over everything on the map: the confirmation and the requirement's explanation.
void BuildPopups(const UiKit& ui, GameObject& map, MapMissionManager& m, MapMission& campaign) {
    // Each covers the whole map: what lies under it cannot be read or pressed meanwhile.
    GameObject& req = ui.Fill("RequirementPopup", map, false);
    ui.Picture(req, "Panel", kCardColor);
    ui.Label("Text", req, {.term = "MapRequirementNotMet", .offset = {0, 60}, .size = {1000, 140}, .fontSize = 44});
    ui.MakeButton("OkButton", req, {.caption = "Close", .offset = {0, -120}, .size = {340, 110}}, "Hide", Hide(req));
    campaign.RequirementPopup = &req;

    GameObject& popup = ui.Fill("Popup", map, false);
    ui.Picture(popup, "Panel", kCardColor);
    m.Popup = &popup;
    m.Title = &ui.Label("Title", popup, {.offset = {0, 150}, .size = {1000, 80}, .fontSize = 60, .color = kHighlightColor});
    m.SubTitle = &ui.Label("SubTitle", popup, {.offset = {0, 30}, .size = {1000, 120}, .fontSize = 40});
    ui.MakeButton("YesButton", popup, {.caption = "Yes", .offset = {-200, -140}, .size = {340, 110}, .color = kConfirmColor},
                  "YesButton", Call(m, &MapMissionManager::YesButton));
    ui.MakeButton("NoButton", popup, {.caption = "No", .offset = {200, -140}, .size = {340, 110}},
                  "NoButton", Call(m, &MapMissionManager::NoButton));
}

void BuildToggle(const UiKit& ui, GameObject& map, MapMissionManager& m) {
    GameObject& box = ui.Panel("AutoMissionToggle", map, {.anchor = {0, 0}, .offset = {40, 40}, .size = {760, 100}, .color = kCardColor});
    GameObject& mark = ui.Panel("checkmark", box, {.anchor = {0, 0.5f}, .offset = {20, 0}, .size = {60, 60}, .color = kHighlightColor, .active = false});
    mark.GetComponent<Image>()->raycastTarget = false;
    m.checkmark = &mark;
    m.toggleText = &ui.Label("toggleText", box, {.text = "Tap to Enable Auto Mission Calls", .anchor = {0, 0.5f}, .offset = {100, 0}, .size = {640, 80}, .fontSize = 32, .align = TextAnchor::MiddleLeft});
    auto& toggle = box.AddComponent<Toggle>();
    toggle.onValueChanged.AddListener("OnToggleChanged", [ref = Ref<MapMissionManager>(&m)](bool on) {
        if (MapMissionManager* map = ref.Get()) map->OnToggleChanged(on);
    });
    m.toggle = &toggle;
}

// ============================================================================================
// [Points]
// ============================================================================================

GameObject& AcceptBox(const UiKit& ui, GameObject& canvas, const char* name, Ref<Text>& title, Ref<Text>& description,
                      Ref<Image>& icon) {
    GameObject& box = ui.Panel(name, canvas, {.offset = {0, -40}, .size = {820, 430}, .active = false});
    icon = &ui.Picture("MissionIcon", box, {.anchor = {0.5f, 1}, .offset = {0, -24}, .size = {110, 110}, .color = kHighlightColor});
    title = &ui.Label("BoxTitle", box, {.anchor = {0.5f, 1}, .offset = {0, -146}, .size = {760, 64}, .fontSize = 52, .color = kHighlightColor});
    description = &ui.Label("BoxDescription", box, {.anchor = {0.5f, 1}, .offset = {0, -216}, .size = {760, 90}, .fontSize = 36});
    return box;
}

void BuildPoints(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                 const Ref<AudioManager>& audio) {
    OWMissionManager* calls = hub.missionManager.Get();
    const auto wire = [&](GarageTrigger& t, GameObject& box, const Ref<Text>& title, const Ref<Text>& description,
                          const Ref<Image>& icon) {
        t.AcceptButton = &box;
        t.BoxTitle = title;
        t.BoxDescription = description;
        t.MissionIcon = icon;
        t.audioManager = audio;
        t.missionManager = calls;
        t.gameplayManager = &hub;
    };

    // The garage point.
    Ref<Text> gTitle, gDescription;
    Ref<Image> gIcon;
    GameObject& garageBox = AcceptBox(ui, canvas, "GarageAcceptBox", gTitle, gDescription, gIcon);
    hub.GarageAcceptBox = &garageBox;
    if (GameObject* zone = city.Garagepoint.Get()) {
        auto& t = zone->AddComponent<GarageTrigger>();
        wire(t, garageBox, gTitle, gDescription, gIcon);
        t.Title = "GarageBoxTitle";
        t.Description = "GarageBoxDescription";
        t.Icon = "Garage";
        ui.MakeButton("Accept", garageBox, {.caption = "Accept", .anchor = {0.5f, 0}, .offset = {-190, 30}, .size = {340, 110}, .color = kConfirmColor},
                      "GoToGarage", Call(hub, &GameplayManager::GoToGarage));
        ui.MakeButton("Cancel", garageBox, {.caption = "Cancel", .anchor = {0.5f, 0}, .offset = {190, 30}, .size = {340, 110}},
                      "CancelButton", Call(t, &GarageTrigger::CancelButton));
    }

    // The side points share one box.
    Ref<Text> sTitle, sDescription;
    Ref<Image> sIcon;
    GameObject& sideBox = AcceptBox(ui, canvas, "SideAcceptBox", sTitle, sDescription, sIcon);
    auto& accept = sideBox.AddComponent<SideMissionAcceptButton>();
    accept.missionManager = calls;
    accept.MissionBox = &sideBox;
    ui.MakeButton("Accept", sideBox, {.caption = "Accept", .anchor = {0.5f, 0}, .offset = {-190, 30}, .size = {340, 110}, .color = kConfirmColor},
                  "AcceptMission", Call(accept, &SideMissionAcceptButton::AcceptMission));
    ui.MakeButton("Cancel", sideBox, {.caption = "Cancel", .anchor = {0.5f, 0}, .offset = {190, 30}, .size = {340, 110}},
                  "CancelButton", Hide(sideBox));
    // In the order of the city's side points: race, delivery, cop smash.
    const struct {
        MissionType type;
        const char* title;
        const char* description;
        const char* icon;
    } sides[] = {
        {MissionType::SideRace, "SideRaceTitle", "SideRaceDescription", "SideRace"},
        {MissionType::SideDelivery, "SideDeliveryTitle", "SideDeliveryDescription", "SideDelivery"},
        {MissionType::SideCopSmash, "SideCopSmashTitle", "SideCopSmashDescription", "SideCopSmash"},
    };
    for (size_t i = 0; i < city.SideMissionPoints.size() && i < std::size(sides); ++i) {
        GameObject* zone = city.SideMissionPoints[i].Get();
        if (!zone) continue;
        auto& t = zone->AddComponent<SideMissionTrigger>();
        wire(t, sideBox, sTitle, sDescription, sIcon);
        t.Title = sides[i].title;
        t.Description = sides[i].description;
        t.Icon = sides[i].icon;
        t.sideMissionType = static_cast<int32_t>(sides[i].type);
        t.SideAcceptButton = &accept;
    }
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddMapObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                   const Ref<AudioManager>& audio) {
    const UiKit ui{world};
    BuildPoints(ui, canvas, hub, city, audio);
    GameObject* mapPanel = hub.MapMain.Get();
    if (!mapPanel) return;
    GameObject& map = *mapPanel;

    auto& manager = map.AddComponent<MapMissionManager>();
    manager.gameplayManager = &hub;
    manager.missionManager = hub.missionManager;
    manager.rankData = hub.rankManager;
    hub.mapMissionManager = &manager;

    GameObject& msg = ui.Panel("msgTag", map, {.anchor = {0.5f, 0}, .offset = {0, 170}, .size = {900, 90}, .color = kCardColor, .active = false});
    ui.Label("Text", msg, {.term = "MapButtonUnavailable", .size = {880, 80}, .fontSize = 34});

    // The buttons stand on the map's left two thirds; the card takes the right third.
    MapMission& campaign = MapButton(ui, map, manager, hub, "CampaignMission", "MapCampaign", MapButtonType::Mission, {-560, 200}, &msg);
    campaign.isAvailable = false;
    // The caller stands over the button, clear of its caption.
    campaign.Portrait = &ui.Picture("Portrait", campaign.GetGameObject(), {.anchor = {0.5f, 1}, .offset = {0, 110}, .size = {100, 100}, .raycastTarget = false});
    campaign.GetGameObject().SetActive(false);
    manager.CampaignMissions.push_back(&campaign);
    MapButton(ui, map, manager, hub, "GarageButton", "MapGarage", MapButtonType::Garage, {-160, 200}, &msg);
    manager.RaceMission = &MapButton(ui, map, manager, hub, "SideRaceButton", "MapSideRace", MapButtonType::SideQuestRace, {-560, -20}, &msg);
    manager.DeliveryMission = &MapButton(ui, map, manager, hub, "SideDeliveryButton", "MapSideDelivery", MapButtonType::SideQuestDelivery, {-160, -20}, &msg);
    manager.CopSmash = &MapButton(ui, map, manager, hub, "SideCopSmashButton", "MapSideCopSmash", MapButtonType::SideQuestCopSmash, {-360, -220}, &msg);

    BuildCard(ui, map, manager);
    BuildToggle(ui, map, manager);
    BuildPopups(ui, map, manager, campaign);

    // The map's close button closes through the map's controller.
    if (GameObject* close = map.FindChild("CloseMapButton"))
        if (auto* button = close->GetComponent<Button>()) {
            button->onClick.RemoveListener("ShowIndicators");
            button->onClick.AddListener("ShowIndicators", Call(manager, &MapMissionManager::ShowIndicators));
        }
}

}  // namespace sl::content
