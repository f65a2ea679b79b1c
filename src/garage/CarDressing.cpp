/*
 * Hangs the parts that show a car's look on the car as child objects: shadow slab, rims on each
 * wheel, vinyl stripes and smoke puffs. AddCarDressing creates them along with their materials and
 * records them in a GetCustomizeData on the same car, which is where the dressing later finds
 * them. A live car is switched off while this happens and back on at the end. DressedCarTemplate
 * runs the same step after the plain car template, and GarageSmoke toggles the puffs by message.
 */
#include "garage/CarDressing.h"

#include <algorithm>

#include "platform/vehicles/VehicleController.h"

namespace sl {

namespace {
// The position in this list is also the wheel number passed to GetCustomizeData::Wheel.
constexpr const char* kWheels[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
const Color kPlainRim{0.75f, 0.76f, 0.8f, 1.0f};
}  // namespace

void GarageSmoke::Awake() {
    // The reference is resolved on each message, and a null result makes the message do nothing.
    OnMessage("ShowGarageEffects", [this](const MessageArg&) {
        if (GameObject* p = Puffs.Get()) p->SetActive(true);
    });
    OnMessage("HideGarageEffects", [this](const MessageArg&) {
        if (GameObject* p = Puffs.Get()) p->SetActive(false);
    });
}

GetCustomizeData& AddCarDressing(GameObject& car, const CarLook& look, std::shared_ptr<OWCarData> record,
                                 CarDressingOptions options) {
    World& world = car.GetWorld();
    // Every field must be in place before the component first goes live and dresses the car.
    const bool wasActive = car.IsActiveSelf();
    // A car still under construction is not live, so its active flag can stay as it is.
    const bool hideForSetup = car.IsLive();
    if (hideForSetup) car.SetActive(false);

    const std::string& key = record ? record->CarName : car.GetName();
    // A record's material is shared, so a colour set on it shows on everything that draws with it;
    // without one the car gets a new material.
    std::shared_ptr<Material> body =
        record && record->Body ? record->Body : std::make_shared<Material>(key + " Body");
    std::shared_ptr<Material> shadowMat =
        record && record->CarShadow ? record->CarShadow : std::make_shared<Material>(key + " Shadow");
    for (const char* part : {"Body", "Cabin"})
        if (GameObject* o = car.FindChild(part))
            if (auto* r = o->GetComponent<MeshRenderer>()) r->material = body;

    Vec3 footprint{2.0f, 0.01f, 4.4f};
    auto* vc = car.GetComponent<VehicleController>();
    // The slab reaches past the body by 0.4 on each side and 0.3 at each end: a chassis 1.8 wide
    // and 4.0 long gives 2.6 by 4.6. Cars without a VehicleController keep the fixed size above.
    if (vc) footprint = Vec3(vc->GetTuning().chassisSize.x + 0.8f, 0.01f, vc->GetTuning().chassisSize.z + 0.6f);
    GameObject& shadowObj = world.CreateObject("Shadow", &car);
    // Clear of the garage turntable, still well under the body.
    shadowObj.GetTransform().SetLocalPosition(Vec3(0.0f, 0.15f, 0.0f));
    auto& shadow = shadowObj.AddComponent<MeshRenderer>(Shape::Box, footprint, shadowMat);  // a slab: lit from above
    shadow.castShadows = false;

    auto& d = car.AddComponent<GetCustomizeData>();
    d.SetLook(look);
    // An AI car gets no record here even if one was passed in, though its materials and stock
    // colour still come from that record.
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

    // Each rim set in its own colour, a disc standing proud of the tyre's sides.
    std::vector<std::shared_ptr<Material>> rimMaterials;
    for (size_t i = 0; i < look.Rims.size(); ++i) {
        auto m = std::make_shared<Material>("Rim " + look.Rims[i]);
        // Rim colours are matched to rims by position, and a rim beyond the end of the colour list
        // gets the plain grey. The materials are made once, outside the wheel loop, so the four
        // wheels share them.
        m->SetColor("_Color", i < look.RimColors.size() ? look.RimColors[i] : kPlainRim);
        rimMaterials.push_back(std::move(m));
    }
    const float radius = vc ? vc->GetTuning().wheelRadius : 0.34f;
    const float width = vc ? vc->GetTuning().wheelWidth : 0.24f;
    // With the fallback sizes this is 0.28 wide and 0.425 across, so the disc sticks out 0.02 on
    // either side of a 0.24 tyre of radius 0.34.
    const Vec3 rimSize(width + 0.04f, 1.25f * radius, 1.25f * radius);
    for (int w = 0; w < 4; ++w) {
        GameObject* wheel = car.FindChild(kWheels[w]);
        if (!wheel) {
            // The key names the car but not the wheel, so a car lacking several wheels is reported
            // for the first one.
            world.GetLog().WriteOnce("CarDressing.NoWheel." + car.GetName(),
                                     "Car " + car.GetName() + " has no " + kWheels[w] + "; no rims fitted");
            continue;
        }
        for (size_t i = 0; i < look.Rims.size(); ++i) {
            GameObject& rim = world.CreateObject(look.Rims[i], wheel);
            auto& rimMesh = rim.AddComponent<MeshRenderer>(Shape::Wheel, rimSize, rimMaterials[i]);
            // Each rim choice has its model, a unit wheel like the tyre's.
            rimMesh.model = look.Rims[i];
            rimMesh.node = "Rim";
            rimMesh.modelScale = rimSize;
            rim.SetActive(false);
            // Pushed in the order of look.Rims, so a rim's index picks the same rim on each wheel
            // that was found.
            d.Wheel(w).push_back(rim.Ref());
        }
    }

    // The vinyl's stripes, over the bonnet and along the roof.
    if (vc) {
        const VehicleTuning& t = vc->GetTuning();
        d.DecalMat = std::make_shared<Material>(key + " Vinyl");
        // The stripe is 0.02 thick and centred 0.012 above the panel, which leaves its underside
        // 0.002 clear of the surface.
        const float bodyTop = t.chassisCenter.y + t.chassisSize.y * 0.5f + 0.012f;
        const float roofTop = t.cabinCenter.y + t.cabinSize.y * 0.5f + 0.012f;
        const float hoodFront = t.chassisCenter.z + t.chassisSize.z * 0.5f;
        const float cabinFront = t.cabinCenter.z + t.cabinSize.z * 0.5f;
        // A bonnet ending at 2.1 and a cabin front at 0.8 give a length of 1.3, centred at 1.45.
        // The minimum keeps the box from vanishing or turning negative when the cabin reaches the
        // nose.
        const float hoodLength = std::max(hoodFront - cabinFront, 0.2f);
        struct Stripe {
            const char* name;
            Vec3 at, size;
        };
        const Stripe stripes[] = {
            {"VinylHood", {0, bodyTop, cabinFront + hoodLength * 0.5f}, {t.chassisSize.x * 0.32f, 0.02f, hoodLength * 0.96f}},
            {"VinylRoof", {0, roofTop, t.cabinCenter.z}, {t.cabinSize.x * 0.36f, 0.02f, t.cabinSize.z * 0.96f}},
        };
        for (const Stripe& st : stripes) {
            GameObject& o = world.CreateObject(st.name, &car);
            o.GetTransform().SetLocalPosition(st.at);
            auto& stripe = o.AddComponent<MeshRenderer>(Shape::Box, st.size, d.DecalMat);
            stripe.castShadows = false;
            // A body drawn from its model wears the vinyl's picture itself (the body
            // material's "_Decal"); the stripes keep the vinyl's on and off for the game and
            // draw only over a plain body.
            if (GameObject* bodyObj = car.FindChild("Body"))
                if (auto* bodyMesh = bodyObj->GetComponent<MeshRenderer>(); bodyMesh && !bodyMesh->model.empty())
                    stripe.SetEnabled(false);
            o.SetActive(false);
            d.DecalParts.push_back(o.Ref());
        }

        // The garage smoke preview: three puffs behind the rear wheels.
        GameObject& puffs = world.CreateObject("GarageSmoke", &car);
        // Forward is +z, so subtracting moves back: rear wheels at -1.3 put two puffs at -1.8 and
        // the larger one at -2.7.
        const float rear = t.wheelBaseRear - 0.5f;
        const Vec3 puffAt[] = {{-t.trackHalfWidth, 0.35f, rear}, {t.trackHalfWidth, 0.35f, rear}, {0, 0.6f, rear - 0.9f}};
        const float puffSize[] = {0.8f, 0.8f, 1.2f};
        for (int i = 0; i < 3; ++i) {
            GameObject& puff = world.CreateObject("Puff", &puffs);
            puff.GetTransform().SetLocalPosition(puffAt[i]);
            puff.AddComponent<MeshRenderer>(Shape::Sphere, Vec3(puffSize[i]), d.SmokeMaterial).castShadows = false;
        }
        // Only the group is hidden; the puffs keep their own active flags, so switching the group
        // shows all three.
        puffs.SetActive(false);
        car.AddComponent<GarageSmoke>().Puffs = &puffs;
    }

    // For a car that was live, this is the point where the finished component first goes live.
    if (hideForSetup) car.SetActive(wasActive);
    return d;
}

Template DressedCarTemplate(const CarDefinition& definition, const CarLook& look,
                            std::shared_ptr<OWCarData> record, CarDressingOptions options, std::string name) {
    Template base = CarTemplate(definition, std::move(name));
    // The captures are copies, so the template can outlive its arguments, but the record is a
    // shared pointer: cars built from one template share its materials. The base has to run first
    // because the dressing looks up the body and wheels by name.
    return [base, look, record, options](World& world) -> GameObject& {
        GameObject& car = base(world);
        AddCarDressing(car, look, record, options);
        return car;
    };
}

}  // namespace sl
