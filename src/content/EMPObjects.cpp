// The player's EMP in the open world.
//
// Index:
//   [Settings]   data/emp.json
//   [Button]     EMPButton, its cue and bar, the popup
//   [Overlays]   what the cars' effects share on the screen
//   [Cars]       GetBoostEffect and its objects on every player car
//   [Entry]      AddEMPObjects

#include "content/EMPObjects.h"

#include <cmath>
#include <memory>
#include <string>

#include "ads/OWReward.h"
#include "content/PoliceObjects.h"
#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicles/VehicleController.h"
#include "police/CopCarBust.h"
#include "police/EMPSystem.h"
#include "police/GetBoostEffect.h"
#include "police/PoliceChatter.h"
#include "world/GameplayManager.h"

namespace sl::content {

// ============================================================================================
// [Settings]
// ============================================================================================

EMPSettings LoadEMPSettings(World& world) {
    // Each read passes the struct's current value as its fallback, so a missing key keeps the
    // built-in setting.
    EMPSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "emp.json", world.GetLog(), "OpenWorld",
                                         "using the built-in EMP settings");
    const DataNode j = file.Root();
    // The cooldown bar divides by these: only positive times are taken.
    s.racerCooldownTime = j.Number("racerCooldownTime", s.racerCooldownTime, 0.1f, 120.0f);
    s.copCooldownTime = j.Number("copCooldownTime", s.copCooldownTime, 0.1f, 120.0f);
    s.racerEMPRadius = j.Number("racerEMPRadius", s.racerEMPRadius, 1.0f, 500.0f);
    s.copEMPRadius = j.Number("copEMPRadius", s.copEMPRadius, 1.0f, 500.0f);
    s.hitTimer = j.Number("hitTimer", s.hitTimer, 0.0f, 60.0f);
    const DataNode ring = j.Section("ring");
    s.ringRadius = ring.Number("radius", s.ringRadius, 0.5f, 50.0f);
    // Three is the fewest that close a ring, and the segment length needs it too: EquipCar takes
    // the tangent of half a segment's angle, which is tan 60 = 1.73 at 3 segments but has no
    // finite value at 2.
    s.ringSegments = ring.Int("segments", s.ringSegments, 3, 64);
    s.ringColour = ring.Colour("colour", s.ringColour);
    s.highlightColour = j.Colour("highlightColour", s.highlightColour);
    s.boostClip = j.Text("boostClip", s.boostClip);
    return s;
}

// ============================================================================================
// [Button]
// ============================================================================================

namespace {

const Color kEMPColor{0.2f, 0.55f, 0.95f, 0.95f};

// Bottom centre-left, between the steering buttons and the speedometer: within a thumb's
// reach and clear of every other control at every screen shape.
EMPSystem& BuildButton(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    // The holder keeps the glow and the button as siblings, so either can be shown without the
    // other.
    GameObject& holder = ui.Element("EMPArea", canvas, {0.5f, 0}, {-330, 36}, {200, 200});
    // The in-reach cue is a glow behind the button.
    GameObject& glow = ui.Picture("EMPInReach", holder,
                                  {.sprite = "Panel", .size = {200, 200}, .color = {0.45f, 0.9f, 1.0f, 0.9f},
                                   .raycastTarget = false, .active = false})
                           .GetGameObject();
    Button& button = ui.MakeButton("EMPButton", holder, {.size = {170, 170}, .color = kEMPColor, .active = false});
    GameObject& b = button.GetGameObject();
    // The system lives on the button's own object, which starts hidden and which the hub gets as
    // EMPButton. AddEMPObjects fills in its settings and its links to the hub through the returned
    // reference.
    auto& emp = b.AddComponent<EMPSystem>();
    button.onClick.AddListener("ActivateEMP", Call(emp, &EMPSystem::ActivateEMP));
    ui.Label("EMPCaption", b, {.term = "EMPButton", .anchor = {0.5f, 1}, .offset = {0, -8}, .size = {160, 54}, .fontSize = 40});
    emp.empStockText = &ui.Label("EMPStockText", b, {.text = "3", .offset = {0, -6}, .size = {160, 58}, .fontSize = 52,
                                                     .color = kHighlightColor});
    emp.empTagUI = &ui.Label("EMPGetMore", b,
                             {.term = "EMPGetMore", .anchor = {0.5f, 0}, .offset = {0, 6}, .size = {160, 38}, .fontSize = 22,
                              .active = false})
                        .GetGameObject();
    // Lies over the whole button as a dark cover, so it must not be a raycast target, or it would
    // take the taps meant for the button.
    Image& bar = ui.Picture("EMPCooldownBar", b,
                            {.sprite = "Panel", .size = {170, 170}, .color = {0, 0, 0, 0.55f}, .raycastTarget = false,
                             .active = false});
    bar.fillMethod = FillMethod::Vertical;
    emp.cooldownFillBar = &bar;
    emp.empUI = &glow;
    hub.EMPButton = &b;
    return emp;
}

// Wires the popup to an EMPSystem that already exists, so it has to run after BuildButton. The
// system keeps references to the popup and the paid button; the other two buttons are tied to it
// only by their listeners.
void BuildPopup(const UiKit& ui, GameObject& canvas, EMPSystem& emp) {
    // Opaque: it stops the game, and nothing of the HUD shows through its texts.
    GameObject& popup = ui.Panel("EMPPopup", canvas,
                                 {.offset = {0, 40}, .size = {1100, 520}, .color = {0.04f, 0.05f, 0.08f, 1.0f}, .active = false});
    ui.Label("EMPPopupTitle", popup,
             {.term = "EMPOutOfStock", .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {1040, 80}, .fontSize = 56,
              .color = kHighlightColor});
    ui.Label("EMPPopupText", popup, {.term = "EMPRefillOffer", .offset = {0, 110}, .size = {1040, 70}, .fontSize = 36});
    emp.PaidButton = &ui.MakeButton("EMPPaidButton", popup,
                                    {.caption = "EMPPaid", .offset = {-250, -30}, .size = {440, 130}, .captionSize = 40,
                                     .color = kConfirmColor},
                                    "PaidEMP", Call(emp, &EMPSystem::PaidEMP));
    ui.MakeButton("EMPAdButton", popup,
                  {.caption = "EMPVideo", .offset = {250, -30}, .size = {440, 130}, .captionSize = 40, .color = kActionColor},
                  "AdEMP", Call(emp, &EMPSystem::AdEMP));
    Button& no = ui.MakeButton("EMPNoButton", popup, {.caption = "EMPNo", .offset = {0, -185}, .size = {360, 100}, .captionSize = 36},
                               "PopupNo", Call(emp, &EMPSystem::PopupNo));
    // Declining hides the popup here; PopupNo itself only gives time and sound back.
    no.onClick.AddListener("HideEMPPopup", Hide(popup));
    emp.EMPPopup = &popup;
}

// ============================================================================================
// [Overlays]
// ============================================================================================

struct Overlays {
    // One set for the whole scene: EquipCar gives each car references to the same objects, so what
    // one car's effect shows or hides changes for the others too.
    ObjectRef disabler, notice, boost, speed, colour;
    Ref<Text> noticeText;
};

Overlays BuildOverlays(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    Overlays o;
    // Makes a full-screen tint. Turning raycastTarget off lets touches through to the controls
    // beneath.
    const auto overlay = [&](const char* name, const Color& c) {
        GameObject& obj = ui.Fill(name, canvas, false);
        ui.Picture(obj, "", c).raycastTarget = false;
        return ObjectRef(&obj);
    };
    o.boost = overlay("BoostEffect", {1.0f, 0.6f, 0.15f, 0.12f});
    o.speed = overlay("BoostSpeedEffect", {1.0f, 1.0f, 1.0f, 0.06f});
    o.colour = overlay("BoostColorEffect", {0.2f, 0.5f, 1.0f, 0.1f});
    // The cover takes the driving controls' touches while the car is stunned.
    GameObject* controls = hub.MobileControlsUI.Get();
    // Its picture keeps the raycast setting that the tints turn off, which is how it can take
    // touches. It hangs under the driving controls when the hub has them and under the canvas
    // otherwise.
    GameObject& cover = ui.Fill("UIDisabler", controls ? *controls : canvas, false);
    ui.Picture(cover, "", {0.0f, 0.0f, 0.0f, 0.35f});
    o.disabler = &cover;
    // Low over the car, between the speedometer and the mini notice, clear of the notices above.
    GameObject& notice = ui.Panel("EMPNotification", canvas,
                                  {.anchor = {0.5f, 0}, .offset = {0, 240}, .size = {800, 84}, .active = false});
    // The dereference relies on Panel giving its object an Image.
    notice.GetComponent<Image>()->raycastTarget = false;
    o.noticeText = &ui.Label("EMPNotificationText", notice,
                             {.term = "SystemDisabled", .size = {780, 76}, .fontSize = 48, .color = {1.0f, 0.35f, 0.3f, 1}});
    o.notice = &notice;
    return o;
}

// ============================================================================================
// [Cars]
// ============================================================================================

GameObject& Part(World& world, GameObject& parent, const std::string& name, Shape shape, const Vec3& at, const Vec3& size,
                 const std::shared_ptr<Material>& material) {
    // Returns the object rather than the mesh, because callers go on to rotate it or switch it
    // off. The parts cast no shadows, so the ring and the glow do not darken the road.
    GameObject& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    auto& mesh = o.AddComponent<MeshRenderer>(shape, size, material);
    mesh.castShadows = false;
    return o;
}

// Makes a source that stays quiet on two counts: it does not start by itself and its emission is
// off, so whoever uses it must turn emission on before particles appear.
ParticleSystem& Particles(World& world, GameObject& parent, const std::string& name, const Vec3& at) {
    GameObject& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionEnabled = false;
    return ps;
}

// Call it once per car: each call adds another GetBoostEffect, audio source and set of child
// objects without looking for earlier ones. Positions are in the car's own space, mostly derived
// from its tuning so that they fit different body sizes.
void EquipCar(World& world, VehicleController& car, const EMPSettings& s, const Overlays& o) {
    GameObject& obj = car.GetGameObject();
    const VehicleTuning& t = car.GetTuning();
    auto& fx = obj.AddComponent<GetBoostEffect>();
    fx.Player = &car;
    fx.HitTimer = s.hitTimer;

    // The ring lies on the road around the car, a band of short segments.
    auto ringMat = std::make_shared<Material>("EMPCircle");
    // One material serves the car's whole ring, so a colour set on it changes all the segments
    // together. Each car gets its own.
    ringMat->SetColor("_Color", s.ringColour);
    ringMat->SetColor("_EmissionColor", s.ringColour);
    GameObject& ring = world.CreateObject("EMPCircle", &obj);
    ring.GetTransform().SetLocalPosition({0, 0.08f, 0});
    const float step = 2.0f * 3.14159265f / static_cast<float>(s.ringSegments);
    // The side of a polygon drawn around the ring's circle, plus 0.05 m of overlap at the joints:
    // radius 4 with 24 segments gives 2 * 4 * tan 7.5 = 1.05, so 1.10 m.
    const float length = 2.0f * s.ringRadius * std::tan(step * 0.5f) + 0.05f;
    for (int i = 0; i < s.ringSegments; ++i) {
        const float a = step * static_cast<float>(i);
        GameObject& seg = Part(world, ring, "Segment" + std::to_string(i), Shape::Box,
                               {s.ringRadius * std::sin(a), 0, s.ringRadius * std::cos(a)}, {length, 0.06f, 0.22f}, ringMat);
        // Turned by the same angle it was placed at, so its length lies along the circle: the
        // segment at 90 degrees sits on +X and runs along Z. Euler takes degrees, hence the
        // conversion.
        seg.GetTransform().SetLocalRotation(Euler({0, a * 180.0f / 3.14159265f, 0}));
    }
    // Hiding the parent hides the segments with it, so the effect needs only this one reference.
    ring.SetActive(false);
    fx.EMPCircle = &ring;

    auto glowMat = std::make_shared<Material>("PlayerHighlight");
    glowMat->SetColor("_Color", s.highlightColour);
    glowMat->SetColor("_EmissionColor", s.highlightColour);
    // A thin slab 0.25 m longer and wider than the chassis, so a rim of 0.125 m shows beyond it on
    // each side.
    GameObject& glow = Part(world, obj, "PlayerHighlight", Shape::Box, t.chassisCenter + Vec3(0, -0.2f, 0),
                            {t.chassisSize.x + 0.25f, 0.08f, t.chassisSize.z + 0.25f}, glowMat);
    glow.SetActive(false);
    fx.PlayerEffect = &glow;

    auto hitMat = std::make_shared<Material>("PlayerHitEffect");
    hitMat->SetColor("_Color", {1.0f, 0.9f, 0.3f, 1});
    hitMat->SetColor("_EmissionColor", {1.0f, 0.9f, 0.3f, 1});
    // A body without a cabin height uses the top of the chassis instead. With a cabin centre at
    // 1.3 and a height of 0.5 the roof is at 1.55, which puts the marker's centre at 2.05.
    const float roof = t.cabinSize.y > 0 ? t.cabinCenter.y + t.cabinSize.y * 0.5f : t.chassisCenter.y + t.chassisSize.y * 0.5f;
    GameObject& hit = Part(world, obj, "PlayerHitEffect", Shape::Sphere, {0, roof + 0.5f, 0}, {0.6f, 0.6f, 0.6f}, hitMat);
    hit.SetActive(false);
    fx.PlayerHitEffect = &hit;

    // The back face of the chassis, as +Z is forward: centre 0 and length 4.3 give -2.15. The
    // sources below are set out from it, the boost pair 30 percent of the width off the car's
    // middle, the wings at the full half width.
    const float rear = t.chassisCenter.z - t.chassisSize.z * 0.5f;
    const float x = t.chassisSize.x * 0.3f;
    fx.BoostParticleL = &Particles(world, obj, "BoostParticleL", {-x, t.chassisCenter.y - 0.1f, rear});
    fx.BoostParticleR = &Particles(world, obj, "BoostParticleR", {x, t.chassisCenter.y - 0.1f, rear});
    fx.WingsL = &Particles(world, obj, "WingsL", {-t.chassisSize.x * 0.5f, t.chassisCenter.y, rear + 0.3f});
    fx.WingsR = &Particles(world, obj, "WingsR", {t.chassisSize.x * 0.5f, t.chassisCenter.y, rear + 0.3f});
    // Set low and 0.6 m in from the back face, so the smoke comes out from under the car.
    fx.SmokeEffectForGarage = {&Particles(world, obj, "GarageSmokeL", {-x, 0.2f, rear + 0.6f}),
                               &Particles(world, obj, "GarageSmokeR", {x, 0.2f, rear + 0.6f})};

    auto& sound = obj.AddComponent<AudioSource>();
    sound.playOnAwake = false;
    fx.BoostSound = &sound;
    // The clip is looked up once, by the name from the settings, so a changed name takes effect
    // only when cars are next equipped.
    fx.BoostClip = GetAudio(world).Clips().Find(s.boostClip);

    // From here on the references are the shared overlays, not objects of this car.
    fx.UIEffect = o.boost;
    fx.UISpeedEffect = o.speed;
    fx.UIColorEffect = o.colour;
    fx.UIDisabler = o.disabler;
    fx.empNotificationUI = o.notice;
    fx.empNotificationText = o.noticeText;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddEMPObjects(World& world, GameObject& canvas, GameplayManager& hub) {
    // The hub's car lists, controls, managers and notice must be filled before this call, since
    // they are copied or walked once here. Overlays come before the cars, whose effects refer to
    // them, and the button before the popup, which is wired to its system.
    const EMPSettings s = LoadEMPSettings(world);
    const PoliceSettings police = LoadPoliceSettings(world);
    const UiKit ui{world};

    const Overlays overlays = BuildOverlays(ui, canvas, hub);
    // Racers and player cops get the same equipment; an entry whose reference is empty is skipped.
    for (const auto* cars : {&hub.PlayerCars, &hub.PlayerCopCars})
        for (const Ref<VehicleController>& ref : *cars)
            if (VehicleController* car = ref.Get()) EquipCar(world, *car, s, overlays);

    EMPSystem& emp = BuildButton(ui, canvas, hub);
    emp.racerCooldownTime = s.racerCooldownTime;
    emp.copCooldownTime = s.copCooldownTime;
    emp.racerEMPRadius = s.racerEMPRadius;
    emp.copEMPRadius = s.copEMPRadius;
    // The police settings are loaded for this one value: the layer the cop cars are on, turned
    // into a bit mask.
    emp.copCarLayer = LayerBit(police.layer);
    emp.rewardManager = hub.rewardManager;
    emp.creditManager = hub.creditsManager;
    emp.gameplayManager = &hub;
    emp.miniNotification = hub.MiniNotification;
    emp.notificationText = hub.MiniNotificationText;
    for (const Ref<VehicleController>& ref : hub.CopCars)
        if (VehicleController* cop = ref.Get())
            if (auto* chatter = cop->GetComponent<PoliceChatter>()) {
                // The first cop with a PoliceChatter supplies it, and the break ends the search
                // over the cars. With none, policeChatter keeps its initial value.
                emp.policeChatter = chatter;
                break;
            }
    BuildPopup(ui, canvas, emp);
}

}  // namespace sl::content
