#include "garage/CarDressing.h"

#include "platform/vehicles/VehicleController.h"

namespace sl {

namespace {
constexpr const char* kWheels[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
}  // namespace

GetCustomizeData& AddCarDressing(GameObject& car, const CarLook& look, std::shared_ptr<OWCarData> record,
                                 CarDressingOptions options) {
    World& world = car.GetWorld();
    // Every field must be in place before the component first goes live and dresses the car.
    const bool wasActive = car.IsActiveSelf();
    const bool hideForSetup = car.IsLive();
    if (hideForSetup) car.SetActive(false);

    const std::string& key = record ? record->CarName : car.GetName();
    std::shared_ptr<Material> body =
        record && record->Body ? record->Body : std::make_shared<Material>(key + " Body");
    std::shared_ptr<Material> shadowMat =
        record && record->CarShadow ? record->CarShadow : std::make_shared<Material>(key + " Shadow");
    for (const char* part : {"Body", "Cabin"})
        if (GameObject* o = car.FindChild(part))
            if (auto* r = o->GetComponent<MeshRenderer>()) r->material = body;

    Vec3 footprint{2.0f, 0.0f, 4.4f};
    auto* vc = car.GetComponent<VehicleController>();
    if (vc) footprint = Vec3(vc->GetTuning().chassisSize.x + 0.4f, 0.0f, vc->GetTuning().chassisSize.z + 0.4f);
    GameObject& shadowObj = world.CreateObject("Shadow", &car);
    shadowObj.GetTransform().SetLocalPosition(Vec3(0.0f, 0.02f, 0.0f));
    auto& shadow = shadowObj.AddComponent<MeshRenderer>(Shape::Plane, footprint, shadowMat);
    shadow.castShadows = false;

    auto& d = car.AddComponent<GetCustomizeData>();
    d.SetLook(look);
    d.carData = options.isAI ? nullptr : record;
    d.myMat = body;
    d.ShadowMat = shadowMat;
    d.ShadowMesh = &shadow;
    d.StockColor = record ? record->StockColor : Color::White();
    d.isAI = options.isAI;
    d.isOpenWorld = options.isOpenWorld;
    d.CheckPlayerSpeed = options.checkPlayerSpeed;
    d.MyCar = vc;
    d.SmokeMaterial = std::make_shared<Material>(key + " Smoke");

    auto rimMaterial = std::make_shared<Material>("Rim");
    const float radius = vc ? vc->GetTuning().wheelRadius : 0.34f;
    const float width = vc ? vc->GetTuning().wheelWidth : 0.24f;
    const Vec3 rimSize(width + 0.02f, 1.3f * radius, 1.3f * radius);
    for (int w = 0; w < 4; ++w) {
        GameObject* wheel = car.FindChild(kWheels[w]);
        if (!wheel) {
            world.GetLog().WriteOnce("CarDressing.NoWheel." + car.GetName(),
                                     "Car " + car.GetName() + " has no " + kWheels[w] + "; no rims fitted");
            continue;
        }
        for (const std::string& rimName : look.Rims) {
            GameObject& rim = world.CreateObject(rimName, wheel);
            rim.AddComponent<MeshRenderer>(Shape::Cylinder, rimSize, rimMaterial);
            rim.SetActive(false);
            d.Wheel(w).push_back(rim.Ref());
        }
    }

    if (hideForSetup) car.SetActive(wasActive);
    return d;
}

Template DressedCarTemplate(const CarDefinition& definition, const CarLook& look,
                            std::shared_ptr<OWCarData> record, CarDressingOptions options, std::string name) {
    Template base = CarTemplate(definition, std::move(name));
    return [base, look, record, options](World& world) -> GameObject& {
        GameObject& car = base(world);
        AddCarDressing(car, look, record, options);
        return car;
    };
}

}  // namespace sl
