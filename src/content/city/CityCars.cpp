// The cars of the open world: one player car per roster entry, in roster order, dressed from its
// record and parked hidden at GarageSpawn; and one AI racer template per roster car, dressed
// from the shop's lists at random, driven by an AI driver and tagged "EnemyCar" on its root and
// on every part that holds a collider (what the checkpoints test).
#include "content/city/CityBuild.h"
#include "garage/CarDressing.h"
#include "garage/CarRoster.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::content::city_detail {

namespace {

void TagWithColliders(GameObject& obj, const std::string& tag) {
    if (obj.GetComponent<Collider>()) obj.SetTag(tag);
    for (GameObject* child : obj.Children()) TagWithColliders(*child, tag);
}

Template AIRacer(const CarDefinition& def, const CarLook& look, const CityCars& cars) {
    CarDressingOptions options;
    options.isAI = true;
    options.checkPlayerSpeed = cars.aiCheckPlayerSpeed;
    Template base = DressedCarTemplate(def, look, nullptr, options, cars.aiName);
    return [base](World& world) -> GameObject& {
        GameObject& car = base(world);
        if (auto* vc = car.GetComponent<VehicleController>()) vc->SetAIDriven(true);
        car.AddComponent<AIDriver>();
        car.SetTag("EnemyCar");
        TagWithColliders(car, "EnemyCar");
        return car;
    };
}

}  // namespace

void BuildCars(CityBuild& b) {
    CarRoster& roster = GetCarRoster(b.world);
    const GameObject* spawn = b.layout.GarageSpawn.Get();
    const Vec3 at = spawn ? spawn->GetTransform().GetPosition() : Vec3(0);
    const Quat facing = spawn ? spawn->GetTransform().GetRotation() : Identity();
    for (size_t i = 0; i < roster.Count(); ++i) {
        const CarDefinition* def = roster.Definition(static_cast<int>(i));
        const std::shared_ptr<OWCarData>& record = roster.Get(static_cast<int>(i));
        if (!def || !record) continue;
        GameObject* car =
            b.world.Instantiate(DressedCarTemplate(*def, record->Look, record), at, facing);
        if (!car) continue;
        car->SetActive(false);
        b.layout.PlayerCars.push_back(car->GetComponent<VehicleController>());
        b.layout.AICars.push_back(AIRacer(*def, roster.ShopLook(), b.data.cars));
    }
}

}  // namespace sl::content::city_detail
