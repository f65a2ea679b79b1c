#pragma once
// Shows the event's cars by the career's car indices. The player's activator shows
// Cars[PlayerIndex], starts the drag start sequence and tells the finish line the player's car;
// the opponent's (isAI) shows Cars[EnemyIndex] (or the police car when the career's isCop is on)
// for events started from the career screens, and hands the opponent to its rev meter.
// An index outside the car list falls back to 0, with one log line.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class EnemyMeterScript;
class Starter;

class CarActivator : public Component {
public:
    std::vector<ObjectRef> Cars;
    ObjectRef Cops;
    bool isAI = false;
    bool isDrift = false;
    ObjectRef PlayerActivatedCar;
    ObjectRef EnemyActivatedCar;
    Ref<Starter> myStarter;
    Ref<EnemyMeterScript> EnemyMeter;
    ObjectRef FinishLine;

    void Awake() override;
    void CheckReferences(ReferenceCheck& check) const override;
};

// An index into a list of `count`, or 0 (with one log line naming what) when outside it.
int32_t CheckedCarIndex(World& world, int32_t index, size_t count, const char* what);

}  // namespace sl
