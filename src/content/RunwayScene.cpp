// The drag strip. Index:
//   [Data]     data/runway.json read once
//   [Strip]    ground, lanes, start and finish lines, the finish triggers
//   [Cars]     the player's candidates and the opponents
//   [Camera]   the main camera with its clips, and the shots they stand for
//   [HUD]      meter, pedal, shift and nitro buttons, bars, clock, labels, tutorial, result
//   [Wiring]   the activators, the finish
#include "content/RunwayScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "career/CarActivator.h"
#include "career/CareerCops.h"
#include "career/EnemyMeterScript.h"
#include "career/FinishGame.h"
#include "career/FinishLine.h"
#include "career/GameManager.h"
#include "career/GasPedal.h"
#include "career/GearEffect.h"
#include "career/GetUpgrades.h"
#include "career/MeterScript.h"
#include "career/MyEngineAudio.h"
#include "career/Qz_CarAudio.h"
#include "career/Qz_DragAIController.h"
#include "career/Qz_DragCarController.h"
#include "career/Qz_NosButton.h"
#include "career/Qz_ShiftGear.h"
#include "career/RaceTimer.h"
#include "career/Starter.h"
#include "career/loadingJS.h"
#include "content/AudioObjects.h"
#include "content/DragCameraShots.h"
#include "content/SceneBlocks.h"
#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/Light.h"
#include "police/PoliceLightEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicles/Camera.h"

namespace sl::content {

namespace {

// ---- [Data] ---------------------------------------------------------------------------------

constexpr float kLaneX = 3.0f;  // the player's lane is on the left, the opponent's on the right

// One shape for the player's candidates, the opponents and the police car. A player's car uses the
// speed, meter, nitro and upgrade values; for the others only the colour, GearSpeed, BrakePower
// and difficulty reach the controller or the body. The values here are what ReadCar falls back on
// when a key is absent.
struct CarSpec {
    std::string name;
    Color color;
    int32_t MaxSpeed = 130, MeterUp = 30, NosLevel = 0;
    float BrakePower = 12, RMP_Multiplier = 1, DefaultAccel = 0;
    std::vector<int32_t> GearSpeed{14, 18, 22, 26, 30};
    std::vector<float> Nos;
    std::vector<int32_t> upMeterUp;
    std::vector<std::vector<int32_t>> upGearSpeed;
    std::string difficulty = "easy";
};

// The initial values are the built-in strip: ReadRunway passes each one as the fallback of its own
// key. The two car lists start empty, and ReadRunway makes sure that each holds at least one car.
struct RunwayData {
    float stripLength = 400;
    int32_t countMax = 3;
    float intro[3] = {0.5f, 0.5f, 0.5f};
    float finishMeterSpeed = 120;
    float shiftDelay = 0.5f;
    int32_t MaxGears = 5;
    float nosRotation = 90, nosSpeed = 30, nosFillDiff = 0.01f;
    BandColours colours{Color{1, 0.78f, 0.1f, 1}, Color{0.2f, 0.9f, 0.3f, 1}, Color{0.95f, 0.2f, 0.15f, 1}};
    std::vector<CarSpec> players, opponents;
    // The police car of the police races, and the police parked along the strip for them.
    CarSpec police;
    // Places along the strip, measured in z from the start; each one gets a parked car and a
    // trigger.
    std::vector<float> copCases{60, 180, 300};
    std::vector<std::string> firstChatter{"CopSeen1", "CopSeen2", "CopSeen3"};
    std::string roadBlock = "CopBusting1", lowRoadBlock = "CopBusting2", secChatter = "CopLost1";
};

// Turns one car node into a CarSpec. It also works on a section that is absent from the file: each
// key then takes its fallback, which gives a complete grey, easy car with the fallback name.
CarSpec ReadCar(const DataNode& n, const std::string& fallbackName) {
    CarSpec c;
    // Either key may name the car; CarName wins when both are present.
    c.name = n.Text(n.Has("CarName") ? "CarName" : "name", fallbackName);
    c.color = n.Colour("color", Color{0.8f, 0.8f, 0.8f, 1});
    c.MaxSpeed = n.Int("MaxSpeed", c.MaxSpeed, 1, 1000);
    c.MeterUp = n.Int("MeterUp", c.MeterUp, 1, 1000);
    c.BrakePower = n.Number("BrakePower", c.BrakePower, 0.1f, 1000);
    c.RMP_Multiplier = n.Number("RMP_Multiplier", c.RMP_Multiplier, 0, 100);
    c.GearSpeed = n.Ints("GearSpeed", c.GearSpeed, 1, 1000);
    c.NosLevel = n.Int("NosLevel", 0, 0, 10);
    c.Nos = n.Numbers("Nos_Multiplier", {}, 0, 100);
    c.DefaultAccel = n.Number("DefaultAccel", 0, -1e6f, 1e6f);
    // Each upgrade adds one entry to both lists, so the same index in upMeterUp and upGearSpeed
    // means the same upgrade. An upgrade without a key still adds a 0 or an empty list, which
    // keeps the two in step. Unlike the car's own values, these may be negative.
    for (const DataNode& u : n.List("upgrades")) {
        c.upMeterUp.push_back(u.Int("MeterUp", 0, -1000, 1000));
        c.upGearSpeed.push_back(u.Ints("GearSpeed", {}, -1000, 1000));
    }
    c.difficulty = n.Choice("difficulty", "easy", {"easy", "medium", "boss"});
    return c;
}

// Reads the file once into a plain struct, so the building code below works from finished values
// and needs no fallbacks of its own. Each number is read with its present value as the fallback
// and with the bounds it must keep.
RunwayData ReadRunway(World& world) {
    const DataFile file = DataFile::Read(Localization::DataDir() / "runway.json", world.GetLog(), "Runway",
                                         "using the built-in strip");
    const DataNode r = file.Root();
    RunwayData d;
    d.stripLength = r.Number("stripLength", d.stripLength, 50, 5000);
    d.countMax = r.Int("countMax", d.countMax, 1, 9);
    const DataNode intro = r.Section("intro");
    const char* clips[] = {"CutSceneCam1", "CutSceneCam2", "CutSceneCam3"};
    // The camera clip names double as keys of the intro section. The values are seconds and become
    // the lengths of those clips on the main camera.
    for (int i = 0; i < 3; ++i) d.intro[i] = intro.Number(clips[i], d.intro[i], 0, 30);
    d.finishMeterSpeed = r.Number("finishMeterSpeed", d.finishMeterSpeed, 0, 1000);
    const DataNode shift = r.Section("shiftButton");
    d.shiftDelay = shift.Number("shiftDelay", d.shiftDelay, 0, 5);
    d.MaxGears = shift.Int("MaxGears", d.MaxGears, 1, 20);
    const DataNode nos = r.Section("nitroGauge");
    d.nosRotation = nos.Number("NeedleRotation", d.nosRotation, 0, 360);
    d.nosSpeed = nos.Number("needleSpeed", d.nosSpeed, 0.1f, 1000);
    d.nosFillDiff = nos.Number("fill_diff", d.nosFillDiff, 0.0001f, 1);
    const DataNode colours = r.Section("fillColors");
    // The order early, perfect, late is shared by the meter's bands, the marks on the rev bar and
    // the verdict labels, which all index this array.
    d.colours[0] = colours.Colour("early", d.colours[0]);
    d.colours[1] = colours.Colour("perfect", d.colours[1]);
    d.colours[2] = colours.Colour("late", d.colours[2]);
    for (const DataNode& n : r.List("players")) d.players.push_back(ReadCar(n, "Car"));
    for (const DataNode& n : r.List("opponents")) d.opponents.push_back(ReadCar(n, "Rival"));
    // An empty list would leave the activators nothing to choose from, so one car is read from the
    // default section. If that section is absent too, the result is a car named Vanta with
    // CarSpec's values.
    if (d.players.empty()) d.players.push_back(ReadCar(r.Section("defaultPlayer"), "Vanta"));
    if (d.opponents.empty()) d.opponents.push_back(ReadCar(r.Section("defaultOpponent"), "Rookie"));
    const DataNode police = r.Section("police");
    d.police = ReadCar(police.Section("car"), "Police");
    // ReadCar has already filled in "easy" and grey for absent keys, and its result no longer
    // shows which keys were absent. The node is therefore asked again, and the police get their
    // own defaults only where the file gives no value.
    if (!police.Section("car").Has("difficulty")) d.police.difficulty = "boss";
    if (!police.Section("car").Has("color")) d.police.color = Color{0.08f, 0.1f, 0.25f, 1};
    d.copCases = police.Numbers("cases", d.copCases, 0, 5000);
    const DataNode chatter = police.Section("chatter");
    d.firstChatter = chatter.Texts("first", d.firstChatter);
    d.roadBlock = chatter.Text("roadBlock", d.roadBlock);
    d.lowRoadBlock = chatter.Text("lowRoadBlock", d.lowRoadBlock);
    d.secChatter = chatter.Text("second", d.secChatter);
    return d;
}

// ---- [Strip] --------------------------------------------------------------------------------

GameObject& BuildStrip(World& w, float length) {
    GameObject& strip = w.CreateObject("Strip");
    // The ground runs from 60 behind the start to 200 past the finish. With a length of 400 the
    // total is 660 and the centre lies at 660 / 2 - 60 = 270, so the blocks reach from -60 to 600.
    const float total = length + 260;
    SceneBlock(w, "Ground", &strip, {0, -0.5f, total / 2 - 60}, {60, 1, total}, SceneMaterial("Grass", {0.2f, 0.35f, 0.18f, 1}));
    // The surfaces are stacked so that no two share a height: the ground's top is at 0, the
    // tarmac's at 0.02, and the paint lies on that, from 0.02 to 0.04.
    SceneBlock(w, "Tarmac", &strip, {0, 0.01f, total / 2 - 60}, {14, 0.02f, total}, SceneMaterial("Tarmac", {0.2f, 0.2f, 0.22f, 1}));
    auto white = SceneMaterial("Paint", {0.95f, 0.95f, 0.95f, 1});
    // Dashes of 5 with gaps of 7. The loop stops 10 short of the ground's far end, so no dash
    // hangs over it.
    for (float z = -50; z < length + 190; z += 12)
        SceneBlock(w, "LaneDash", &strip, {0, 0.03f, z}, {0.25f, 0.02f, 5}, white);
    SceneBlock(w, "StartLine", &strip, {0, 0.03f, 3}, {14, 0.02f, 0.8f}, white);
    auto checks = SceneMaterial("Finish", {0.05f, 0.05f, 0.05f, 1});
    // Fourteen squares of width 1 cover the 14 wide tarmac, alternating between two rows. On a
    // strip of 400 the first lies at x -6.5, z 399.5 and the second at x -5.5, z 400.5.
    for (int i = 0; i < 14; ++i)
        SceneBlock(w, "FinishCheck", &strip, {-6.5f + float(i), 0.03f, length + (i % 2 ? 0.5f : -0.5f)}, {1, 0.02f, 1}, checks);
    auto wall = SceneMaterial("Barrier", {0.75f, 0.75f, 0.72f, 1});
    auto pole = SceneMaterial("Pole", {0.9f, 0.75f, 0.2f, 1});
    // The tarmac ends at 7 on either side, so the barriers at 8 and the poles at 9 stand clear of
    // it and still on the ground, which reaches 30.
    for (float side : {-1.0f, 1.0f}) {
        SceneBlock(w, "Barrier", &strip, {side * 8, 0.5f, total / 2 - 60}, {0.5f, 1, total}, wall);
        for (float z = -40; z < length + 180; z += 40) SceneBlock(w, "Pole", &strip, {side * 9, 3, z}, {0.3f, 6, 0.3f}, pole);
    }
    // The gantry over the finish, seen from the start.
    SceneBlock(w, "Gantry", &strip, {0, 7, length}, {16, 1, 1}, checks);
    return strip;
}

// Makes an invisible trigger box across both lanes, used for the finish, the finish camera and the
// parked police. It is 8 deep and centred on z, so it is met before z itself: at z 400 it begins
// at 396, and a car, whose collider reaches 2.1 ahead of its origin, touches it at about 393.9.
GameObject& FinishTrigger(World& w, const std::string& name, float z) {
    GameObject& f = w.CreateObject(name);
    f.GetTransform().SetLocalPosition({0, 2, z});
    f.AddComponent<BoxCollider>(Vec3(16, 6, 8)).SetTrigger(true);
    return f;
}

// ---- [Cars] ---------------------------------------------------------------------------------

struct CarParts {
    // The world owns the objects. These pointers only carry them from BuildCarBody to the code
    // that adds the controllers during the build.
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* engine = nullptr;
    std::vector<ObjectRef> wheels;
};

// Builds what all the cars share: a hidden root at the start of its lane, a tagged collider, the
// body, four wheels and the audio sources. It adds no controller; the caller does that from the
// returned parts. The tag goes on the collider's child object, so a player's car can carry a
// different one on its root.
CarParts BuildCarBody(World& w, const std::string& name, const Color& color, float x, const char* colliderTag) {
    CarParts p;
    GameObject& car = w.CreateObject(name);
    car.GetTransform().SetLocalPosition({x, 0, 0});
    car.SetActive(false);  // the activators show the chosen one
    auto& rb = car.AddComponent<RigidBody>();
    // Forces and contacts do not move a kinematic body, so the car goes only where code puts it.
    rb.SetKinematic(true);
    GameObject& hit = w.CreateObject("Collider", &car);
    hit.SetTag(colliderTag);
    hit.GetTransform().SetLocalPosition({0, 0.8f, 0});
    hit.AddComponent<BoxCollider>(Vec3(1.9f, 1.2f, 4.2f));
    GameObject& body = SceneBlock(w, "Body", &car, {0, 0.75f, 0}, {1.9f, 0.7f, 4.3f}, SceneMaterial("Body", color));
    // A child of the body and not of the car, so it follows whatever moves the body.
    SceneBlock(w, "Cabin", &body, {0, 0.55f, -0.3f}, {1.6f, 0.5f, 2.0f}, SceneMaterial("Glass", {0.1f, 0.12f, 0.16f, 1}));
    auto& bodyAnim = body.AddComponent<Animation>();
    // The clips wait to be started by name. The controllers receive this body as their Anim
    // object, so the names here have to match the ones they ask for.
    bodyAnim.playAutomatically = false;
    bodyAnim.AddClip("CarShift", 0.4f);
    bodyAnim.AddClip("CarBrake", 0.6f);
    bodyAnim.AddClip("CarStart", 0.3f);
    p.body = &body;
    auto rubber = SceneMaterial("Tyre", {0.05f, 0.05f, 0.05f, 1});
    int i = 0;
    // The inner loop runs from rear to front, so Wheel0 and Wheel1 are the left rear and left
    // front, Wheel2 and Wheel3 the right pair. The wheel's centre sits at 0.36, half its 0.72
    // diameter, which rests it on height 0.
    for (float wx : {-0.95f, 0.95f}) {
        for (float wz : {-1.4f, 1.4f}) {
            GameObject& wheel = w.CreateObject("Wheel" + std::to_string(i++), &car);
            wheel.GetTransform().SetLocalPosition({wx, 0.36f, wz});
            wheel.AddComponent<MeshRenderer>(Shape::Wheel, Vec3(0.3f, 0.72f, 0.72f), rubber);
            auto& spin = wheel.AddComponent<Animation>();
            spin.playAutomatically = false;
            spin.AddClip("WheelRotate", 0.5f, true);
            p.wheels.push_back(wheel.Ref());
        }
    }
    GameObject& engine = w.CreateObject("EngineAudio", &car);
    engine.AddComponent<AudioSource>().mute = true;  // heard once the intro ends
    p.engine = &engine;
    car.AddComponent<AudioSource>();  // the gear sound
    p.root = &car;
    return p;
}

// The roof bar of a police car: red and blue, flashing in turn.
void AddRoofLights(World& w, GameObject& body) {
    GameObject& bar = w.CreateObject("RoofLights", &body);
    bar.GetTransform().SetLocalPosition({0, 0.85f, -0.2f});
    // Builds one lamp as a block with a light of the same colour and returns the light, so that
    // the effect on the bar can be given both. The name serves the object and its material alike.
    auto lamp = [&](const char* name, float x, const Color& c) -> Light& {
        GameObject& o = SceneBlock(w, name, &bar, {x, 0, 0}, {0.6f, 0.15f, 0.3f}, SceneMaterial(name, c));
        Light& light = o.AddComponent<Light>();
        light.color = c;
        light.intensity = 2.0f;
        light.range = 12.0f;
        return light;
    };
    auto& flash = bar.AddComponent<PoliceLightEffect>();
    flash.redLight = &lamp("RedLight", -0.35f, Color{1, 0.1f, 0.1f, 1});
    flash.blueLight = &lamp("BlueLight", 0.35f, Color{0.1f, 0.3f, 1, 1});
}

// The police of the police races: cars parked beyond the barriers, each with its trigger on
// the strip that has the dispatcher speak as the player passes. Hidden unless the race is one.
void BuildParkedPolice(World& w, const RunwayData& d) {
    // One EnableCops component holds the clips, the parked cars and the triggers. Its CopCases and
    // TriggerGo lists are filled together in the loop below, so entry i of one belongs to entry i
    // of the other.
    GameObject& cops = w.CreateObject("CopManager");
    auto& manager = cops.AddComponent<EnableCops>();
    GameObject& voice = w.CreateObject("Dispatcher", &cops);
    auto& source = voice.AddComponent<AudioSource>();
    source.playOnAwake = false;
    manager.Voice = &source;
    // Has to come before the lookups below, which search the registered clips by name.
    LoadSoundClips(w);
    // An unknown name is logged and gives an empty clip, so a missing sound does not stop the
    // scene from being built.
    auto clip = [&](const std::string& name) {
        AudioClipRef c = GetAudio(w).Clips().Find(name);
        if (!c) w.GetLog().Write("Runway: the police radio has no clip " + name);
        return c;
    };
    // Missing clips are left out of this list, so it can be shorter than the names in the data, or
    // empty. The three single clips after it are stored even when they are empty.
    for (const std::string& name : d.firstChatter)
        if (AudioClipRef c = clip(name)) manager.FirstChatter.push_back(c);
    manager.RoadBlock = clip(d.roadBlock);
    manager.LowRoadBlock = clip(d.lowRoadBlock);
    manager.SecChatter = clip(d.secChatter);
    const char* messages[] = {"RequestRoadBlock", "LowRoadBlocks", "SecChatterCall"};
    for (size_t i = 0; i < d.copCases.size(); ++i) {
        const float z = d.copCases[i];
        // Even entries stand on the left and odd ones on the right, at 11.5 from the middle,
        // outside both barrier and poles. With the built-in places the cars at 60 and 300 are on
        // the left and the one at 180 on the right.
        const float side = i % 2 ? 1.0f : -1.0f;
        GameObject& car = w.CreateObject("CopCase" + std::to_string(i));
        car.GetTransform().SetPositionAndRotation({side * 11.5f, 0, z}, Euler({0, side * 70, 0}));
        car.SetActive(false);
        GameObject& body = SceneBlock(w, "Body", &car, {0, 0.75f, 0}, {1.9f, 0.7f, 4.3f},
                                      SceneMaterial("PoliceBody", d.police.color));
        AddRoofLights(w, body);
        auto& anim = car.AddComponent<Animation>();
        anim.playAutomatically = false;
        anim.AddClip("CopLightsOn", 0.5f);
        car.AddComponent<CopCheck>().Anim = "CopLightsOn";
        manager.CopCases.push_back(car.Ref());

        GameObject& trigger = FinishTrigger(w, "CopTrigger" + std::to_string(i), z);
        trigger.SetActive(false);
        auto& msg = trigger.AddComponent<msgToCopManager>();
        // The three messages repeat in order: the built-in places 60, 180 and 300 get one each,
        // and a fourth would start again with RequestRoadBlock.
        msg.Msg = messages[i % 3];
        // The target is the object that carries EnableCops, not the component itself.
        msg.copManager = &cops;
        manager.TriggerGo.push_back(trigger.Ref());
    }
}

}  // namespace

// Builds the whole race in an order set by what each part needs. The player's cars come first,
// then the HUD, then the opponents, which take the HUD's enemy bar and gauge as they are made. The
// player's cars get their progress bar only in the wiring at the end, because it does not exist
// when they are built.
void BuildRunwayScene(World& world) {
    const RunwayData d = ReadRunway(world);
    GameManager& gm = GetGameManager(world);
    if (gm.GameType.empty()) {
        // Opened straight from the command line: race it as a career mission would.
        gm.GameType = "Mission";
        world.GetLog().Write("Runway: no career launcher set the game type; racing as a Mission");
    }
    // The interstitial after the finish is the one kept across loads from the career screens, if any.

    GameObject& logic = world.CreateObject("DragRace");

    BuildStrip(world, d.stripLength);
    GameObject& finishObj = FinishTrigger(world, "FinishLine", d.stripLength);
    // Sits 30 before the line: on a strip of 400 its box begins at 366, so the camera's trigger is
    // reached well ahead of the finish.
    GameObject& finishCamTrigger = FinishTrigger(world, "FinishCamTrigger", d.stripLength - 30);
    // A bare point at ground level that every car, player or rival, receives as FinisObj, so they
    // all refer to the same finish.
    GameObject& finishPoint = world.CreateObject("FinishPoint");
    finishPoint.GetTransform().SetLocalPosition({0, 0, d.stripLength});

    // ---- [Camera] ----
    GameObject& camObj = world.CreateObject("MainCamera");
    camObj.GetTransform().SetPositionAndRotation({0, 2.6f, -9.5f}, Euler({8, 0, 0}));
    auto& cam = camObj.AddComponent<Camera>();
    cam.depth = 1;
    auto& camAnim = camObj.AddComponent<Animation>();
    camAnim.playAutomatically = false;
    // The clip names count from 1 while the array counts from 0, so CutSceneCam1 takes intro[0].
    for (int i = 0; i < 3; ++i) camAnim.AddClip(std::string("CutSceneCam") + std::to_string(i + 1), d.intro[i]);
    camAnim.AddClip("RaceCamIdle", 2.0f, true);
    camAnim.AddClip("CamStartFOV", 0.5f);
    camAnim.AddClip("CamLookAt", 0.5f);
    camAnim.AddClip("CamToCar", 0.6f);
    camAnim.AddClip("CamOnEnemy", 0.8f);
    camObj.AddComponent<AudioSource>();
    auto& starter = camObj.AddComponent<Starter>();
    camObj.AddComponent<DragCameraShots>();
    starter.countMax = d.countMax;
    GameObject& finishCam = world.CreateObject("FinishCam");
    finishCam.GetTransform().SetPositionAndRotation({-7, 2.5f, d.stripLength + 6}, Euler({10, 160, 0}));
    finishCam.AddComponent<Camera>().depth = 5;
    // Inactive from the start. Both finish triggers receive it in the wiring below.
    finishCam.SetActive(false);

    // ---- [Cars] ----
    // The activators wake last (they are created last, below), when every other object can hear
    // them; what asks for the car tagged "Player" does so when it starts.
    std::vector<ObjectRef> playerCarObjects, enemyCarObjects;
    GameObject* copCar = nullptr;
    // Kept so that the wiring can give each controller its progress bar once the HUD has been
    // built.
    std::vector<Qz_DragCarController*> playerCars;
    for (size_t i = 0; i < d.players.size(); ++i) {
        const CarSpec& s = d.players[i];
        // The index keeps object names apart when two cars in the data share a name.
        CarParts p = BuildCarBody(world, "Player" + std::to_string(i) + "_" + s.name, s.color, -kLaneX, "PlayerCar");
        // All the candidates carry this tag, so a lookup by tag depends on just the chosen one
        // being active.
        p.root->SetTag("Player");
        p.engine->SetTag("EngineAudio");
        auto& c = p.root->AddComponent<Qz_DragCarController>();
        c.CarName = s.name;
        c.MaxSpeed = s.MaxSpeed;
        c.MeterUp = s.MeterUp;
        c.BrakePower = s.BrakePower;
        c.RMP_Multiplier = s.RMP_Multiplier;
        c.GearSpeed = s.GearSpeed;
        c.NosLevel = s.NosLevel;
        c.Nos_Multiplier = s.Nos;
        c.Wheeles = p.wheels;
        // The body, not the root, because the shift, brake and start clips are on the body's
        // Animation.
        c.Anim = p.body;
        c.FinisObj = &finishPoint;
        GameObject& fx = world.CreateObject("SpeedFx", p.root);
        fx.GetTransform().SetLocalPosition({0, 0.4f, -2.6f});
        fx.AddComponent<MeshRenderer>(Shape::Cone, Vec3(0.5f, 0.5f, 1.2f), SceneMaterial("Fx", {0.7f, 0.85f, 1, 0.5f}));
        fx.SetActive(false);
        c.SpeedFx = &fx;
        for (float side : {-0.5f, 0.5f}) {
            GameObject& flame = world.CreateObject("NosFlame", p.root);
            flame.GetTransform().SetLocalPosition({side, 0.45f, -2.4f});
            flame.AddComponent<MeshRenderer>(Shape::Cone, Vec3(0.25f, 0.25f, 0.9f), SceneMaterial("Flame", {0.3f, 0.6f, 1, 1}));
            flame.SetActive(false);
            c.NosEffect.push_back(flame.Ref());
        }
        // Gets the same name as the controller, plus the base acceleration and the upgrade lists.
        // The car's own MeterUp and GearSpeed are already on the controller; here the same field
        // name holds one entry for each upgrade.
        auto& up = p.root->AddComponent<GetUpgrades>();
        up.CarName = s.name;
        up.DefaultAccel = s.DefaultAccel;
        up.MeterUp = s.upMeterUp;
        up.gearSpeed = s.upGearSpeed;
        auto& engine = p.root->AddComponent<MyEngineAudio>();
        engine.myAudio = p.engine;
        GameObject& target = world.CreateObject("CamTarget", p.root);
        auto& kick = target.AddComponent<Animation>();
        kick.playAutomatically = false;
        kick.AddClip("GearKick", 0.3f);
        GameObject& pivot = world.CreateObject("CamPivot", p.root);
        pivot.SetTag("CamPivot");
        auto& pivotAnim = pivot.AddComponent<Animation>();
        pivotAnim.AddClip("PivotSettle", 1.0f);
        // Switched off as a component, where the other animations only turn off automatic play, so
        // it stays idle until something enables it.
        pivotAnim.SetEnabled(false);
        engine.CamTarget = &target;
        engine.CamPivot = &pivot;
        // This list and the starter's Players are filled side by side, so one player index picks
        // the same car in both.
        playerCarObjects.push_back(p.root->Ref());
        starter.Players.push_back(p.root->Ref());
        playerCars.push_back(&c);
    }

    // ---- [HUD] ----
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();
    const UiKit ui{world};

    // The rev meter: a bar read left to right, the needle over it, the bands marked.
    GameObject& meterObj = ui.Element("RevMeter", canvas, {0.5f, 0}, {0, 60}, {1000, 230}, false);
    ui.Picture(meterObj, "Panel", kPanelColor).raycastTarget = false;
    auto& meter = meterObj.AddComponent<MeterScript>();
    meter.FillColors = d.colours;
    // The glow is a frame behind the bar, lit in the band's colour.
    Image& glow = ui.Picture("Top_Glow", meterObj, {.anchor = {0.5f, 0}, .offset = {0, 20}, .size = {924, 94},
                                                    .color = Color{1, 1, 1, 1}, .raycastTarget = false, .active = false});
    meter.Top_Glow = &glow;
    // HudBar returns the bar's object and hands out its fill image through the last argument. The
    // meter uses this fill, and so does the engine note further down, so both work from one rev
    // value.
    Image* revFill = nullptr;
    GameObject& revBar = HudBar(ui, "RevBar", meterObj, {0.5f, 0}, {0, 30}, {900, 70}, Color{0.6f, 0.6f, 0.62f, 1}, &revFill);
    meter.GasFill = revFill;
    // Marks the three bands above the rev bar. The bounds are fractions of the bar, scaled by 900,
    // which must stay equal to the bar's width. Bounds of 0.5, 0.7 and 0.8 would put the early
    // mark at 450 with width 180, the perfect one at 630 with width 90, and the late one from 720
    // to the end. The bounds must rise and stay within 1, or a width turns negative.
    auto zone = [&](const char* name, const MeterBands& b, bool active) {
        GameObject& z = ui.Element(name, revBar, {0, 0}, {0, 0}, {0, 0}, active);
        for (int i = 0; i < 2; ++i) {
            const float lo = i == 0 ? b.early : b.perfect, hi = i == 0 ? b.perfect : b.late;
            Image& mark = ui.Picture(std::string(i == 0 ? "EarlyMark" : "PerfectMark"), z,
                                     {.anchor = {0, 0}, .offset = {lo * 900, 70}, .size = {(hi - lo) * 900, 14},
                                      .color = d.colours[static_cast<size_t>(i)], .raycastTarget = false});
            (void)mark;
        }
        ui.Picture("LateMark", z, {.anchor = {0, 0}, .offset = {b.late * 900, 70}, .size = {(1 - b.late) * 900, 14},
                                   .color = d.colours[2], .raycastTarget = false});
        return &z;
    };
    // The launch marks show first and the shift marks start hidden; the meter holds both so that
    // it can change from one to the other.
    meter.Launch_Zone = zone("Launch_Zone", kLaunchBands, true);
    meter.End_Zone = zone("End_Zone", kShiftBands, false);
    // The needle turns about its foot; 0 degrees lies along the bar's rest end.
    // The needle turns about its foot above the bar: 0 degrees points left, 90 up.
    GameObject& needleRoot = ui.Element("NeedleRoot", meterObj, {0.5f, 0}, {0, 125}, {0, 0});
    // The blade is drawn upright. This quarter turn on the parent lays it to the left, so the
    // needle's own angle can start from 0.
    needleRoot.GetTransform().SetLocalEulerAngles({0, 0, 90});
    GameObject& needle = ui.Element("Needle", needleRoot, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui.Picture("Blade", needle, {.anchor = {0.5f, 0.5f}, .offset = {0, 45}, .size = {10, 90},
                                 .color = kHighlightColor, .raycastTarget = false});
    ui.Picture("Hub", meterObj, {.anchor = {0.5f, 0}, .offset = {0, 115}, .size = {22, 22}, .color = kHighlightColor,
                                 .raycastTarget = false});
    meter.Needle = &needle;
    GameObject& clutch = ui.Element("HandbrakeGlow", meterObj, {0, 0}, {20, 150}, {50, 50}, false);
    ui.Picture(clutch, "", kMutedColor).raycastTarget = false;
    meter.HandbrakeGlow = &clutch;
    ui.Label("GearCaption", meterObj, {.term = "DragGear", .anchor = {1, 0}, .offset = {-150, 140}, .size = {170, 60}, .fontSize = 30});
    meter.GearLabel = &ui.Label("GearLabel", meterObj, {.text = "N", .anchor = {1, 0}, .offset = {-40, 130}, .size = {80, 80}, .fontSize = 56, .color = kHighlightColor});

    // The gas pedal, lower left; the shift and nitro buttons, lower right.
    Button& pedalFace = ui.MakeButton("GasPedal", canvas, {.caption = "DragGas", .anchor = {0, 0}, .offset = {60, 60}, .size = {300, 220}, .color = kConfirmColor, .active = false});
    GameObject& pedalObj = pedalFace.GetGameObject();
    // The button feeds an input action, so code that reads Throttle does not need to know about
    // this widget. The shift and nitro buttons work the same way.
    pedalObj.AddComponent<OnScreenButton>(InputAction::Throttle);
    auto& pedal = pedalObj.AddComponent<GasPedal>();
    pedal.myMeter = &meter;
    Button& shiftFace = ui.MakeButton("ShiftButton", canvas, {.caption = "DragShift", .anchor = {1, 0}, .offset = {-60, 60}, .size = {300, 220}, .color = kActionColor, .active = false});
    GameObject& shiftObj = shiftFace.GetGameObject();
    shiftObj.AddComponent<OnScreenButton>(InputAction::ShiftGear);
    auto& shift = shiftObj.AddComponent<Qz_ShiftGear>();
    shift.myMeter = &meter;
    shift.shiftDelay = d.shiftDelay;
    // One limit for all the cars, while each car brings its own GearSpeed list. The built-in
    // values agree: five gears and five speeds.
    shift.MaxGears = d.MaxGears;
    auto& kickFx = shiftObj.AddComponent<GearEffect>();
    // Has to match the clip added to each player car's CamTarget above.
    kickFx.anims = {"GearKick"};
    // The meter and the shift button refer to each other, so the second half of the link can only
    // be set once both exist.
    meter.GearButton = &shift;
    Button& nosFace = ui.MakeButton("NosButton", canvas, {.caption = "DragNitro", .anchor = {1, 0}, .offset = {-60, 310}, .size = {300, 150}, .color = Color{0.2f, 0.45f, 0.95f, 0.95f}, .active = false});
    GameObject& nosObj = nosFace.GetGameObject();
    nosObj.AddComponent<OnScreenButton>(InputAction::Nitro);
    nosObj.AddComponent<AudioSource>();
    nosObj.AddComponent<Animation>().AddClip("NosClick", 0.3f);
    auto& nos = nosObj.AddComponent<Qz_NosButton>();
    Image* nosFill = nullptr;
    HudBar(ui, "NosGauge", nosObj, {0.5f, 0}, {0, 12}, {260, 18}, Color{0.5f, 0.8f, 1, 1}, &nosFill);
    // Starts the gauge at the level that belongs to the needle's starting angle: with the built-in
    // values 0.01 * 90 + 0.09 = 0.99, almost full. The button receives the same angle and factor
    // below, so the picture and its numbers begin in agreement.
    nosFill->SetFillAmount(d.nosFillDiff * d.nosRotation + 0.09f);
    nos.Fillbar = nosFill;
    nos.NeedleRotation = d.nosRotation;
    nos.needleSpeed = d.nosSpeed;
    nos.fill_diff = d.nosFillDiff;
    nos.myMeter = &meter;

    // Progress bars and clock along the top; style points top left.
    GameObject& bars = ui.Element("Progress", canvas, {0.5f, 1}, {0, -30}, {900, 120}, false);
    ui.Label("YouLabel", bars, {.term = "DragYou", .anchor = {0, 1}, .offset = {0, 0}, .size = {160, 50}, .fontSize = 30, .align = TextAnchor::MiddleLeft});
    // In a police race the rival is the police.
    ui.Label("RivalLabel", bars, {.term = gm.isCop && gm.FromCareer() ? "DragPolice" : "DragRival", .anchor = {0, 1}, .offset = {0, -60}, .size = {160, 50}, .fontSize = 30, .align = TextAnchor::MiddleLeft});
    Image* playerFill = nullptr;
    Image* enemyFill = nullptr;
    HudBar(ui, "PlayerBar", bars, {1, 1}, {0, -10}, {720, 30}, kActionColor, &playerFill);
    HudBar(ui, "EnemyBar", bars, {1, 1}, {0, -70}, {720, 30}, Color{0.4f, 0.6f, 1, 1}, &enemyFill);
    // The starter holds both fills. The opponents' controllers receive the enemy fill as well, and
    // the player's controllers get theirs in the wiring.
    starter.PlayerFill = playerFill;
    starter.EnemyFill = enemyFill;
    Text& clock = ui.Label("TimerLabel", canvas, {.text = "00:00:00", .anchor = {1, 1}, .offset = {-40, -30}, .size = {300, 80}, .fontSize = 52, .active = false});
    // Lives on the label's own object, which starts inactive, so the timer and its text are
    // switched on together.
    auto& timer = clock.GetGameObject().AddComponent<RaceTimer>();
    timer.myTimerLabel = &clock;
    Text& points = ui.Label("StylePoints", canvas, {.text = "0", .anchor = {0, 1}, .offset = {40, -30}, .size = {300, 80}, .fontSize = 52, .color = kHighlightColor, .align = TextAnchor::MiddleLeft, .active = false});
    meter.StylePointsLabel = &points;

    // Countdown and judgements, in the middle.
    for (int32_t i = 0; i <= d.countMax; ++i) {
        LabelDef def{.anchor = {0.5f, 0.76f}, .size = {600, 160}, .fontSize = 130, .color = kHighlightColor, .active = false};
        // The position in LabelsObjs equals the number shown, with the go label at 0. A count of 3
        // therefore makes four labels, and the order in which they are added matters.
        if (i == 0) def.term = "DragGo"; else def.text = std::to_string(i);
        starter.LabelsObjs.push_back(ui.Label("Count" + std::to_string(i), canvas, def).GetGameObject().Ref());
    }
    const char* verdictTerms[] = {"DragEarly", "DragPerfect", "DragLate"};
    // Uses the same order as the band colours, so entry i of ShiftUI names the band that colour i
    // marks.
    for (size_t i = 0; i < 3; ++i)
        meter.ShiftUI[i] = ui.Label(std::string("Shift") + verdictTerms[i], canvas,
                                    {.term = verdictTerms[i], .anchor = {0.5f, 0.58f}, .size = {700, 120}, .fontSize = 90,
                                     .color = d.colours[i], .active = false}).GetGameObject().Ref();
    meter.GoodPoints = ui.Label("GoodPoints", canvas, {.text = "+350", .anchor = {0.5f, 0.48f}, .size = {300, 70}, .fontSize = 50, .active = false}).GetGameObject().Ref();
    meter.PerfectPoints = ui.Label("PerfectPoints", canvas, {.text = "+850", .anchor = {0.5f, 0.48f}, .size = {300, 70}, .fontSize = 50, .active = false}).GetGameObject().Ref();

    // Tutorial panels (the game pauses under them).
    const char* tutTerms[] = {"DragTut1", "DragTut2", "DragTut3"};
    for (size_t i = 0; i < 3; ++i) {
        // Opaque: the race's own labels may stand behind it while it is up.
        GameObject& panel = ui.Panel("Tutorial" + std::to_string(i + 1), canvas,
                                     {.offset = {0, -40}, .size = {1100, 420}, .color = Color{0.04f, 0.05f, 0.08f, 1}, .active = false});
        ui.Label("Text", panel, {.term = tutTerms[i], .offset = {0, 70}, .size = {1000, 200}, .fontSize = 40});
        // All three panels call the same PassTut without saying which one was closed, so the
        // starter has to know which is up.
        ui.MakeButton("GotItButton", panel, {.caption = "DragGotIt", .offset = {0, -120}, .size = {380, 110}}, "PassTut",
                      Call(starter, &Starter::PassTut));
        starter.Tutorial[i] = &panel;
    }

    // The result.
    GameObject& result = ui.Fill("FinishBackground", canvas, false);
    // The dimmer ignores taps. The win and lose labels are its siblings, created after it, and
    // each is shown on its own.
    ui.Picture(result, "", kDimmerColor).raycastTarget = false;
    GameObject& winSprite = ui.Label("WinSprite", canvas, {.term = "DragYouWin", .offset = {0, 80}, .size = {900, 180}, .fontSize = 120, .color = kHighlightColor, .active = false}).GetGameObject();
    GameObject& loseSprite = ui.Label("LoseSprite", canvas, {.term = "DragYouLose", .offset = {0, 80}, .size = {900, 180}, .fontSize = 120, .color = kMutedColor, .active = false}).GetGameObject();

    // ---- [Cars] the opponents, with their meters (not drawn: the bar shows their progress) ----
    GameObject& enemyMeterObj = world.CreateObject("EnemyMeter", &logic);
    // One meter and one gauge serve all the opponents and the police car, so they are shared
    // state: they suit a race in which just one of those cars drives.
    auto& enemyMeter = enemyMeterObj.AddComponent<EnemyMeterScript>();
    GameObject& enemyGauge = ui.Element("EnemyGauge", canvas, {0, 0}, {0, 0}, {0, 0}, true);
    // Fully transparent: the image exists only to hold a fill amount for the opponent's meter and
    // controller.
    Image& enemyGaugeFill = ui.Picture(enemyGauge, "", Color::Clear());
    enemyGaugeFill.raycastTarget = false;
    enemyMeter.GasFill = &enemyGaugeFill;
    // An opponent in its lane, driven against the player, its meter and bar the opponents' own.
    const auto opponent = [&](const CarSpec& s, const std::string& name) {
        CarParts p = BuildCarBody(world, name, s.color, kLaneX, "EnemyCar");
        auto& ai = p.root->AddComponent<Qz_DragAIController>();
        ai.GearSpeed = s.GearSpeed;
        ai.BrakePower = s.BrakePower;
        // ReadCar limits the difficulty to these three words, so exactly one of the flags is set.
        ai.isEasy = s.difficulty == "easy";
        ai.isMedium = s.difficulty == "medium";
        ai.isBoss = s.difficulty == "boss";
        ai.Wheeles = p.wheels;
        ai.Anim = p.body;
        ai.FinisObj = &finishPoint;
        ai.PosFill = enemyFill;
        ai.GasFill = &enemyGaugeFill;
        ai.myMeter = &enemyMeter;
        auto& engine = p.root->AddComponent<MyEngineAudio>();
        engine.myAudio = p.engine;
        // An opponent has no camera target or pivot of its own, so its root fills both fields and
        // neither stays empty.
        engine.CamTarget = p.root;
        engine.CamPivot = p.root;
        return p;
    };
    for (size_t i = 0; i < d.opponents.size(); ++i) {
        const CarSpec& s = d.opponents[i];
        CarParts p = opponent(s, "Enemy" + std::to_string(i) + "_" + s.name);
        enemyCarObjects.push_back(p.root->Ref());
        // Added in the same order as enemyCarObjects, so an opponent index means the same car to
        // the starter and to the activator.
        starter.Enemys.push_back(p.root->Ref());
    }
    // The police car races in the opponent's lane when the career's police flag is on; the
    // opponent's meter and bar serve it as they serve any opponent.
    {
        // Built for every race and left inactive like the others. It is kept out of the opponent
        // lists, so no opponent index can pick it; the starter and the enemy activator receive it
        // through fields of their own.
        CarParts p = opponent(d.police, "CopCar");
        AddRoofLights(world, *p.body);
        copCar = p.root;
        starter.CopCar = p.root;
    }
    BuildParkedPolice(world, d);

    // ---- [Wiring] ----
    for (Qz_DragCarController* c : playerCars) c->PosFill = playerFill;
    GameObject& engineNote = world.CreateObject("EngineNote", &logic);
    auto& note = engineNote.AddComponent<Qz_CarAudio>();
    note.GasFill = revFill;
    // The player's engine source, once the activator has chosen the car.
    if (!playerCarObjects.empty()) {
        // The stored index is checked against the number of cars before it is used, since the list
        // comes from the data file and may be shorter than the index expects. The engine object
        // can be used without a test because every player car was given one above.
        const int32_t i = CheckedCarIndex(world, GetCarIndices(world).PlayerIndex, playerCarObjects.size(), "PlayerIndex");
        if (auto* e = playerCarObjects[static_cast<size_t>(i)]->GetComponent<MyEngineAudio>())
            note.EngineSource = e->myAudio->GetComponent<AudioSource>();
    }
    // The shift and nitro buttons are left out of this list and handed over separately below, so
    // the starter can treat them apart from the rest.
    starter.UIContents = {pedalObj.Ref(), meterObj.Ref(), bars.Ref(), clock.GetGameObject().Ref(), points.GetGameObject().Ref()};
    starter.myMeter = &meterObj;
    starter.UITimer = &timer;
    starter.NosButton = &nosObj;
    starter.GearButton = &shiftObj;

    auto& line = finishObj.AddComponent<FinishLine>();
    line.myMeter = &meter;
    line.EnemyMeter = &enemyMeter;
    line.MeterSpeed = d.finishMeterSpeed;
    line.FinishCam = &finishCam;
    // Holds the race's controls and readouts, including the shift and nitro buttons. The clock is
    // not among them: it goes to FinishGame below, together with its timer.
    line.UIContents = {meterObj.Ref(), bars.Ref(), shiftObj.Ref(), nosObj.Ref(), pedalObj.Ref(), points.GetGameObject().Ref()};
    // A verdict still showing from a shift just before the line would sit on the result.
    for (const ObjectRef& o : meter.ShiftUI) line.UIContents.push_back(o);
    line.UIContents.push_back(meter.GoodPoints);
    line.UIContents.push_back(meter.PerfectPoints);
    line.FinishBackground = &result;
    line.WinSprite = &winSprite;
    line.LoseSprite = &loseSprite;
    finishObj.AddComponent<AudioSource>();
    auto& finishGame = finishObj.AddComponent<FinishGame>();
    finishGame.TimerUI = &clock;
    finishGame.TimerObj = &timer;
    auto& camLine = finishCamTrigger.AddComponent<FinishLine>();
    // The same component as on the finish line, with this flag to tell the two apart. Only the
    // camera is set here, so the flagged path has to manage without meters, labels and result
    // sprites.
    camLine.camTrigger = true;
    camLine.FinishCam = &finishCam;

    GameObject& activators = world.CreateObject("Activators");
    auto& pa = world.CreateObject("PlayerActivator", &activators).AddComponent<CarActivator>();
    // Must keep the order of the starter's Players, because both are indexed by the chosen car.
    pa.Cars = playerCarObjects;
    pa.myStarter = &starter;
    pa.FinishLine = &finishObj;
    auto& ea = world.CreateObject("EnemyActivator", &activators).AddComponent<CarActivator>();
    ea.isAI = true;
    ea.Cars = enemyCarObjects;
    ea.EnemyMeter = &enemyMeter;
    // The police car stands apart from Cars, so the activator can bring it in instead of an
    // indexed opponent.
    ea.Cops = copCar;
    // Runs after the activators are wired, so the references assigned last are covered too.
    CheckSceneReferences(world, "Runway");
}

// Builds a canvas with a black screen and a label, and nothing of the race. The loadingJS
// component sits on the screen object and is the only behaviour added here, so whatever happens
// next starts from it.
void BuildCareerLoadingScene(World& world) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();
    const UiKit ui{world};
    GameObject& screen = ui.Fill("LoadingScreen", canvas);
    ui.Picture(screen, "", Color::Black());
    screen.AddComponent<loadingJS>();
    ui.Label("LoadingLabel", screen, {.term = "Loading", .anchor = {0.5f, 0.2f}, .size = {800, 100}, .fontSize = 56});
    CheckSceneReferences(world, "Loading");
}

}  // namespace sl::content
