// The mission calls in the open world.
//
// Index:
//   [UI helpers]  panels, labels, buttons
//   [Panels]      the call card, the subtitle bar, the notice, the accept box
//   [Entry]       AddMissionCallObjects and the checks

#include "content/MissionCallObjects.h"

#include "content/UiKit.h"

#include <functional>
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
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "world/GameplayManager.h"

namespace sl::content {

namespace {

// ============================================================================================
// [UI helpers]
// ============================================================================================

const Color kPanelColor{0.04f, 0.05f, 0.08f, 0.9f};
const Color kButtonColor{0.18f, 0.2f, 0.26f, 0.95f};
const Color kAccent{1.0f, 0.69f, 0.0f, 1.0f};
const Color kAcceptColor{0.16f, 0.62f, 0.3f, 0.95f};

// The shared kit plus this builder's own shapes of label and button.
struct Ui : UiKit {
    GameObject& Panel(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
        GameObject& o = Element(name, parent, anchor, offset, size, false);
        Picture(o, "Panel", kPanelColor);
        return o;
    }
    Text& Label(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size, float fontSize,
                TextAnchor align = TextAnchor::MiddleCenter) {
        GameObject& o = Element(name, parent, anchor, offset, size);
        Text& text = o.AddComponent<Text>();
        text.fontSize = fontSize;
        text.alignment = align;
        text.raycastTarget = false;
        return text;
    }
    Text& Term(const std::string& name, GameObject& parent, const std::string& term, Vec2 anchor, Vec2 offset,
               Vec2 size, float fontSize) {
        Text& text = Label(name, parent, anchor, offset, size, fontSize);
        text.GetGameObject().AddComponent<LocalizedText>(term);
        return text;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption, Vec2 anchor,
                       Vec2 offset, Vec2 size, const Color& color, const std::string& operation,
                       std::function<void()> call) {
        GameObject& o = Element(name, parent, anchor, offset, size);
        Picture(o, "Button", color);
        auto& button = o.AddComponent<Button>();
        Term("Label", o, caption, {0.5f, 0.5f}, {0, 0}, size, 44);
        button.onClick.AddListener(operation, std::move(call));
        return button;
    }
};

std::function<void()> Call(OWMissionManager& calls, void (OWMissionManager::*op)()) {
    return [ref = Ref<OWMissionManager>(&calls), op] {
        if (OWMissionManager* c = ref.Get()) (c->*op)();
    };
}

// ============================================================================================
// [Panels]
// ============================================================================================

// Slides in at the top: who calls, what and for how much.
void BuildCallCard(Ui& ui, GameObject& canvas, OWMissionManager& calls) {
    // Below the rank and heat bars, above the subtitles.
    GameObject& card = ui.Panel("CallTagBase", canvas, {0.5f, 1}, {0, -240}, {780, 230});
    calls.CallTagBase = &card;
    GameObject& portrait = ui.Element("PlayerPic", card, {0, 0.5f}, {20, 0}, {190, 190});
    calls.PlayerPic = &ui.Picture(portrait, "", Color::White());
    Text& incoming = ui.Term("IncomingCall", card, "IncomingCall", {0, 1}, {230, -14}, {520, 44}, 30);
    incoming.alignment = TextAnchor::MiddleLeft;
    incoming.color = kAccent;
    calls.MissionTagLabel = &ui.Label("MissionTagLabel", card, {0, 1}, {230, -60}, {520, 50}, 36, TextAnchor::MiddleLeft);
    calls.MissionNameLabel =
        &ui.Label("MissionNameLabel", card, {0, 1}, {230, -112}, {520, 60}, 48, TextAnchor::MiddleLeft);
    calls.RewardLabel = &ui.Label("RewardLabel", card, {0, 0}, {230, 16}, {520, 50}, 38, TextAnchor::MiddleLeft);
    calls.RewardLabel->color = kAccent;
}

void BuildSubtitles(Ui& ui, GameObject& canvas, OWMissionManager& calls) {
    // Above the driving controls and below the dashboard, and never in the way of a touch.
    GameObject& bar = ui.Panel("SubtitleBase", canvas, {0.5f, 0}, {0, 475}, {1340, 100});
    bar.GetComponent<Image>()->raycastTarget = false;
    calls.SubtitleBase = &bar;
    calls.SubtitleLabel = &ui.Label("SubtitleLabel", bar, {0.5f, 0.5f}, {0, 0}, {1300, 92}, 38);
}

void BuildNotice(Ui& ui, GameObject& canvas, OWMissionManager& calls) {
    GameObject& notice = ui.Panel("NotificationMain", canvas, {0.5f, 0.5f}, {0, 230}, {1100, 120});
    calls.NotificationMain = &notice;
    calls.NotificationTextLabel = &ui.Label("NotificationTextLabel", notice, {0.5f, 0.5f}, {0, 0}, {1060, 100}, 42);
}

// The race point's accept box: what the mission is, and the two choices.
void BuildAcceptBox(Ui& ui, GameObject& canvas, OWMissionManager& calls) {
    GameObject& box = ui.Panel("AcceptButton", canvas, {0.5f, 0.5f}, {0, -40}, {820, 430});
    calls.AcceptButton = &box;
    GameObject& icon = ui.Element("MissionIcon", box, {0.5f, 1}, {0, -24}, {110, 110});
    calls.BoxIcon = &ui.Picture(icon, "", kAccent);
    calls.BoxTitleLabel = &ui.Label("BoxTitle", box, {0.5f, 1}, {0, -146}, {760, 64}, 52);
    calls.BoxTitleLabel->color = kAccent;
    calls.BoxDescriptionLabel = &ui.Label("BoxDescription", box, {0.5f, 1}, {0, -216}, {760, 90}, 36);
    ui.MakeButton("Accept", box, "Accept", {0.5f, 0}, {-190, 30}, {340, 110}, kAcceptColor, "AcceptMission",
                  Call(calls, &OWMissionManager::AcceptMission));
    ui.MakeButton("Cancel", box, "Cancel", {0.5f, 0}, {190, 30}, {340, 110}, kButtonColor, "CancelMission",
                  Call(calls, &OWMissionManager::CancelMission));
}

// ============================================================================================
// [Entry]
// ============================================================================================

void Require(World& world, bool present, const char* field) {
    if (!present) world.GetLog().Write(std::string("OpenWorld: missing reference OWMissionManager.") + field);
}

void Check(World& world, const OWMissionManager& c, const Campaign& campaign, const CityLayout& city) {
#define SL_REQUIRE(field) Require(world, static_cast<bool>(c.field), #field)
    SL_REQUIRE(CallTagBase);
    SL_REQUIRE(PlayerPic);
    SL_REQUIRE(RewardLabel);
    SL_REQUIRE(MissionTagLabel);
    SL_REQUIRE(MissionNameLabel);
    SL_REQUIRE(SubtitleBase);
    SL_REQUIRE(SubtitleLabel);
    SL_REQUIRE(AcceptButton);
    SL_REQUIRE(NotificationMain);
    SL_REQUIRE(NotificationTextLabel);
    SL_REQUIRE(PhoneCallAudioSource);
    SL_REQUIRE(gameplayManager);
#undef SL_REQUIRE
    Require(world, !c.MissionRacePonts.empty(), "MissionRacePonts");
    for (const ObjectRef& point : c.MissionRacePonts) Require(world, static_cast<bool>(point), "MissionRacePonts[]");
    for (const ObjectRef& item : c.MessageItem) Require(world, static_cast<bool>(item), "MessageItem[]");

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
    Ui ui{world};
    const Campaign& campaign = GetCampaign(world);

    world.CreateObject("MissionSetting").AddComponent<MissionSetting>();

    GameObject& obj = world.CreateObject("OWMissionManager");
    auto& calls = obj.AddComponent<OWMissionManager>();
    auto& phone = obj.AddComponent<AudioSource>();
    phone.playOnAwake = false;
    calls.PhoneCallAudioSource = &phone;
    calls.Missions = campaign.Missions;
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

    Check(world, calls, campaign, city);
    return &calls;
}

}  // namespace sl::content
