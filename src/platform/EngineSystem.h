#pragma once
// An engine service that takes part in the frame: physics, input, audio. The world calls its
// hooks at fixed points of the frame, in the order the systems were added.

namespace sl {

class World;
class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 1: sample input.
    virtual void BeginFrame(World&) {}
    // Inside each physics step, after the per-step callbacks: step the simulation and report
    // contacts.
    virtual void FixedStep(World&, float dt) { (void)dt; }
    // After the per-frame callbacks and sequences, before late callbacks.
    virtual void AfterUpdate(World&) {}
    // Frame step 6, after destroyed objects were freed.
    virtual void EndFrame(World&) {}
    // An object is being destroyed (its components are still there).
    virtual void OnObjectDestroyed(World&, GameObject&) {}
    // An object became live or stopped being live.
    virtual void OnLiveChanged(World&, GameObject&, bool live) { (void)live; }
    // An object's layer changed.
    virtual void OnLayerChanged(World&, GameObject&) {}
    // The active scene's objects are about to be removed for a scene load.
    virtual void OnSceneUnloading(World&) {}
};

}  // namespace sl
