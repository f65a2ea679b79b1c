/*
 * Puts a car's paint, vinyl, neon, rims and smoke on its materials and wheel objects, and hands
 * its tuning values to the vehicle controller. SetLook stores the lists that the indices point
 * into, apart from the rim objects, so it has to come before dressing. On enabling, a player's car
 * is dressed from its record and an AI car from random draws; a delivery look has its own entry.
 * These paths meet in the Apply methods, which pass their index through Checked before using it.
 */
#include "garage/GetCustomizeData.h"

#include <string>

#include "garage/CarUpgrades.h"
#include "garage/OWCarData.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
using keys::Cosmetic;
// The colour property of several materials, not just the body's: the stripes, the shadow and the
// smoke are coloured through it too.
constexpr char kPaint[] = "_Color";
constexpr char kDecal[] = "_Decal";
constexpr char kShadowTexture[] = "_MainTex";
constexpr char kSmoke[] = "_EmissionColor";
}  // namespace

// Only stores the lists and the delivery choice; the car looks the same until an Apply method
// runs.
void GetCustomizeData::SetLook(const CarLook& look) {
    myColors = look.Colors;
    myVinyls = look.Vinyls;
    BaseVinyl = look.BaseVinyl;
    NeonLite = look.Neons;
    StockShadow = look.StockShadow();
    SmokeColor = look.SmokeColors;
    VinylColors = look.VinylColors;
    NeonColors = look.NeonColors;
    WhiteColor = look.WhiteColor;
    BlackColor = look.BlackColor;
    DeliveryColor = look.DeliveryColor;
    DeliveryVinyl = look.DeliveryVinyl;
    DeliveryNeon = look.DeliveryNeon;
    DeliveryRims = look.DeliveryRims;
    DeliverySmoke = look.DeliverySmoke;
}

// Returns the car's own list by reference. Numbers outside 0 to 2 all give RR, so loops over the
// wheels must run from 0 to 3.
std::vector<ObjectRef>& GetCustomizeData::Wheel(int i) {
    switch (i) {
        case 0: return FL;
        case 1: return FR;
        case 2: return RL;
        default: return RR;
    }
}

// Runs again at each enabling: a player's car then rereads its record, and an AI car draws a new
// look.
void GetCustomizeData::OnEnable() {
    if (isAI) {
        DressAI();
    } else {
        DressPlayer();
    }
}

// ---- Player ---------------------------------------------------------------------------------

void GetCustomizeData::DressPlayer() {
    if (!carData) {
        GetLog().WriteOnce("GetCustomizeData.NoRecord." + GetGameObject().GetName(),
                           "GetCustomizeData: player car " + GetGameObject().GetName() +
                               " has no car record; left undressed");
        return;
    }
    // Loaded before anything is copied, so the indices below and the tuning in
    // ApplyValueToCarController come from the same state of the record.
    carData->LoadCarData(GetWorld());
    SelectedVinyl = carData->vinylIndex;
    SelectedNeon = carData->NeonIndex;
    SelectedColor = carData->ColorIndex;
    SelectedWheel = carData->RimIndex;
    SelectedSmoke = carData->SmokeIndex;

    ApplyValueToCarController();
    ApplyPaint(SelectedColor);
    ApplyVinyl(SelectedVinyl);
    // Elsewhere the player's car keeps the shadow and wheels it already has, although the selected
    // indices are set.
    if (isOpenWorld) {
        ApplyNeon(SelectedNeon);
        ApplyRims(SelectedWheel);
    }
    ApplySmoke(SelectedSmoke);
}

// With a record its five values replace the fields first; without one the values already in the
// fields are sent. The fields are updated even when there is no controller to receive them.
void GetCustomizeData::ApplyValueToCarController() {
    if (carData) {
        MaxEngineTorque = carData->MaxEngineTorque;
        MaxSpeed = carData->MaxSpeed;
        NosUpgradeTime = carData->NosUpgradeTime;
        NosSpeed = carData->NosSpeed;
        TractionValue = carData->TractionValue;
    }
    VehicleController* car = MyCar.Get();
    if (!car) return;
    // Through the upgrades' floors, so a damaged record never makes the nitro refill at once.
    OWCarData values;
    // A temporary record that only carries the five values into TunedVehicle; it is never saved,
    // and the car's own record stays unchanged.
    values.MaxEngineTorque = MaxEngineTorque;
    values.MaxSpeed = MaxSpeed;
    values.NosUpgradeTime = NosUpgradeTime;
    values.NosSpeed = NosSpeed;
    values.TractionValue = TractionValue;
    const TunedValues t = TunedVehicle(values);
    car->SetMaxEngineTorque(t.maxEngineTorque);
    car->SetMaxSpeed(t.maxSpeed);
    car->SetNitroRefillDivisor(t.nitroRefillDivisor);
    car->SetNitroRefillDelay(t.nitroRefillDelay);
    car->SetTractionStrength(t.traction);
}

// ---- AI -------------------------------------------------------------------------------------

void GetCustomizeData::DressAI() {
    // Searched only while Player is empty. The tagged object may sit below the one that holds the
    // controller, hence the second search through its parents.
    if (CheckPlayerSpeed && !Player) {
        if (GameObject* p = GetWorld().FindWithTag("Player")) {
            VehicleController* vc = p->GetComponent<VehicleController>();
            Player = vc ? vc : p->GetComponentInParent<VehicleController>();
        }
    }
    // The draws happen in a fixed order so a seeded run always dresses the same.
    Random& rnd = GetRandom();
    auto draw = [&rnd](size_t count) { return rnd.Range(0, static_cast<int>(count)); };
    SelectedColor = draw(myColors.size());
    ApplyPaint(SelectedColor);
    SelectedVinyl = draw(myVinyls.size());
    ApplyVinyl(SelectedVinyl);
    SelectedNeon = draw(NeonLite.size());
    ApplyNeon(SelectedNeon);
    // The rim draw exists only in the open world, so the smoke is the fifth draw there and the
    // fourth elsewhere: one seed can give different smoke in the two modes.
    if (isOpenWorld) {
        SelectedWheel = draw(FL.size());
        ApplyRims(SelectedWheel);
    }
    SelectedSmoke = draw(SmokeColor.size());
    ApplySmoke(SelectedSmoke);
}

// Ties an AI car that is ahead of the player to the player's values; one that is level or behind
// is left alone. A player's torque of 400.7 against 600 is cut to 400 and gives 450; a top speed
// of 300 against 450 gives 400. Does nothing until DressAI has found the player.
void GetCustomizeData::EvaluatePlayer() {
    VehicleController* player = Player.Get();
    VehicleController* car = MyCar.Get();
    if (!player || !car) return;
    if (player->GetMaxEngineTorque() < car->GetMaxEngineTorque()) {
        MaxEngineTorque = static_cast<int32_t>(player->GetMaxEngineTorque()) + 50;
        car->SetMaxEngineTorque(static_cast<float>(MaxEngineTorque));
    }
    if (player->GetMaxSpeed() < car->GetMaxSpeed()) {
        MaxSpeed = static_cast<int32_t>(player->GetMaxSpeed()) + 100;
        car->SetMaxSpeed(static_cast<float>(MaxSpeed));
    }
}

// ---- Delivery -------------------------------------------------------------------------------

void GetCustomizeData::LoadDeliveryData() {
    // Unlike the other two ways of dressing, this puts the rims on in any mode and leaves the
    // selected indices and the tuning alone.
    ApplyPaint(DeliveryColor);
    ApplyVinyl(DeliveryVinyl);
    ApplyNeon(DeliveryNeon);
    ApplyRims(DeliveryRims);
    ApplySmoke(DeliverySmoke);
}

// ---- Pieces of the look ---------------------------------------------------------------------

int GetCustomizeData::AuthoredIndex(int kind) const {
    // The fallback for Checked: the record's authored item, or item 0 for a car without a record.
    return carData ? carData->AuthoredIndex(kind) : 0;
}

// Returns an index that fits the list, or -1 for an empty list, which callers must test before
// indexing. With 5 items, index 9 and fallback 2 the answer is 2; with fallback 7 it is 0. The log
// key holds the car, the piece and the index, so a different bad index gets its own line.
int GetCustomizeData::Checked(int index, size_t count, int fallback, const char* what) {
    if (count == 0) return -1;
    if (index >= 0 && static_cast<size_t>(index) < count) return index;
    const int use = fallback >= 0 && static_cast<size_t>(fallback) < count ? fallback : 0;
    GetLog().WriteOnce("GetCustomizeData." + GetGameObject().GetName() + "." + what + "." +
                           std::to_string(index),
                       "GetCustomizeData: " + GetGameObject().GetName() + " has no " + what + " " +
                           std::to_string(index) + " (" + std::to_string(count) + " items); using " +
                           std::to_string(use));
    return use;
}

void GetCustomizeData::ApplyPaint(int index) {
    const int i = Checked(index, myColors.size(), AuthoredIndex(int(Cosmetic::Color)), "paint");
    if (i < 0 || !myMat) return;
    myMat->SetColor(kPaint, myColors[size_t(i)]);
}

void GetCustomizeData::ApplyVinyl(int index) {
    const int i = Checked(index, myVinyls.size(), AuthoredIndex(int(Cosmetic::Vinyl)), "vinyl");
    if (i < 0 || !myMat) return;
    myMat->SetTexture(kDecal, myVinyls[size_t(i)]);
    // The stock vinyl is the bare body; the others show as stripes in their colour.
    const bool stripes = i > 0;
    // VinylColors may be shorter than the vinyl list: vinyl 4 with three colours is drawn white.
    if (stripes && DecalMat) DecalMat->SetColor(kPaint, size_t(i) < VinylColors.size() ? VinylColors[size_t(i)] : Color::White());
    // The body's model draws the vinyl's picture in this colour.
    if (stripes) myMat->SetColor("_DecalColor", size_t(i) < VinylColors.size() ? VinylColors[size_t(i)] : Color::White());
    // Set on every call, so going back to vinyl 0 hides the stripe parts that an earlier vinyl
    // showed.
    for (ObjectRef& part : DecalParts)
        if (GameObject* o = part.Get()) o->SetActive(stripes);
}

// Picture and glow colour go to the material, the tint to the mesh renderer; if one of the two is
// absent, the other is still set.
void GetCustomizeData::ApplyNeon(int index) {
    const int i = Checked(index, NeonLite.size(), AuthoredIndex(int(Cosmetic::Neon)), "neon");
    if (i < 0) return;
    if (ShadowMat) {
        ShadowMat->SetTexture(kShadowTexture, NeonLite[size_t(i)]);
        // The glow's colour under the tint (the plain shadow's dark tint keeps it dark).
        ShadowMat->SetColor(kPaint, i > 0 && size_t(i) < NeonColors.size() ? NeonColors[size_t(i)] : Color::White());
    }
    // Neon 0 is the plain shadow: it takes the dark tint, never the neon glow.
    if (MeshRenderer* shadow = ShadowMesh.Get()) shadow->tint = i == 0 ? BlackColor : WhiteColor;
}

void GetCustomizeData::ApplyRims(int index) {
    const int i = Checked(index, FL.size(), AuthoredIndex(int(Cosmetic::Rim)), "rim");
    if (i < 0) return;
    // The rim worn before is not remembered, so every variant on all four wheels is turned off
    // before one is turned on.
    for (int w = 0; w < 4; ++w)
        for (auto& rim : Wheel(w))
            if (rim) rim->SetActive(false);
    // The index was checked against FL only; a wheel with a shorter list is left with no rim
    // showing.
    for (int w = 0; w < 4; ++w) {
        auto& rims = Wheel(w);
        if (static_cast<size_t>(i) < rims.size() && rims[size_t(i)]) rims[size_t(i)]->SetActive(true);
    }
}

void GetCustomizeData::ApplySmoke(int index) {
    const int i = Checked(index, SmokeColor.size(), AuthoredIndex(int(Cosmetic::Smoke)), "smoke");
    if (i < 0 || !SmokeMaterial) return;
    SmokeMaterial->SetColor(kSmoke, SmokeColor[size_t(i)]);
    // The puffs of the garage preview draw with it, see-through.
    Color puff = SmokeColor[size_t(i)];
    // Changes a local copy, so the colour in the list and the emission set above keep their own
    // alpha.
    puff.a = 0.6f;
    SmokeMaterial->SetColor(kPaint, puff);
}

}  // namespace sl
