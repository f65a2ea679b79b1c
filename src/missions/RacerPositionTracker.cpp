/*
 * Start resolves the car and the spawn point, then launches Sample, a sequence that writes each
 * accepted pose both to the fields and to the point.
 */
#include "missions/RacerPositionTracker.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

void RacerPositionTracker::Start() {
    carController = GetComponent<VehicleController>();
    spawnPoint = GetWorld().FindWithTag(kSpawnTag);
    if (!spawnPoint) {
        GetLog().Write("PlayerCopSpawnPoint with tag 'CopSpawn' not found in the scene.");
        return;
    }
    StartSequence(Sample());
}

Sequence RacerPositionTracker::Sample() {
    for (;;) {
        // The wait comes first in the loop, so a skipped sample still yields instead of spinning.
        co_await WaitSeconds(recordingInterval);
        const VehicleController* car = carController.Get();
        // At exactly 20 km/h nothing is recorded; the previous pose stands.
        if (!isRecording || !car || !car->CanControl() || car->GetSpeed() <= kMinimumSpeed) continue;
        const Transform& t = GetTransform();
        lastRecordedPosition = t.GetPosition();
        lastRecordedRotation = t.GetRotation();
        if (GameObject* point = spawnPoint.Get())
            point->GetTransform().SetPositionAndRotation(lastRecordedPosition, lastRecordedRotation);
    }
}

}  // namespace sl
