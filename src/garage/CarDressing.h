#pragma once
// Fits a car built by CarTemplate with the parts its look is shown on, and the GetCustomizeData
// that puts the look on whenever the car is enabled:
//   - "Body" and "Cabin" draw the body material (a player car: its record's shared Body, so the
//     garage and the world paint the same material; an AI car: a material of its own);
//   - "Shadow", a plane under the car drawing the shadow material (the record's CarShadow);
//   - under each of "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR" one child per rim variant,
//     named after the rim, all hidden until the dressing shows one;
//   - a tyre-smoke material of the car's own ("_EmissionColor"), for its smoke effects;
//   - "VinylHood" and "VinylRoof", the stripes a vinyl shows as (hidden for the stock vinyl);
//   - "GarageSmoke", puffs behind the rear wheels in the smoke colour, shown while the garage
//     previews the smoke ("ShowGarageEffects" / "HideGarageEffects" to the car, GarageSmoke).
// Call it while the car is under construction (in its template or a scene build), so the first
// dressing happens when the car first goes live; on a live car it hides the car for the call.

#include <memory>
#include <string>

#include "garage/GetCustomizeData.h"
#include "garage/OWCarData.h"
#include "platform/World.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl {

struct CarDressingOptions {
    bool isAI = false;
    bool isOpenWorld = true;
    // AI racers: find the player's car by tag so EvaluatePlayer can compare with it.
    bool checkPlayerSpeed = false;
};

// Shows and hides a car's garage smoke preview on the hub's messages.
class GarageSmoke : public Component {
public:
    ObjectRef Puffs;
    void Awake() override;
};

// record may be null for an AI car; a player car without one is logged and left undressed.
GetCustomizeData& AddCarDressing(GameObject& car, const CarLook& look, std::shared_ptr<OWCarData> record,
                                 CarDressingOptions options = {});

// CarTemplate(definition, name) followed by AddCarDressing.
Template DressedCarTemplate(const CarDefinition& definition, const CarLook& look,
                            std::shared_ptr<OWCarData> record, CarDressingOptions options = {},
                            std::string name = {});

}  // namespace sl
