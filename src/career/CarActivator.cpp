/*
 * Picks one car from the list at Awake, makes it visible, records it and passes it on by message.
 * The indices and career flags come from state shared across the world and are read just this
 * once, so they have to be set before the scene wakes.
 */
#include "career/CarActivator.h"

#include <string>

#include "career/EnemyMeterScript.h"
#include "career/GameManager.h"
#include "career/Starter.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"

namespace sl {

// The result is a valid index only when count is above 0. Index 7 with 5 cars gives 0.
int32_t CheckedCarIndex(World& world, int32_t index, size_t count, const char* what) {
    if (InRange(index, count)) return index;
    world.GetLog().Write(std::string("CarActivator: ") + what + " " + std::to_string(index) +
                         " is outside the event's " + std::to_string(count) + " cars; using 0");
    return 0;
}

void CarActivator::CheckReferences(ReferenceCheck& check) const {
    check.RequireAll(Cars, "Cars");
    // Each role needs just the reference its Awake uses, and a drift event returns before using
    // either.
    if (!isDrift) check.Require(isAI ? static_cast<bool>(EnemyMeter) : static_cast<bool>(myStarter),
                                isAI ? "EnemyMeter" : "myStarter");
}

void CarActivator::Awake() {
    World& world = GetWorld();
    CarActivatorIndices& indices = GetCarIndices(world);
    if (!isAI) {
        const int32_t i = CheckedCarIndex(world, indices.PlayerIndex, Cars.size(), "PlayerIndex");
        GameObject* car = At(Cars, i);
        Show(car, true);
        PlayerActivatedCar = car;
        if (isDrift) return;  // the drift start is its own
        if (Starter* s = myStarter.Get()) s->AutoStart();
        if (GameObject* line = FinishLine.Get()) world.SendMessage(line, "SetPlayer", ObjectRef(car));
        return;
    }
    const GameManager& gm = GetGameManager(world);
    // Outside the career no opponent is shown, and EnemyActivatedCar keeps the value it had.
    if (!gm.FromCareer()) return;
    const int32_t i = CheckedCarIndex(world, indices.EnemyIndex, Cars.size(), "EnemyIndex");
    GameObject* car = At(Cars, i);
    if (gm.isCop && Cops) {
        Show(Cops, true);
        EnemyActivatedCar = Cops;
    } else {
        Show(car, true);
        EnemyActivatedCar = car;
    }
    if (isDrift) return;
    // The meter follows Cars[EnemyIndex], also when the police car races.
    if (GameObject* meter = EnemyMeter ? &EnemyMeter->GetGameObject() : nullptr)
        world.SendMessage(meter, "AssignEnemy", ObjectRef(car));
}

}  // namespace sl
