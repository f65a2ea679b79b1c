/*
 * Builds a scene with one beacon object, which adds one to a stored run count as it wakes, counts
 * frames on each update, and logs both counters from an endless sequence begun in Start.
 */
#include "content/BootScene.h"

#include <string>

#include "platform/ReferenceCheck.h"
#include "platform/World.h"

namespace sl::content {

void BootBeacon::Awake() {
    Prefs().SetInt("BootRuns", Prefs().GetInt("BootRuns") + 1);
}

void BootBeacon::Start() { StartSequence(Tick()); }

void BootBeacon::Update() { ++frames_; }

Sequence BootBeacon::Tick() {
    for (;;) {
        co_await WaitSeconds(1.0f);
        // Counted after the wait, so the first line logged reads 1 s.
        ++seconds_;
        GetLog().Write("Boot: " + std::to_string(seconds_) + " s, " + std::to_string(frames_) +
                       " frames");
    }
}

void BuildBootScene(World& world) {
    GameObject& beacon = world.CreateObject("Beacon");
    beacon.AddComponent<BootBeacon>();
    CheckSceneReferences(world, "Boot");
}

}  // namespace sl::content
