/*
 * Fills a world with the city, a canvas, a collider switch, the player's helicopter and up to
 * three cars on their race courses, then checks the scene's references. The city comes first
 * because its layout supplies the walls, spawn points and courses that the later steps read, and
 * the canvas comes before the helicopter because the controls are built under it. The switch to
 * the helicopter's colliders is left to the Start of a small component beside ColliderReset.
 */
#include "content/HeliCityScene.h"

#include <algorithm>

#include "content/HeliObjects.h"
#include "missions/ColliderReset.h"
#include "content/city/CityBuilder.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::content {

namespace {

// The city as the helicopter meets it: the collider switch on the helicopter's set (roofs) once
// it has woken on the cars' one.
class HeliColliderStart : public Component {
public:
    Ref<ColliderReset> colliders;
    void Start() override {
        if (ColliderReset* c = colliders.Get()) c->HeliColliders();
    }
};

}  // namespace

void BuildHeliCityScene(World& world) {
    CityLayout city = BuildCity(world);

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();

    GameObject& switcher = world.CreateObject("ColliderReset");
    auto& colliders = switcher.AddComponent<ColliderReset>();
    colliders.CollidersForCar = city.walls;
    colliders.CollidersForHelicopter = city.helicopterColliders;
    switcher.AddComponent<HeliColliderStart>().colliders = &colliders;

    // Over the landing point, along its street.
    Vec3 at{0, 0, 0};
    float yaw = 0.0f;
    if (const GameObject* spawn = city.PlayerCopSpawnPoint.Get()) {
        at = spawn->GetTransform().GetPosition();
        // Only the heading is taken, so the helicopter starts level even if the spawn point is
        // tilted. Without a spawn point it starts over the origin at yaw 0.
        yaw = EulerAngles(spawn->GetTransform().GetRotation()).y;
    }
    const HeliObjects heli = AddPlayerHelicopter(world, &canvas, at, yaw, LoadHeliSettings(world));
    if (GameObject* h = heli.PlayerHeli.Get()) h->SetTag("Player");

    // One car on each course, to have something to follow.
    for (size_t i = 0; i < std::min<size_t>(3, city.raceData.size()); ++i) {
        const RaceData& course = city.raceData[i];
        const GameObject* spawn = course.AISpawn.Get();
        // The index pairs course and car, so course 2 drives AICars[2]. A course without a spawn
        // or a car is skipped and no later one takes its place, so fewer than three may run.
        if (!spawn || i >= city.AICars.size() || !city.AICars[i]) continue;
        GameObject* car = world.Instantiate(city.AICars[i], spawn->GetTransform().GetPosition(),
                                            spawn->GetTransform().GetRotation());
        if (!car) continue;
        if (GameObject* route = course.WaypointContainer.Get()) route->SetActive(true);
        if (auto* driver = car->GetComponent<AIDriver>()) {
            driver->navigationMode = AINavigationMode::FollowWaypoints;
            driver->SetPath(course.WaypointContainer.Get());
        }
        if (auto* vc = car->GetComponent<VehicleController>()) {
            vc->StartEngine();
            vc->SetCanControl(true);
        }
        car->SetActive(true);
    }
    CheckSceneReferences(world, "HeliCity");
}

}  // namespace sl::content
