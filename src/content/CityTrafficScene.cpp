/*
 * Builds the city, adds a camera, and spreads thirteen cars over the available courses. Each
 * placed car gets a CourseLooper on the shared "Traffic" object, which puts the car at its start,
 * gives it a driver and the route, and repeats this whenever the driver arrives. The first car is
 * also registered as the player's.
 */
#include "content/CityTrafficScene.h"

#include <algorithm>

#include "content/city/CityBuilder.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::content {

namespace {

// Drives its car round and round one course: the courses are open routes, so at the end of
// one the car is set back on the start line.
class CourseLooper : public Component {
public:
    CourseLooper(Ref<VehicleController> car, Vec3 at, Quat facing, ObjectRef route)
        : car_(car), at_(at), facing_(facing), route_(route) {}

    // The first placement and every later lap share Restart, so a car always begins from the same
    // state.
    void Start() override { Restart(); }
    void Update() override {
        AIDriver* d = driver_.Get();
        if (d && d->Arrived()) Restart();
    }

private:
    void Restart() {
        VehicleController* car = car_.Get();
        if (!car) return;
        // at_ is the waypoint this car was dealt, which may lie well along the course, so cars
        // keep their spacing after a restart.
        VehicleSceneManager::Transport(*car, at_, facing_);
        if (!driver_) {
            // Reuses a driver already on the car. The first car has one, added with its own
            // argument, and a second would compete for the controls.
            AIDriver* d = car->GetGameObject().GetComponent<AIDriver>();
            driver_ = d ? d : &car->GetGameObject().AddComponent<AIDriver>();
        }
        driver_->SetPath(route_.Get());
        car->StartEngine();
        car->SetCanControl(true);
    }

    Ref<VehicleController> car_;
    Vec3 at_;
    Quat facing_;
    ObjectRef route_;
    Ref<AIDriver> driver_;
};

}  // namespace

void BuildCityTrafficScene(World& world) {
    CityLayout city = BuildCity(world);
    // The course check also protects the division and remainder by courses below.
    if (city.PlayerCars.size() < 13 || city.raceData.empty()) {
        world.GetLog().Write("CityTraffic: the city has too few cars or no courses");
        return;
    }
    GameObject& camObj = world.CreateObject("Cam");
    camObj.AddComponent<Camera>();
    camObj.AddComponent<CarCamera>();

    GameObject& director = world.CreateObject("Traffic");
    const size_t courses = city.raceData.size();
    // Rounds up: 13 cars on 3 courses give 5 slots.
    const size_t perCourse = (13 + courses - 1) / courses;
    for (size_t i = 0; i < 13; ++i) {
        VehicleController& car = *city.PlayerCars[i];
        const RaceData& course = city.raceData[i % courses];
        GameObject* routeObj = course.WaypointContainer.Get();
        auto* route = routeObj ? routeObj->GetComponent<TrackWaypoints>() : nullptr;
        if (!route) continue;
        const std::vector<Vec3> points = route->Points();
        if (points.size() < 2) continue;
        // Cars of one course start spread along it, each on a waypoint facing the next.
        const size_t slot = i / courses;
        // With 101 points and 5 slots, cars start at points 0, 20, 40, 60 and 80. Staying at or
        // below size minus 2 keeps k + 1 valid.
        const size_t k = std::min(points.size() - 2, slot * (points.size() - 1) / perCourse);
        const Quat facing = LookRotation(points[k + 1] - points[k]);
        routeObj->SetActive(true);
        car.GetGameObject().SetActive(true);
        if (i == 0) {
            VehicleSceneManager::RegisterPlayerVehicle(world, car);
            car.GetGameObject().AddComponent<AIDriver>(true);
        }
        director.AddComponent<CourseLooper>(Ref<VehicleController>(&car), points[k], facing,
                                            course.WaypointContainer);
    }
    CheckSceneReferences(world, "CityTraffic");
}

}  // namespace sl::content
