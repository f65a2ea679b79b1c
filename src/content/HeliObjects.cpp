// Index:
//   [Data]     data/helicopter.json
//   [Body]     the helicopter: body, colliders, rotors, lights
//   [Camera]   the heli camera and its pivot
//   [HUD]      stick, power buttons, readouts
//   [Entry]    AddPlayerHelicopter
#include "content/HeliObjects.h"

#include <memory>
#include <string>

#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/Camera.h"
#include "undercover/HeliHud.h"
#include "undercover/HeliLights.h"
#include "undercover/HeliPilot.h"
#include "undercover/HelicopterController.h"
#include "undercover/RotorController.h"
#include "undercover/Vyr_HeliCamera.h"

namespace sl::content {

// ============================================================================================
// [Data]
// ============================================================================================

HeliSettings LoadHeliSettings(World& world) {
    // Each default is handed back as the fallback of its own key, so a file that sets one value
    // leaves the others alone. A missing file needs no branch: the reads return what `s` already
    // holds.
    HeliSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "helicopter.json", world.GetLog(), "Helicopter",
                                         "using built-in settings");
    const DataNode j = file.Root();
    const DataNode body = j.Section("body");
    s.mass = body.Number("mass", s.mass, 1.0f, 100000.0f);
    s.drag = body.Number("drag", s.drag, 0.0f, 100.0f);
    s.angularDrag = body.Number("angularDrag", s.angularDrag, 0.0f, 100.0f);
    s.layer = body.Int("layer", s.layer, 0, 31);
    const DataNode f = j.Section("flight");
    s.TurnForce = f.Number("TurnForce", s.TurnForce, 0.0f, 100.0f);
    s.ForwardForce = f.Number("ForwardForce", s.ForwardForce, 0.0f, 1000.0f);
    s.ForwardTiltForce = f.Number("ForwardTiltForce", s.ForwardTiltForce, 0.0f, 80.0f);
    s.TurnTiltForce = f.Number("TurnTiltForce", s.TurnTiltForce, 0.0f, 80.0f);
    // The lift divides by the height limit: it must be a real height.
    s.HeightLimit = f.Number("HeightLimit", s.HeightLimit, 1.0f, 10000.0f);
    s.MinHeightLimit = f.Number("MinHeightLimit", s.MinHeightLimit, 0.0f, 10000.0f);
    // Both limits can be in range and still clash, because each is checked alone. A MinHeightLimit
    // of 120 under the default HeightLimit of 100 becomes 10, and a HeightLimit of 5 against the
    // default minimum of 10 makes it 0.5. Equal limits count as a clash too. As HeightLimit is at
    // least 1, the replacement stays above zero and below it.
    if (s.MinHeightLimit >= s.HeightLimit) {
        world.GetLog().Write("Helicopter: flight.MinHeightLimit must be below flight.HeightLimit; using " +
                             std::to_string(s.HeightLimit * 0.1f));
        s.MinHeightLimit = s.HeightLimit * 0.1f;
    }
    s.turnTiltForcePercent = f.Number("turnTiltForcePercent", s.turnTiltForcePercent, 0.0f, 10.0f);
    // The upper bound is the HeightLimit read above, so this read has to come after it: with a
    // limit of 100 an engine force of 120 is out of range, with 200 it is accepted.
    s.startEngineForce = f.Number("startEngineForce", s.startEngineForce, 0.0f, s.HeightLimit);
    const DataNode c = j.Section("camera");
    s.TPSDistance = c.Number("TPSDistance", s.TPSDistance, 0.0f, 200.0f);
    s.TPSHeight = c.Number("TPSHeight", s.TPSHeight, -50.0f, 200.0f);
    s.TPSHeightDamping = c.Number("TPSHeightDamping", s.TPSHeightDamping, 0.0f, 100.0f);
    s.TPSMinimumFOV = c.Number("TPSMinimumFOV", s.TPSMinimumFOV, 10.0f, 120.0f);
    s.TPSMaximumFOV = c.Number("TPSMaximumFOV", s.TPSMaximumFOV, 10.0f, 120.0f);
    s.maximumTilt = c.Number("maximumTilt", s.maximumTilt, 0.0f, 90.0f);
    s.cameraDepth = c.Int("depth", s.cameraDepth, -100, 100);
    s.lightsTime = j.Section("lights").Number("time", s.lightsTime, 0.1f, 10000.0f);
    const DataNode col = j.Section("colors");
    s.body = col.Colour("body", s.body);
    s.stripe = col.Colour("stripe", s.stripe);
    s.glass = col.Colour("glass", s.glass);
    s.rotor = col.Colour("rotor", s.rotor);
    s.skids = col.Colour("skids", s.skids);
    s.red = col.Colour("red", s.red);
    s.blue = col.Colour("blue", s.blue);
    const DataNode p = j.Section("pilot");
    s.cruiseSpeed = p.Number("cruiseSpeed", s.cruiseSpeed, 1.0f, 100.0f);
    s.cornerSpeed = p.Number("cornerSpeed", s.cornerSpeed, 0.0f, 50.0f);
    s.arriveRadius = p.Number("arriveRadius", s.arriveRadius, 0.5f, 100.0f);
    s.brakeRate = p.Number("brakeRate", s.brakeRate, 0.1f, 50.0f);
    return s;
}

namespace {

// ============================================================================================
// [Body]
// ============================================================================================

struct Painter {
    World& w;
    std::shared_ptr<Material> Mat(const std::string& name, const Color& c) const {
        auto m = std::make_shared<Material>(name);
        m->SetColor("_Color", c);
        return m;
    }
    // `at` is relative to the parent, so the windshield at z 2.0 in a cabin at 0.3 ends up 2.3
    // ahead of the root. The size goes to the renderer and not to the transform's scale, so a
    // part's children are not stretched by it. No collider is added: a part that should hit things
    // needs one of its own.
    GameObject& Part(const std::string& name, GameObject& parent, Shape shape, const Vec3& at, const Vec3& size,
                     const std::shared_ptr<Material>& mat) const {
        GameObject& o = w.CreateObject(name, &parent);
        o.GetTransform().SetLocalPosition(at);
        o.AddComponent<MeshRenderer>(shape, size, mat);
        return o;
    }
};

// The controller is added last because it points at the rigid body and both rotors, which must
// exist by then. It goes back through controllerOut, since the caller needs it for the HUD besides
// the returned root.
GameObject& BuildBody(World& world, const HeliSettings& s, HelicopterController*& controllerOut) {
    const Painter p{world};
    const auto body = p.Mat("HeliBody", s.body), stripe = p.Mat("HeliStripe", s.stripe),
               glass = p.Mat("HeliGlass", s.glass), rotor = p.Mat("HeliRotor", s.rotor),
               skids = p.Mat("HeliSkids", s.skids);

    GameObject& root = world.CreateObject("PlayerHeli");
    root.SetLayer(s.layer);
    auto& rb = root.AddComponent<RigidBody>(s.mass);
    rb.SetDrag(s.drag);
    rb.SetAngularDrag(s.angularDrag);
    rb.SetContinuousCollision(0.8f);
    // The cabin and the tail boom are what it hits with; the rotors spin clear of everything.
    root.AddComponent<BoxCollider>(Vec3(2.4f, 2.2f, 4.4f)).SetCenter({0, 0, 0.3f});

    GameObject& cabin = p.Part("Body", root, Shape::Box, {0, 0, 0.3f}, {2.2f, 2.0f, 4.2f}, body);
    p.Part("Windshield", cabin, Shape::Box, {0, 0.25f, 2.0f}, {1.9f, 1.1f, 0.5f}, glass);
    // The cabin is 2.2 wide, so its sides lie 1.1 from the middle. A stripe 0.04 thick centred at
    // 1.12 covers 1.10 to 1.14, and so lies on the side instead of vanishing inside the box.
    p.Part("StripeLeft", cabin, Shape::Box, {-1.12f, -0.35f, 0}, {0.04f, 0.3f, 4.0f}, stripe);
    p.Part("StripeRight", cabin, Shape::Box, {1.12f, -0.35f, 0}, {0.04f, 0.3f, 4.0f}, stripe);
    GameObject& boom = p.Part("TailBoom", root, Shape::Box, {0, 0.35f, -3.8f}, {0.5f, 0.5f, 4.2f}, body);
    // This collider sits on the boom itself and takes its position, so it needs no centre. The
    // cabin's sits on the root and repeats the cabin's 0.3 offset, so moving the cabin means
    // changing both.
    boom.AddComponent<BoxCollider>(Vec3(0.6f, 0.6f, 4.2f));
    p.Part("TailFin", root, Shape::Box, {0, 0.95f, -5.6f}, {0.15f, 1.3f, 0.8f}, body);
    // One pass per side, mirrored by the sign of x. The struts stand at 0.85 of it, a little
    // inside the skids, and reach from -1.35 to -0.95: from the middle of the skid to just inside
    // the cabin, whose underside is at -1.0.
    for (const float x : {-1.0f, 1.0f}) {
        p.Part(x < 0 ? "SkidLeft" : "SkidRight", root, Shape::Box, {x, -1.35f, 0.3f}, {0.12f, 0.12f, 3.6f}, skids);
        p.Part(x < 0 ? "StrutLeft" : "StrutRight", root, Shape::Box, {x * 0.85f, -1.15f, 0.3f},
               {0.1f, 0.4f, 0.1f}, skids);
    }

    // The hub has no mesh of its own; mast and blades are its children and turn with it. Each
    // blade is one box 11 long through the hub's centre, so two of them crossed make four arms of
    // 5.5.
    GameObject& main = world.CreateObject("Rotor", &root);
    main.GetTransform().SetLocalPosition({0, 1.35f, 0.2f});
    auto& mainSpin = main.AddComponent<RotorController>();
    p.Part("Mast", main, Shape::Cylinder, {0, -0.15f, 0}, {0.25f, 0.3f, 0.25f}, rotor);
    p.Part("BladeA", main, Shape::Box, {0, 0, 0}, {11.0f, 0.06f, 0.32f}, rotor);
    p.Part("BladeB", main, Shape::Box, {0, 0, 0}, {0.32f, 0.06f, 11.0f}, rotor);

    GameObject& tail = world.CreateObject("TailRotor", &root);
    tail.GetTransform().SetLocalPosition({0.18f, 0.95f, -5.75f});
    auto& tailSpin = tail.AddComponent<RotorController>();
    // The tail blades are thin along x and sweep the plane of y and z, so this rotor turns about
    // the sideways axis, while the main one keeps its default. At x 0.18 the blades start at
    // 0.155, clear of the fin, which ends at 0.075.
    tailSpin.axis = kRight;
    p.Part("BladeA", tail, Shape::Box, {0, 0, 0}, {0.05f, 1.7f, 0.16f}, rotor);
    p.Part("BladeB", tail, Shape::Box, {0, 0, 0}, {0.05f, 0.16f, 1.7f}, rotor);

    GameObject& red = p.Part("LightRed", root, Shape::Sphere, {-0.6f, 1.08f, 1.3f}, {0.34f, 0.34f, 0.34f},
                             p.Mat("HeliRed", s.red));
    GameObject& blue = p.Part("LightBlue", root, Shape::Sphere, {0.6f, 1.08f, 1.3f}, {0.34f, 0.34f, 0.34f},
                              p.Mat("HeliBlue", s.blue));
    auto& lights = root.AddComponent<HeliLights>();
    lights.RedLights = {&red};
    lights.BlueLights = {&blue};
    lights.time = s.lightsTime;

    auto& heli = root.AddComponent<HelicopterController>();
    heli.Active = true;
    heli.Player = &root;
    heli.HelicopterModel = &rb;
    heli.MainRotorController = &mainSpin;
    heli.SubRotorController = &tailSpin;
    heli.TurnForce = s.TurnForce;
    heli.ForwardForce = s.ForwardForce;
    heli.ForwardTiltForce = s.ForwardTiltForce;
    heli.TurnTiltForce = s.TurnTiltForce;
    heli.HeightLimit = s.HeightLimit;
    heli.MinHeightLimit = s.MinHeightLimit;
    heli.turnTiltForcePercent = s.turnTiltForcePercent;
    heli.startEngineForce = s.startEngineForce;
    controllerOut = &heli;
    return root;
}

// ============================================================================================
// [Camera]
// ============================================================================================

Vyr_HeliCamera& BuildCamera(World& world, GameObject& heli, const HeliSettings& s) {
    // The rig stands beside the helicopter in the world, not under it, so it does not inherit the
    // body's tilt. The follow component on the root is given the pivot and the camera below it,
    // and the helicopter as its target.
    GameObject& root = world.CreateObject("HeliCamera");
    GameObject& pivot = world.CreateObject("Pivot", &root);
    GameObject& camObj = world.CreateObject("Camera", &pivot);
    auto& cam = camObj.AddComponent<Camera>();
    cam.depth = s.cameraDepth;
    cam.fieldOfView = s.TPSMaximumFOV;
    auto& follow = root.AddComponent<Vyr_HeliCamera>();
    follow.cam = &cam;
    follow.pivot = &pivot;
    follow.TPSDistance = s.TPSDistance;
    follow.TPSHeight = s.TPSHeight;
    follow.TPSHeightDamping = s.TPSHeightDamping;
    follow.TPSMinimumFOV = s.TPSMinimumFOV;
    follow.TPSMaximumFOV = s.TPSMaximumFOV;
    follow.maximumTilt = s.maximumTilt;
    // Comes after the settings, so distances, view range and tilt limit are in place when the
    // target is set.
    follow.SetplayerHeli(&heli);
    return follow;
}

// ============================================================================================
// [HUD]
// ============================================================================================

GameObject& BuildControls(World& world, GameObject& canvas, HelicopterController& heli) {
    const UiKit ui{world};
    GameObject& controls = ui.Fill("HeliControlsUI", canvas);

    // The stick: turn left and right, forward (nose down) and back.
    Image& base = ui.Picture("HeliJoystick", controls,
                             {.sprite = "HeliStick", .anchor = {0, 0}, .offset = {70, 60}, .size = {340, 340},
                              .color = kButtonColor});
    auto& stick = base.GetGameObject().AddComponent<OnScreenStick>();
    stick.range = 150.0f;
    // The knob takes no raycasts, so a touch on it reaches the base picture beneath, which carries
    // the stick.
    Image& knob = ui.Picture("Knob", base.GetGameObject(),
                             {.sprite = "Button", .size = {140, 140}, .color = kHighlightColor, .raycastTarget = false});

    ui.Picture("PowerUpButton", controls,
               {.sprite = "ThrottleButton", .anchor = {1, 0}, .offset = {-60, 280}, .size = {200, 200},
                .color = kButtonColor})
        .GetGameObject()
        .AddComponent<OnScreenButton>(InputAction::Ascend);
    ui.Picture("PowerDownButton", controls,
               {.sprite = "BrakeButton", .anchor = {1, 0}, .offset = {-60, 60}, .size = {200, 200},
                .color = kButtonColor})
        .GetGameObject()
        .AddComponent<OnScreenButton>(InputAction::Descend);

    // The engine force as a bar beside the buttons, the height above them.
    ui.Picture("PowerTrack", controls,
               {.sprite = "Panel", .anchor = {1, 0}, .offset = {-290, 60}, .size = {44, 420}, .color = kTrackColor,
                .raycastTarget = false});
    // Anchor, offset and size repeat the track's, so a full bar covers it exactly; change the two
    // together. The fill runs along the height: at one half, 210 of the 420 show.
    Image& fill = ui.Picture("PowerFill", controls,
                             {.sprite = "Panel", .anchor = {1, 0}, .offset = {-290, 60}, .size = {44, 420},
                              .color = kActionColor, .raycastTarget = false});
    fill.fillMethod = FillMethod::Vertical;
    fill.fillOrigin = 0;
    Text& height = ui.Label("HeightLabel", controls,
                            {.text = "0 m", .anchor = {1, 0}, .offset = {-60, 500}, .size = {240, 80}, .fontSize = 52,
                             .align = TextAnchor::MiddleRight});

    auto& hud = controls.AddComponent<HeliHud>();
    hud.heli = &heli;
    hud.HeightLabel = &height;
    hud.PowerFill = &fill;
    hud.stick = &stick;
    hud.knob = &knob.GetGameObject();
    // The base is 340 wide and the knob 140, so their half widths are 170 and 70: an offset of 100
    // brings the knob's edge just to the base's edge. A change to either size calls for a new
    // value here.
    hud.knobTravel = 100.0f;
    return controls;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

HeliObjects AddPlayerHelicopter(World& world, GameObject* canvas, const Vec3& at, float yaw, const HeliSettings& s) {
    HeliObjects out;
    HelicopterController* heli = nullptr;
    GameObject& root = BuildBody(world, s, heli);
    // The height of `at` is ignored. The helicopter is placed 5 above MinHeightLimit, so at 15
    // with the default of 10, whatever the height of the spawn.
    root.GetTransform().SetPositionAndRotation({at.x, s.MinHeightLimit + 5.0f, at.z}, Euler(0, yaw, 0));
    auto& pilot = root.AddComponent<HeliPilot>();
    pilot.cruiseSpeed = s.cruiseSpeed;
    pilot.cornerSpeed = s.cornerSpeed;
    pilot.arriveRadius = s.arriveRadius;
    pilot.brakeRate = s.brakeRate;
    out.PlayerHeli = &root;
    out.controller = heli;
    out.pilot = &pilot;
    Vyr_HeliCamera& cam = BuildCamera(world, root, s);
    out.HeliCamera = &cam.GetGameObject();
    out.camera = &cam;
    // Without a canvas HeliControlsUI stays empty, while body, pilot and camera are still built.
    // The controller pointer can be dereferenced because BuildBody has set it by now.
    if (canvas) out.HeliControlsUI = &BuildControls(world, *canvas, *heli);
    return out;
}

}  // namespace sl::content
