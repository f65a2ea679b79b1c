// The police helicopter of the open world.
//
// Index:
//   [Settings]    the "helicopter" section of data/police.json
//   [Body]        the drawn helicopter
//   [HUD]         HeliStatus, HeliEMPWarning
//   [Entry]       AddPoliceHeli

#include "content/PoliceHeliObjects.h"

#include <memory>
#include <string>

#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/IndicatorTarget.h"
#include "police/DynamicHelicopterController.h"
#include "police/HeliEMPSystem.h"
#include "police/HeliTargetFollow.h"
#include "police/RotorSpin.h"
#include "world/GameplayManager.h"

namespace sl::content {

// ============================================================================================
// [Settings]
// ============================================================================================

PoliceHeliSettings ReadPoliceHeliSettings(const DataNode& j) {
    // Each read passes the field's present value as its fallback, so a section that sets only some
    // keys changes only those. The last two numbers of a call are the lowest and highest value
    // allowed. The EMP radius depends on followHeight and is settled at the end, once both are
    // known.
    PoliceHeliSettings s;
    s.followHeight = j.Number("followHeight", s.followHeight, 2.0f, 200.0f);
    s.followSpeed = j.Number("followSpeed", s.followSpeed, 0.5f, 100.0f);
    s.recheckInterval = j.Number("recheckInterval", s.recheckInterval, 0.1f, 60.0f);
    s.randomMovementRadius = j.Number("randomMovementRadius", s.randomMovementRadius, 0.0f, 50.0f);
    s.distanceThreshold = j.Number("distanceThreshold", s.distanceThreshold, 1.0f, 1000.0f);
    s.additionalSpeed = j.Number("additionalSpeed", s.additionalSpeed, 0.0f, 100.0f);
    s.playerSpeedThreshold = j.Number("playerSpeedThreshold", s.playerSpeedThreshold, 0.0f, 500.0f);
    s.raycastDistance = j.Number("raycastDistance", s.raycastDistance, 0.0f, 500.0f);
    s.obstacleAvoidanceSpeed = j.Number("obstacleAvoidanceSpeed", s.obstacleAvoidanceSpeed, 0.5f, 100.0f);
    s.rotationSpeed = j.Number("rotationSpeed", s.rotationSpeed, 0.0f, 50.0f);
    // A layer index, not a mask: it is limited to 0..31 because AddPoliceHeli turns it into one
    // bit with LayerBit. The EMP's playerLayer follows the same rule.
    s.obstacleLayer = j.Int("obstacleLayer", s.obstacleLayer, 0, 31);
    s.entryDistance = j.Number("entryDistance", s.entryDistance, 0.0f, 500.0f);
    s.entryHeight = j.Number("entryHeight", s.entryHeight, 0.0f, 500.0f);
    // The list carries no length of its own, so the size is checked before indexing. The fallback
    // has three entries and passes that check; a list such as [10, 20] is reported and leaves the
    // default endTarget whole.
    const std::vector<float> end = j.Numbers("endTarget", {s.endTarget.x, s.endTarget.y, s.endTarget.z});
    if (end.size() == 3)
        s.endTarget = {end[0], end[1], end[2]};
    else
        j.Report("endTarget", "must be [x, y, z]; using the default");

    const DataNode e = j.Section("emp");
    s.emp.cooldown = e.Number("cooldown", s.emp.cooldown, 0.0f, 120.0f);
    s.emp.speedThreshold = e.Number("speedThreshold", s.emp.speedThreshold, 0.0f, 500.0f);
    s.emp.activationDelay = e.Number("activationDelay", s.emp.activationDelay, 0.0f, 60.0f);
    s.emp.shockDuration = e.Number("shockDuration", s.emp.shockDuration, 0.0f, 60.0f);
    s.emp.stayTime = e.Number("stayTime", s.emp.stayTime, 0.0f, 60.0f);
    s.emp.radius = e.Number("radius", s.emp.radius, 0.5f, 500.0f);
    s.emp.playerLayer = e.Int("playerLayer", s.emp.playerLayer, 0, 31);
    s.emp.stock = e.Int("stock", s.emp.stock, 0, 99);
    s.emp.checkOnSpeed = e.Flag("checkOnSpeed", s.emp.checkOnSpeed);
    // The reach is measured from the helicopter, followHeight above the car: a radius that does
    // not exceed that height never sees the car. Keep the radius's reach on the ground instead.
    if (s.emp.radius <= s.followHeight) {
        // The sum is above followHeight whatever the radius, since max() adds at least 5. With a
        // follow height of 20, a radius of 15 becomes 35, a radius of 2 becomes 25, and an equal
        // radius of 20 becomes 40.
        const float reaching = s.followHeight + std::max(s.emp.radius, 5.0f);
        e.Report("radius", "is " + std::to_string(s.emp.radius) + " m, no more than the follow height of " +
                               std::to_string(s.followHeight) + " m, so no blast could ever be drawn; using " +
                               std::to_string(reaching) + " m");
        // Corrected here, before anyone reads it, so that the ground marker, the burst and
        // HeliEMPSystem's empRadius all work from one value.
        s.emp.radius = reaching;
    }
    return s;
}

PoliceHeliSettings LoadPoliceHeliSettings(World& world) {
    // The file object stays alive until the settings have been read out of its nodes; the result
    // is a plain value that no longer needs it.
    const DataFile file = DataFile::Read(Localization::DataDir() / "police.json", world.GetLog(), "OpenWorld",
                                         "using built-in helicopter settings");
    return ReadPoliceHeliSettings(file.Root().Section("helicopter"));
}

// ============================================================================================
// [Body]
// ============================================================================================

namespace {

const Color kHeliPaint{0.1f, 0.12f, 0.2f, 1};
const Color kHeliBand{0.92f, 0.92f, 0.95f, 1};
const Color kRotorColor{0.18f, 0.18f, 0.2f, 1};
const Color kMarkerColor{0.3f, 0.22f, 0.8f, 1};  // EMP violet, apart from the cars' reds
const Color kBlastColor{0.35f, 0.75f, 1.0f, 1};
const Color kWarningColor{1.0f, 0.35f, 0.3f, 1};  // the police notices' red

GameObject& Part(World& world, GameObject& parent, const std::string& name, Shape shape, const Vec3& at,
                 const Vec3& size, const Color& color) {
    // The position is relative to the parent, while the size goes to the renderer and not into the
    // transform. A part hung under another part is therefore placed in plain metres, not stretched
    // by its parent's size.
    GameObject& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    // A material for each part, so recolouring one later leaves the others as they are.
    auto mat = std::make_shared<Material>(name);
    mat->SetColor("_Color", color);
    o.AddComponent<MeshRenderer>(shape, size, mat);
    return o;
}

// Nose along +Z, about 12 m from rotor tip to tail; the rotor spins about its own vertical axis.
void BuildBody(World& world, GameObject& heli) {
    // Sizes are full extents centred on the position: the body reaches from -2.3 to 2.3 along Z.
    // The blades' tip at +5.5 and the tail's end at -6.5 give the 12 m overall.
    GameObject& body = Part(world, heli, "Body", Shape::Sphere, {0, 0, 0}, {2.6f, 2.4f, 4.6f}, kHeliPaint);
    // Slightly wider than the body, 2.62 against 2.6, so the band shows at the sides instead of
    // sinking into the paint.
    Part(world, body, "Band", Shape::Box, {0, -0.2f, 0}, {2.62f, 0.35f, 3.2f}, kHeliBand);
    Part(world, body, "Windshield", Shape::Sphere, {0, 0.25f, 1.5f}, {1.9f, 1.3f, 1.8f}, {0.55f, 0.75f, 0.9f, 1});
    // Spans Z from -1.9 to -6.5 and so overlaps the body's rear end at -2.3, which leaves no gap
    // at the joint.
    GameObject& tail = Part(world, heli, "Tail", Shape::Box, {0, 0.3f, -4.2f}, {0.45f, 0.5f, 4.6f}, kHeliPaint);
    // Relative to the tail: 0.3 + 0.6 and -4.2 - 2.1 put it at height 0.9 and Z -6.3 on the
    // helicopter, the same spot as the tail rotor. Move one and the other must follow.
    Part(world, tail, "Fin", Shape::Box, {0, 0.6f, -2.1f}, {0.15f, 1.4f, 0.8f}, kHeliPaint);
    GameObject& tailRotor =
        Part(world, heli, "TailRotor", Shape::Box, {0.35f, 0.9f, -6.3f}, {0.08f, 1.8f, 0.25f}, kRotorColor);
    // The blade is thin along X and stands upright, so it has to turn about the sideways axis; its
    // 0.35 offset keeps it clear of the tail's side at 0.225.
    tailRotor.AddComponent<RotorSpin>().axis = kRight;
    // Runs from 1.1 to 1.7 in height, from just inside the body's top at 1.2 to just under the
    // blades at 1.75.
    GameObject& mast = Part(world, heli, "Mast", Shape::Cylinder, {0, 1.4f, 0}, {0.3f, 0.6f, 0.3f}, kRotorColor);
    (void)mast;
    // An empty pivot: both blades sit at its origin, so a single RotorSpin turns them together as
    // a cross.
    GameObject& rotor = world.CreateObject("Rotor", &heli);
    rotor.GetTransform().SetLocalPosition({0, 1.75f, 0});
    // No axis is set, so this relies on RotorSpin's default being the vertical one.
    rotor.AddComponent<RotorSpin>();
    Part(world, rotor, "BladeA", Shape::Box, {0, 0, 0}, {11.0f, 0.08f, 0.45f}, kRotorColor);
    Part(world, rotor, "BladeB", Shape::Box, {0, 0, 0}, {0.45f, 0.08f, 11.0f}, kRotorColor);
    GameObject& skids = world.CreateObject("Skids", &heli);
    Part(world, skids, "Left", Shape::Box, {-1.0f, -1.45f, 0}, {0.12f, 0.12f, 3.6f}, kRotorColor);
    Part(world, skids, "Right", Shape::Box, {1.0f, -1.45f, 0}, {0.12f, 0.12f, 3.6f}, kRotorColor);
    // The searchlight's red and blue, so the helicopter reads as police from below.
    Part(world, body, "RedLamp", Shape::Box, {-0.5f, -1.2f, 0.6f}, {0.35f, 0.2f, 0.35f}, {1.0f, 0.12f, 0.1f, 1});
    Part(world, body, "BlueLamp", Shape::Box, {0.5f, -1.2f, 0.6f}, {0.35f, 0.2f, 0.35f}, {0.15f, 0.35f, 1.0f, 1});
}

// ============================================================================================
// [HUD]
// ============================================================================================

struct HeliHud {
    // Plain pointers to objects the world owns. BuildHud fills all four, so AddPoliceHeli uses
    // them without null checks.
    GameObject* status = nullptr;
    Text* stock = nullptr;
    GameObject* warning = nullptr;
    Text* warningText = nullptr;
};

// The status sits in the left column under the pursuit read-out; the warning in the middle,
// under the mini notice, above the speedometer and between the pedals.
HeliHud BuildHud(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    HeliHud hud;
    // The hub's TopArea has to be set before this runs for the status to hide and show with the
    // top bar. Without it the canvas is the parent, and the same offset still counts from the
    // screen's top left corner.
    GameObject* top = hub.TopArea.Get();
    GameObject& status = ui.Panel("HeliStatus", top ? *top : canvas,
                                  {.anchor = {0, 1}, .offset = {30, -655}, .size = {380, 90}, .active = false});
    // A read-out only: it must not catch touches meant for what lies beneath it. The warning below
    // does the same.
    status.GetComponent<Image>()->raycastTarget = false;
    ui.Label("HeliStatusTitle", status,
             {.term = "HudPoliceHeli", .anchor = {0, 0.5f}, .offset = {14, 0}, .size = {250, 70}, .fontSize = 30,
              .align = TextAnchor::MiddleLeft});
    // A starting text, not derived from the configured stock. The label is handed to
    // HeliEMPSystem, which also receives the count.
    hud.stock = &ui.Label("StockLebel", status,
                          {.text = "3x", .anchor = {1, 0.5f}, .offset = {-14, 0}, .size = {100, 70}, .fontSize = 44,
                           .color = kHighlightColor, .align = TextAnchor::MiddleRight});
    hud.status = &status;

    // Parented to the canvas rather than the top bar, so hiding TopArea does not take the warning
    // with it.
    GameObject& warning = ui.Panel("HeliEMPWarning", canvas,
                                   {.anchor = {0.5f, 1}, .offset = {0, -770}, .size = {820, 90}, .active = false});
    warning.GetComponent<Image>()->raycastTarget = false;
    hud.warningText = &ui.Label("HeliEMPWarningText", warning,
                                {.term = "EMP_INCOMING", .size = {790, 80}, .fontSize = 40, .color = kWarningColor});
    hud.warning = &warning;
    return hud;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

GameObject& AddPoliceHeli(World& world, GameObject& canvas, GameplayManager& hub, const PoliceHeliSettings& s,
                          const Ref<AudioManager>& audio) {
    // The point it follows updates before the helicopter reads it (object order).
    world.CreateObject(DynamicHelicopterController::kTargetName).AddComponent<HeliTargetFollow>();
    // A root object, not a child of the helicopter, so the point stays in place while the
    // helicopter flies.
    GameObject& end = world.CreateObject("HeliEndTarget");
    end.GetTransform().SetPosition(s.endTarget);

    GameObject& point = world.CreateObject("HeliEMPPoint");
    // The diameter is twice the radius, so a radius of 30 draws a disc 60 across that matches the
    // blast. The disc fills heights 0.04 to 0.08 above its parent, which keeps it from flickering
    // against the ground.
    Part(world, point, "Marker", Shape::Cylinder, {0, 0.06f, 0}, {2 * s.emp.radius, 0.04f, 2 * s.emp.radius},
         kMarkerColor)
        .GetComponent<MeshRenderer>()
        ->castShadows = false;
    point.SetActive(false);
    GameObject& effect = world.CreateObject("HeliEMPEffect");
    // Six high and centred at 3, so the burst stands on its parent's origin instead of being half
    // buried.
    Part(world, effect, "Burst", Shape::Cylinder, {0, 3.0f, 0}, {2 * s.emp.radius, 6.0f, 2 * s.emp.radius},
         kBlastColor)
        .GetComponent<MeshRenderer>()
        ->castShadows = false;
    effect.SetActive(false);

    const HeliHud hud = BuildHud(UiKit{world}, canvas, hub);

    GameObject& heli = world.CreateObject("HeliCop");
    BuildBody(world, heli);
    // Overhead it is mostly out of the chase view: the HUD marks it, and points at it from the
    // screen's edge.
    auto& marker = heli.AddComponent<IndicatorTarget>();
    marker.onScreen = {true, "CopIcon", {0.25f, 0.45f, 1, 1}};
    marker.offScreen.color = {0.25f, 0.45f, 1, 1};
    marker.showDistance = false;
    auto& flight = heli.AddComponent<DynamicHelicopterController>();
    flight.followHeight = s.followHeight;
    flight.followSpeed = s.followSpeed;
    flight.recheckInterval = s.recheckInterval;
    flight.randomMovementRadius = s.randomMovementRadius;
    flight.distanceThreshold = s.distanceThreshold;
    flight.additionalSpeed = s.additionalSpeed;
    flight.playerSpeedThreshold = s.playerSpeedThreshold;
    // The setting is an index and the controller wants a mask: layer 8 becomes the mask with only
    // bit 8 set.
    flight.obstacleMask = LayerBit(s.obstacleLayer);
    flight.raycastDistance = s.raycastDistance;
    flight.obstacleAvoidanceSpeed = s.obstacleAvoidanceSpeed;
    flight.rotationSpeed = s.rotationSpeed;
    flight.Endtarget = &end;
    // Read from the hub once, at this point. Whatever sets the hub's notice fields must run before
    // AddPoliceHeli, as a later change there does not reach the controller.
    flight.CopNotification = hub.CopNotification;
    flight.CopNotificationText = hub.CopNotificationText;
    // One panel shared by three holders: this controller, the EMP system and the hub. Hiding it
    // through one hides it for all.
    flight.HeliStatus = hud.status;

    auto& emp = heli.AddComponent<HeliEMPSystem>();
    emp.empNotificationUI = hud.warning;
    emp.empNotificationText = hud.warningText;
    emp.empPoint = &point;
    emp.empEffect = &effect;
    emp.empCooldown = s.emp.cooldown;
    // Comes from the "emp" section and is separate from the flight controller's field of the same
    // name, which takes the helicopter's own playerSpeedThreshold.
    emp.playerSpeedThreshold = s.emp.speedThreshold;
    emp.empActivationDelay = s.emp.activationDelay;
    emp.playerShockDuration = s.emp.shockDuration;
    emp.playerStayTime = s.emp.stayTime;
    emp.empRadius = s.emp.radius;
    emp.playerLayer = LayerBit(s.emp.playerLayer);
    // The current count and its default start out equal; change both together when the setting
    // changes.
    emp.empStock = emp.DefaultempStock = s.emp.stock;
    emp.CheckOnSpeed = s.emp.checkOnSpeed;
    emp.audioManager = audio;
    emp.HeliStatus = hud.status;
    emp.StockLebel = hud.stock;
    // The callback keeps a handle instead of capturing the hub by reference, so a hit that arrives
    // after the hub is gone finds null and is dropped.
    Ref<GameplayManager> host = &hub;
    emp.PlayerHit = [host](GameObject& car) {
        if (GameplayManager* h = host.Get()) h->HeliEMPHit(car);
    };
    // Switched off last, when the components are added and wired; the hub gets the reference it
    // needs to bring the helicopter in.
    heli.SetActive(false);

    hub.HeliCop = &heli;
    hub.HeliStatus = hud.status;
    // The entry distance and height go to the hub and not to the flight controller, which is given
    // no starting position here.
    hub.HeliCopEntryDistance = s.entryDistance;
    hub.HeliCopEntryHeight = s.entryHeight;
    return heli;
}

}  // namespace sl::content
