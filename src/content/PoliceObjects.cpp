// The open world's police: the cop cars, the shared bust meter, the pursuit read-out and the
// delivery places' behaviour.
//
// Index:
//   [Settings]    data/police.json
//   [Cop car]     BuildCopCar
//   [Read-out]    InPursuitTag
//   [Entry]       AddPoliceObjects

#include "content/PoliceObjects.h"

#include <string>

#include "content/UiKit.h"
#include "content/city/CityLayout.h"
#include "missions/DeliveryZones.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/Light.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/IndicatorTarget.h"
#include "platform/vehicles/VehicleController.h"
#include "police/BustManager.h"
#include "police/ChaseDetection.h"
#include "police/CopCarAIController.h"
#include "police/CopCarBust.h"
#include "police/CopChaseCheck.h"
#include "police/PoliceChatter.h"
#include "police/PoliceLightEffect.h"
#include "world/GameplayManager.h"

namespace sl::content {

// ============================================================================================
// [Settings]
// ============================================================================================

PoliceSettings LoadPoliceSettings(World& world) {
    // Starts from the defaults in the header. Each read below passes the field's present value as
    // its fallback, so a key that the JSON leaves out keeps its built-in value; the last two
    // arguments of the numeric reads are the range.
    PoliceSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "police.json", world.GetLog(), "OpenWorld",
                                         "using built-in police settings");
    const DataNode j = file.Root();
    s.copCars = j.Int("copCars", s.copCars, 0, 8);
    s.car = j.Text("car", s.car);
    s.paint = j.Colour("paint", s.paint);
    s.layer = j.Int("layer", s.layer, 0, 31);
    const DataNode detection = j.Section("detection");
    s.detectionRadius = detection.Int("radius", s.detectionRadius, 1, 1000);
    // Limited to 1 or 2 because BuildCopCar casts the number straight to AINavigationMode without
    // a check of its own.
    s.navigationMode = detection.Int("navigationMode", s.navigationMode, 1, 2);
    s.targetTag = detection.Text("targetTag", s.targetTag);
    const DataNode driving = j.Section("driving");
    s.maximumSpeed = driving.Number("maximumSpeed", s.maximumSpeed, 0.0f, 500.0f);
    s.pace = driving.Number("pace", s.pace, 0.1f, 1.0f);
    const DataNode busting = j.Section("busting");
    s.bustRadius = busting.Number("radius", s.bustRadius, 0.5f, 100.0f);
    // The meter divides by the bust time: only a positive one is taken.
    s.bustTime = busting.Number("bustTime", s.bustTime, 0.1f, 120.0f);
    s.increaseRate = busting.Number("increaseRate", s.increaseRate, 0.0f, 100.0f);
    s.decreaseRate = busting.Number("decreaseRate", s.decreaseRate, 0.0f, 100.0f);
    const DataNode stuck = j.Section("stuck");
    s.stuckThreshold = stuck.Number("threshold", s.stuckThreshold, 0.1f, 60.0f);
    s.reverseTime = stuck.Number("reverseTime", s.reverseTime, 0.1f, 60.0f);
    s.flashInterval = j.Section("lights").Number("flashInterval", s.flashInterval, 0.05f, 10.0f);
    const DataNode ramming = j.Section("ramming");
    s.ramSpeed = ramming.Number("speed", s.ramSpeed, 1.0f, 100.0f);
    s.ramStunSeconds = ramming.Number("stunSeconds", s.ramStunSeconds, 0.1f, 30.0f);
    s.sirenClip = j.Text("sirenClip", s.sirenClip);
    const DataNode chatter = j.Section("chatter");
    s.chatter.seen = chatter.Texts("playerSeen", s.chatter.seen);
    s.chatter.busting = chatter.Texts("playerBusting", s.chatter.busting);
    s.chatter.hit = chatter.Texts("playerHit", s.chatter.hit);
    s.chatter.lost = chatter.Texts("playerLost", s.chatter.lost);
    return s;
}

// ============================================================================================
// [Cop car]
// ============================================================================================

namespace {

// Looks the names up one by one and keeps their order. An unknown name is skipped rather than
// stored as an empty clip, so the result can be shorter than the list, and a name given twice
// yields its clip twice.
std::vector<AudioClipRef> LibraryClips(World& world, const std::vector<std::string>& names) {
    std::vector<AudioClipRef> clips;
    for (const std::string& name : names)
        if (AudioClipRef clip = GetAudio(world).Clips().Find(name)) clips.push_back(clip);
    return clips;
}

// Walks the object and all its descendants, parents first. It reaches only children that exist at
// the time of the call, so a part attached later is not covered.
void SetLayerBelow(GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (GameObject* child : obj.Children()) SetLayerBelow(*child, layer);
}

// Makes one roof lamp as a child of the car, placed in the car's own space. The name also names
// the material and chooses the model's node, where any name but "RedLight" gets the blue lamp.
// Each call makes its own material, so colouring one lamp leaves the other alone.
GameObject& Lamp(World& world, GameObject& car, const std::string& name, const Vec3& at, const Color& color) {
    GameObject& lamp = world.CreateObject(name, &car);
    lamp.GetTransform().SetLocalPosition(at);
    auto glass = std::make_shared<Material>(name);
    glass->SetColor("_Color", color);
    auto& mesh = lamp.AddComponent<MeshRenderer>(Shape::Box, Vec3(0.55f, 0.16f, 0.32f), glass);
    mesh.castShadows = false;
    // The police model's lamp of that colour: it glows while the light is on.
    mesh.model = "car_police";
    mesh.node = name == "RedLight" ? "LightBar.Red" : "LightBar.Blue";
    auto& light = lamp.AddComponent<Light>();
    light.color = color;
    light.intensity = 2.0f;
    light.range = 14.0f;
    return lamp;
}

}  // namespace

GameObject* BuildCopCar(World& world, const PoliceSettings& s, int index, GameplayManager* hub,
                        const Ref<MusicPlayer>& music, const Ref<AudioManager>& audio) {
    // The car named in the settings comes first, then "Rook" as the fallback for an unknown name.
    // The result is null if neither is in the catalogue or the template can't be instantiated, so
    // callers must check it.
    const CarDefinition* def = CarCatalog::Default().Find(s.car);
    if (!def) def = CarCatalog::Default().Find("Rook");
    if (!def) {
        world.GetLog().Write("OpenWorld: no car " + s.car + " for the police");
        return nullptr;
    }
    const std::string name = "CopCar" + std::to_string(index);
    GameObject* car = world.Instantiate(CarTemplate(*def, name), Vec3(0), Identity());
    if (!car) return nullptr;
    const VehicleTuning& t = def->tuning;

    // The police body: dark paint with a white band along the doors, and the light bar.
    if (GameObject* body = car->FindChild("Body"))
        if (auto* mesh = body->GetComponent<MeshRenderer>(); mesh && mesh->material) {
            mesh->material->SetColor("_Color", s.paint);
            mesh->model = "car_police";
        }
    if (GameObject* cabin = car->FindChild("Cabin"))
        if (auto* mesh = cabin->GetComponent<MeshRenderer>()) mesh->model = "car_police";
    GameObject& band = world.CreateObject("Livery", car);
    band.GetTransform().SetLocalPosition(t.chassisCenter);
    auto white = std::make_shared<Material>("Livery");
    white->SetColor("_Color", Color::White());
    // The band is 0.04 wider than the chassis, so 0.02 stands out past each side instead of lying
    // flush with it: a chassis 1.80 wide gets a band of 1.84.
    auto& bandMesh = band.AddComponent<MeshRenderer>(
        Shape::Box, Vec3(t.chassisSize.x + 0.04f, t.chassisSize.y * 0.4f, t.chassisSize.z * 0.45f), white);
    bandMesh.model = "car_police";
    bandMesh.node = "Livery";
    // One collider: the cabin is drawn but does not collide.
    if (GameObject* cabin = car->FindChild("Cabin"))
        if (auto* collider = cabin->GetComponent<BoxCollider>()) collider->SetEnabled(false);
    const bool hasCabin = t.cabinSize.y > 0;
    // The roof is the top of the cabin, or of the chassis for a car without one: the centre plus
    // half the height. A cabin centred at 1.1 and 0.5 high puts the roof at 1.35 and the lamps'
    // centres at 1.43.
    const float roof = hasCabin ? t.cabinCenter.y + t.cabinSize.y * 0.5f : t.chassisCenter.y + t.chassisSize.y * 0.5f;
    const float z = hasCabin ? t.cabinCenter.z : t.chassisCenter.z;
    // A lamp is 0.16 high, so raising its centre by 0.08 rests it on the roof. Each is 0.55 wide
    // and sits 0.32 off the middle, which leaves a gap of 0.09 between the two.
    GameObject& red = Lamp(world, *car, "RedLight", {-0.32f, roof + 0.08f, z}, Color{1.0f, 0.12f, 0.1f, 1});
    GameObject& blue = Lamp(world, *car, "BlueLight", {0.32f, roof + 0.08f, z}, Color{0.15f, 0.35f, 1.0f, 1});
    // Comes after the livery and both lamps are attached, so that they get the police layer along
    // with the template's own parts.
    SetLayerBelow(*car, s.layer);
    // The player's EMP shocks what is tagged so on the police layer.
    car->SetTag("Enemy");

    auto* vc = car->GetComponent<VehicleController>();
    vc->SetAIDriven(true);
    auto& driver = car->AddComponent<AIDriver>();
    driver.navigationMode = static_cast<AINavigationMode>(s.navigationMode);
    driver.targetTag = s.targetTag;
    driver.detectionRadius = s.detectionRadius;
    driver.maximumSpeed = s.maximumSpeed;
    driver.pace = s.pace;
    car->AddComponent<ChaseDetection>().aiCarController = &driver;

    // The siren: the chase cue's wail, looped, quieter than the cue the hub plays. On the car
    // itself, so it is live when the busting starts it.
    auto& siren = car->AddComponent<AudioSource>();
    siren.playOnAwake = false;
    siren.loop = true;
    siren.SetVolume(0.3f);
    if (AudioClipRef wail = GetAudio(world).Clips().Find(s.sirenClip)) siren.SetClip(wail);

    // A second source for the radio lines, so that playing one doesn't take over the siren's clip,
    // loop or volume. With two AudioSources on the car, each user is given a pointer to its own
    // instead of looking one up by type.
    auto& voice = car->AddComponent<AudioSource>();
    voice.playOnAwake = false;
    auto& chatter = car->AddComponent<PoliceChatter>();
    chatter.audioSource = &voice;
    chatter.playerSeenClips = LibraryClips(world, s.chatter.seen);
    chatter.playerBustingClips = LibraryClips(world, s.chatter.busting);
    chatter.playerHitClips = LibraryClips(world, s.chatter.hit);
    chatter.playerLostClips = LibraryClips(world, s.chatter.lost);

    auto& check = car->AddComponent<CopChaseCheck>();
    check.gameplayManager = hub;
    check.musicPlayer = music;
    check.audioManager = audio;
    check.policeChatter = &chatter;
    check.CopIndex = index;

    // Created before the busting component, which needs a pointer to it, but coloured after, since
    // the starting colour is that component's DefaultColor.
    auto& marker = car->AddComponent<IndicatorTarget>();
    marker.offset = {0, 2.5f, 0};
    auto& bust = car->AddComponent<CopCarBust>();
    bust.gameplayManager = hub;
    bust.policeChatter = &chatter;
    bust.detectionRadius = s.bustRadius;
    bust.bustTime = s.bustTime;
    bust.copIndex = index;
    bust.Indicator = &marker;
    bust.ramSpeed = s.ramSpeed;
    bust.ramStunSeconds = s.ramStunSeconds;
    // A source that found no clip isn't handed over; copSiren is then left untouched.
    if (siren.GetClip()) bust.copSiren = &siren;
    marker.onScreen.color = bust.DefaultColor;
    marker.offScreen.color = bust.DefaultColor;

    auto& unstick = car->AddComponent<CopCarAIController>();
    unstick.aiCarController = &driver;
    unstick.carRigidbody = car->GetComponent<RigidBody>();
    unstick.stuckThreshold = s.stuckThreshold;
    unstick.reverseTime = s.reverseTime;

    auto& lights = car->AddComponent<PoliceLightEffect>();
    lights.redLight = red.GetComponent<Light>();
    lights.blueLight = blue.GetComponent<Light>();
    lights.flashInterval = s.flashInterval;

    // Hidden last, once all components are in place and wired. Nothing here shows the car again,
    // so whoever wants it on the road has to activate it.
    car->SetActive(false);
    return car;
}

// ============================================================================================
// [Read-out]
// ============================================================================================

namespace {

// In the left column under the delivery's health (the race read-out's place in races).
void BuildPursuitReadout(const UiKit& ui, GameObject& canvas, GameplayManager& hub, BustManager& meter) {
    // Without a top area on the hub, the tag hangs directly from the canvas, with the same anchor
    // and offset.
    GameObject* top = hub.TopArea.Get();
    GameObject& tag = ui.Panel("InPursuitTag", top ? *top : canvas,
                               {.anchor = {0, 1}, .offset = {30, -455}, .size = {380, 190}, .active = false});
    tag.GetComponent<Image>()->raycastTarget = false;
    ui.Label("InPursuitTitle", tag,
             {.term = "HudInPursuit", .anchor = {0.5f, 1}, .offset = {0, -8}, .size = {360, 56}, .fontSize = 36,
              .color = {1.0f, 0.35f, 0.3f, 1.0f}});
    ui.Picture("BustMeterTrack", tag,
               {.sprite = "Bar", .offset = {0, 4}, .size = {340, 30}, .color = kTrackColor, .raycastTarget = false});
    // Same offset and size as the track, so that the track shows as the empty part of the meter.
    Image& bar = ui.Picture("BustMeter", tag,
                            {.sprite = "Bar", .offset = {0, 4}, .size = {340, 30}, .color = {1.0f, 0.3f, 0.25f, 1},
                             .raycastTarget = false});
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    Text& status = ui.Label("BustingText", tag,
                            {.term = "ChasedByCops", .anchor = {0.5f, 0}, .offset = {0, 8}, .size = {360, 56},
                             .fontSize = 30});
    hub.InPursuitTag = &tag;
    meter.bustTimerImage = &bar;
    // All cop cars share this one status line. References whose car is gone, and cars without a
    // CopCarBust, are passed over. A car added to the hub after this loop doesn't get the line.
    for (const Ref<VehicleController>& ref : hub.CopCars)
        if (VehicleController* cop = ref.Get())
            if (auto* bust = cop->GetComponent<CopCarBust>()) bust->BustingText = &status;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddPoliceObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                      const Ref<MusicPlayer>& music, const Ref<AudioManager>& audio) {
    // The steps build on each other: the meter must exist before the read-out gives it its bar,
    // and the cop cars must be in the hub before the chase flags are sized and the status line is
    // shared out.
    const PoliceSettings s = LoadPoliceSettings(world);
    GameObject& meterObj = world.CreateObject("BustManager");
    auto& meter = meterObj.AddComponent<BustManager>();
    // Both fields start at the same value, which each car built here also gets in its CopCarBust,
    // so the shared meter and the cars begin with one bust time.
    meter.bustTime = meter.initialBustTime = s.bustTime;
    meter.increaseRate = s.increaseRate;
    meter.decreaseRate = s.decreaseRate;
    hub.bustManagers = &meter;
    hub.audioManager = audio;

    // Cars already in the hub are kept, and the count and car settings are then not applied. A car
    // that can't be built is left out of the list; a copCars of 0 leaves it empty, and the
    // read-out is still made.
    if (hub.CopCars.empty())
        for (int i = 0; i < s.copCars; ++i)
            if (GameObject* cop = BuildCopCar(world, s, i, &hub, music, audio))
                hub.CopCars.push_back(cop->GetComponent<VehicleController>());
    // Sized by the cars really in the list, not by copCars: if 3 are wanted and 1 fails to build,
    // 2 flags are made.
    hub.CopChaseEndStatus.assign(hub.CopCars.size(), true);
    hub.DeliveryCopsPoints = city.DeliveryCopsPoints;
    BuildPursuitReadout(UiKit{world}, canvas, hub, meter);

    for (const ObjectRef& drop : city.DeliveryDropOff)
        if (GameObject* d = drop.Get()) d->AddComponent<DeliveryTrigger>().gameplayManager = &hub;
    for (const ObjectRef& zone : city.DeliveryCopTrigger)
        if (GameObject* z = zone.Get()) z->AddComponent<DeliveryCopTrigger>().gameManager = &hub;
    // Only the player cars listed in the hub at this moment get the component, so PlayerCars has
    // to be filled before this call.
    for (const Ref<VehicleController>& ref : hub.PlayerCars)
        if (VehicleController* car = ref.Get())
            car->GetGameObject().AddComponent<DeliveryDamage>().gameplayManager = &hub;
}

}  // namespace sl::content
