// The mission calls in the open world.
//
// Index:
//   [Panels]      the call card, the subtitle bar, the notice, the accept box
//   [Entry]       AddMissionCallObjects and the campaign's check

#include "content/MissionCallObjects.h"

#include "content/UiKit.h"

#include <string>

#include "content/city/CityLayout.h"
#include "missions/CampaignData.h"
#include "missions/MissionSetting.h"
#include "missions/OWMissionManager.h"
#include "missions/RaceTrigger.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/GameplayManager.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Panels]
// ============================================================================================

// Slides in at the top: who calls, what and for how much.
void BuildCallCard(const UiKit& ui, GameObject& canvas, OWMissionManager& calls) {
    // Below the rank and heat bars, above the subtitles.
    GameObject& card =
        ui.Panel("CallTagBase", canvas, {.anchor = {0.5f, 1}, .offset = {0, -240}, .size = {780, 230}, .active = false});
    calls.CallTagBase = &card;
    calls.PlayerPic = &ui.Picture("PlayerPic", card, {.anchor = {0, 0.5f}, .offset = {20, 0}, .size = {190, 190}});
    // The card's lines stand left-aligned beside the portrait.
    const TextAnchor left = TextAnchor::MiddleLeft;
    ui.Label("IncomingCall", card,
             {.term = "IncomingCall",
              .anchor = {0, 1},
              .offset = {230, -14},
              .size = {520, 44},
              .fontSize = 30,
              .color = kHighlightColor,
              .align = left});
    calls.MissionTagLabel = &ui.Label(
        "MissionTagLabel", card, {.anchor = {0, 1}, .offset = {230, -60}, .size = {520, 50}, .fontSize = 36, .align = left});
    calls.MissionNameLabel = &ui.Label(
        "MissionNameLabel", card, {.anchor = {0, 1}, .offset = {230, -112}, .size = {520, 60}, .fontSize = 48, .align = left});
    calls.RewardLabel = &ui.Label("RewardLabel", card,
                                  {.anchor = {0, 0},
                                   .offset = {230, 10},  // below the mission's name, not under it
                                   .size = {520, 44},
                                   .fontSize = 38,
                                   .color = kHighlightColor,
                                   .align = left});
}

void BuildSubtitles(const UiKit& ui, GameObject& canvas, OWMissionManager& calls) {
    // Above the driving controls and below the dashboard, and never in the way of a touch.
    GameObject& bar =
        ui.Panel("SubtitleBase", canvas, {.anchor = {0.5f, 0}, .offset = {0, 475}, .size = {1340, 100}, .active = false});
    bar.GetComponent<Image>()->raycastTarget = false;
    calls.SubtitleBase = &bar;
    calls.SubtitleLabel = &ui.Label("SubtitleLabel", bar, {.size = {1300, 92}, .fontSize = 38});
}

void BuildNotice(const UiKit& ui, GameObject& canvas, OWMissionManager& calls) {
    GameObject& notice = ui.Panel("NotificationMain", canvas, {.offset = {0, 230}, .size = {1100, 120}, .active = false});
    calls.NotificationMain = &notice;
    calls.NotificationTextLabel = &ui.Label("NotificationTextLabel", notice, {.size = {1060, 100}, .fontSize = 42});
}

// The race point's accept box: what the mission is, and the two choices.
void BuildAcceptBox(const UiKit& ui, GameObject& canvas, OWMissionManager& calls) {
    GameObject& box = ui.Panel("AcceptButton", canvas, {.offset = {0, -40}, .size = {820, 430}, .active = false});
    calls.AcceptButton = &box;
    calls.BoxIcon = &ui.Picture("MissionIcon", box,
                                {.anchor = {0.5f, 1}, .offset = {0, -24}, .size = {110, 110}, .color = kHighlightColor});
    calls.BoxTitleLabel = &ui.Label(
        "BoxTitle", box, {.anchor = {0.5f, 1}, .offset = {0, -146}, .size = {760, 64}, .fontSize = 52, .color = kHighlightColor});
    calls.BoxDescriptionLabel =
        &ui.Label("BoxDescription", box, {.anchor = {0.5f, 1}, .offset = {0, -216}, .size = {760, 90}, .fontSize = 36});
    ui.MakeButton("Accept", box,
                  {.caption = "Accept", .anchor = {0.5f, 0}, .offset = {-190, 30}, .size = {340, 110}, .color = kConfirmColor},
                  "AcceptMission", Call(calls, &OWMissionManager::AcceptMission));
    ui.MakeButton("Cancel", box, {.caption = "Cancel", .anchor = {0.5f, 0}, .offset = {190, 30}, .size = {340, 110}},
                  "CancelMission", Call(calls, &OWMissionManager::CancelMission));
}

// ============================================================================================
// [Entry]
// ============================================================================================

// What the campaign asks of the city; the controller's own references it names itself.
void CheckCampaign(World& world, const OWMissionManager& c, const Campaign& campaign, const CityLayout& city) {
    CampaignLimits limits;
    limits.racePoints = city.MissionRacePonts.size();
    limits.scenarios = city.raceData.size();
    limits.aiCars = city.AICars.size();
    limits.playerCars = city.PlayerCars.size();
    limits.deliveryPoints = city.DeliveryPickups.size();
    limits.messageItems = c.MessageItem.size();
    Localization& strings = GetLocalization(world);
    limits.hasTerm = [&strings](const std::string& term) { return strings.HasTerm(term); };
    for (const std::string& problem : CampaignProblems(campaign, limits))
        world.GetLog().Write("OpenWorld: the campaign is missing what it needs: " + problem);
}

}  // namespace

Ref<OWMissionManager> AddMissionCallObjects(World& world, GameObject& canvas, GameplayManager& hub,
                                            const CityLayout& city, const Ref<AudioManager>& audio) {
    const UiKit ui{world};
    const Campaign& campaign = GetCampaign(world);

    world.CreateObject("MissionSetting").AddComponent<MissionSetting>();

    GameObject& obj = world.CreateObject("OWMissionManager");
    auto& calls = obj.AddComponent<OWMissionManager>();
    auto& phone = obj.AddComponent<AudioSource>();
    phone.playOnAwake = false;
    calls.PhoneCallAudioSource = &phone;
    calls.Missions = campaign.Missions;
    calls.SideRivalPace = campaign.SideRivalPace;
    calls.isLocalized = campaign.isLocalized;
    calls.EndCallPic = campaign.EndCallPic;
    calls.EndSubtitle = campaign.EndSubtitle;
    calls.EndSubtitleKeys = campaign.EndSubtitleKeys;
    calls.EndSubtitleTime = campaign.EndSubtitleTime;
    calls.EndCallAudio = campaign.EndCallAudio;

    calls.gameplayManager = &hub;
    calls.musicPlayer = hub.musicPlayer;  // the hub's is used when the music is added later
    calls.MissionRacePonts = city.MissionRacePonts;
    calls.DeliveryPickups = city.DeliveryPickups;
    calls.DeliveryDropOff = city.DeliveryDropOff;
    // The map-unlock message points at the corner map.
    if (hub.MapArrow) calls.MessageItem.push_back(hub.MapArrow);
    hub.missionManager = &calls;

    BuildCallCard(ui, canvas, calls);
    BuildSubtitles(ui, canvas, calls);
    BuildNotice(ui, canvas, calls);
    BuildAcceptBox(ui, canvas, calls);
    // Each race point offers the mission on call when the player drives in.
    for (const ObjectRef& point : city.MissionRacePonts) {
        if (GameObject* zone = point.Get()) {
            auto& trigger = zone->AddComponent<RaceTrigger>();
            trigger.AcceptButton = calls.AcceptButton;
            trigger.audioManager = audio;
        }
    }

    CheckCampaign(world, calls, campaign, city);
    return &calls;
}

}  // namespace sl::content
