#pragma once
// Dresses a drivable car when it is enabled. A player car takes its look from its record and
// hands the record's performance values to its vehicle controller; an AI racer draws a random
// look from the world's generator. LoadDeliveryData puts on the fixed delivery look.
//
// Look, per step: paint -> body "_Color", vinyl -> body "_Decal", neon -> the shadow
// material's "_MainTex" and the shadow renderer's tint (BlackColor without neon, WhiteColor
// with), rims -> show one variant per wheel and hide the rest (open-world cars only), smoke ->
// smoke material "_EmissionColor". Cars outside the open world get paint, vinyl and smoke only.
//
// An index outside its list (a damaged profile, a list shorter than the shop's) never reaches
// the list: the record's authored index is used instead (0 when that is out of range too) and
// one line is logged. An empty list leaves its property alone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class OWCarData;
class VehicleController;
struct CarLook;

class GetCustomizeData : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::shared_ptr<OWCarData> carData;  // player cars only
    std::shared_ptr<Material> myMat;     // body
    std::vector<std::string> myVinyls;
    std::string BaseVinyl;
    std::vector<Color> myColors;
    Color WhiteColor = Color::White();
    Color BlackColor = Color::Black();
    std::shared_ptr<Material> ShadowMat;
    std::string StockShadow;
    std::vector<std::string> NeonLite;
    Ref<MeshRenderer> ShadowMesh;
    Color StockColor = Color::White();
    bool isAI = false;
    bool isOpenWorld = true;
    // Rim variants of the four wheels, same length and order on all four.
    std::vector<ObjectRef> FL, FR, RL, RR;
    std::vector<Color> SmokeColor;
    std::shared_ptr<Material> SmokeMaterial;
    // What shows the vinyl and the neon on the car (CarDressing.h): the stripes drawn with
    // DecalMat in the vinyl's colour (hidden for the stock vinyl 0), and the glow colour of the
    // shadow for each neon.
    std::shared_ptr<Material> DecalMat;
    std::vector<ObjectRef> DecalParts;
    std::vector<Color> VinylColors, NeonColors;
    Ref<VehicleController> MyCar;
    Ref<VehicleController> Player;
    bool CheckPlayerSpeed = false;
    int DeliveryColor = 0, DeliveryVinyl = 0, DeliveryNeon = 0, DeliveryRims = 0, DeliverySmoke = 0;

    // ---- State -----------------------------------------------------------------------------
    int SelectedColor = 0, SelectedVinyl = 0, SelectedNeon = 0, SelectedWheel = 0, SelectedSmoke = 0;
    int32_t MaxEngineTorque = 0;
    int32_t MaxSpeed = 0;
    float NosUpgradeTime = 0.0f;
    float NosSpeed = 1.0f;
    float TractionValue = 0.0f;

    // Copies a look's lists, tints and delivery indices into the fields above.
    void SetLook(const CarLook& look);

    // The record's five performance values into this component and into MyCar.
    void ApplyValueToCarController();
    void LoadDeliveryData();
    // Catch-up for an AI racer: torque to the player's + 50 when the player's is lower, top
    // speed to the player's + 100 when the player's is lower.
    void EvaluatePlayer();

    // One wheel's rim variants by wheel index: 0 FL, 1 FR, 2 RL, 3 RR.
    std::vector<ObjectRef>& Wheel(int i);

    void OnEnable() override;

    // One piece of the look from this car's lists (the garage's previews go through these).
    void ApplyPaint(int index);
    void ApplyVinyl(int index);
    void ApplyNeon(int index);
    void ApplyRims(int index);
    void ApplySmoke(int index);

private:
    void DressPlayer();
    void DressAI();
    // index when it is inside a list of count items, else the fallback (0 if that is out too),
    // with a log line; -1 for an empty list.
    int Checked(int index, size_t count, int fallback, const char* what);
    int AuthoredIndex(int kind) const;
};

}  // namespace sl
