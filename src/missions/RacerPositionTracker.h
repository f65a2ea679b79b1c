#pragma once
// Drags a spawn point along behind a moving car: every recordingInterval seconds, while the
// car is driven under control at more than 20 km/h, its pose is recorded and the scene's point
// tagged "CopSpawn" is moved there, so a police car can be landed on the car's recent trail.
// Without such a point it logs one error and never samples.

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class VehicleController;

class RacerPositionTracker : public Component {
public:
    static constexpr float kMinimumSpeed = 20.0f;  // km/h
    static constexpr const char* kSpawnTag = "CopSpawn";

    float recordingInterval = 2.0f;
    Vec3 lastRecordedPosition{0, 0, 0};
    Quat lastRecordedRotation{1, 0, 0, 0};
    ObjectRef spawnPoint;
    Ref<VehicleController> carController;
    bool isRecording = true;

    void StartRecording() { isRecording = true; }
    void StopRecording() { isRecording = false; }
    Vec3 GetLastRecordedPosition() const { return lastRecordedPosition; }

    // Looks up the car and the point once everything in the scene is awake.
    void Start() override;

private:
    Sequence Sample();
};

}  // namespace sl
