#pragma once
// The physics of one world: a Bullet dynamics world stepped once per fixed tick, the layer
// collision matrix, trigger and collision reports, and queries.
//
// Each fixed step (World frame step 2, after every FixedUpdate):
//   1. structure is brought up to date: bodies and colliders that became live or hidden, were
//      enabled or disabled, changed layer, shape, trigger flag or parent; transforms that game
//      code set since the last step move their bodies (a teleport keeps the velocity)
//   2. pre-step hooks run (vehicles apply their inputs), in object serial order
//   3. one Bullet step of exactly fixedDeltaTime
//   4. every dynamic body writes its pose back to its object's transform
//   5. trigger reports, then collision reports, in a fixed order (see below)
//
// Triggers: one OnTriggerEnter / Stay / Exit per (trigger object, other) pair, where other is
// the other collider's rigid body (or the collider itself when it has no body), however many
// child colliders overlap. Both sides hear it: the trigger's object (and the body it is attached
// to, if any) gets other's object; other's object gets the trigger's object. Stay repeats every
// step while the pair overlaps. Trigger-trigger pairs and static-static pairs report nothing.
// A trigger shown with a body already inside reports an enter after the next step. A hidden or
// disabled trigger reports nothing and forgets its pairs at once. A body hidden while inside
// gives the trigger an exit after the next step. A destroyed object is never reported again: its
// pairs are dropped without an exit.
// Collisions: OnCollisionEnter / Stay / Exit on both objects (the rigid body's object, or the
// collider's object when it has no body) with the other object, the contact count of the step
// and the relative speed at the contacts before the step. Hidden objects give the other side an
// exit; destroyed ones are dropped silently, as for triggers.
// Order: trigger pairs sorted by (trigger serial, other serial), then collision pairs by (lower
// serial, higher serial); within a pair the lower serial hears first.
//
// Layers: each collider uses its object's layer (0..31). A body's solid shape collides using the
// layer of the body's object; the layers of child collider objects count for queries only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace sl {

class World;
class GameObject;
class RigidBody;
class Collider;

namespace physics_detail {
struct WorldState;
}

class Physics : public EngineSystem {
public:
    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // ---- Settings ----------------------------------------------------------------------
    void SetGravity(const Vec3& g);
    Vec3 GetGravity() const;
    // Internal Bullet steps per fixed tick (1 by default). Each is fixedDeltaTime / n long, so
    // the run stays deterministic; more steps cost more and help stiff setups.
    void SetSubsteps(int n);
    int GetSubsteps() const { return substeps_; }

    // Whether layers a and b collide (symmetric). All pairs collide by default.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    // The layers that layer collides with.
    LayerMask GetLayerCollisionMask(int layer) const;

    // Layer names for content and tools; -1 for an unknown name.
    void SetLayerName(int layer, std::string name);
    int LayerFromName(std::string_view name) const;
    const std::string& LayerName(int layer) const;

    // ---- Queries -----------------------------------------------------------------------
    // Colliders of live objects that overlap the sphere, whose object's layer is in layerMask,
    // sorted by object serial (then by component order on the object). Triggers only when
    // includeTriggers.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         LayerMask layerMask = kAllLayers,
                                         bool includeTriggers = false);
    // The nearest hit along the ray within maxDistance (dir need not be unit length).
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask layerMask = kAllLayers,
                                      bool includeTriggers = false);
    // Every hit, sorted by distance, then serial.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask layerMask = kAllLayers,
                                       bool includeTriggers = false);

    // The first solid collider a sphere of radius meets when swept from origin along direction
    // for up to maxDistance (PhysicsSweeps.cpp): distance is how far the centre travelled, point
    // the contact. Colliders the sphere already overlaps at the start are not hits, so a sweep
    // from inside a car ignores the car. Triggers never hit.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, const Vec3& direction,
                                         float maxDistance, float radius,
                                         LayerMask layerMask = kAllLayers);

    // ---- Hooks and counters ------------------------------------------------------------
    // Called inside each fixed step, after the structure update and before the Bullet step,
    // in ascending serial order of owner. The engine's vehicles use this; returns an id for
    // RemovePreStep.
    using StepHook = std::function<void(float dt)>;
    int AddPreStep(uint64_t ownerSerial, StepHook hook);
    void RemovePreStep(int id);
    // Same, after the Bullet step and the transform write-back, before the reports.
    int AddPostStep(uint64_t ownerSerial, StepHook hook);
    void RemovePostStep(int id);

    // Fixed steps taken so far.
    uint64_t StepCount() const { return stepCount_; }
    // Bodies and colliders currently in the Bullet world (tests, benches).
    int BodyCount() const;
    int ColliderObjectCount() const;

    // Brings the structure up to date now (queries do this themselves).
    void Sync(World& world);

    // Work done so far (tests, benches): bodies and colliders Sync looked at because they or a
    // parent moved (or they entered the world), the poses it pushed into Bullet, and the wheel
    // rays answered from a car's cache of the static world around it.
    struct Counters {
        uint64_t looked = 0;
        uint64_t pushed = 0;
        uint64_t nearRays = 0;
        uint64_t nearPairMoves = 0;  // moved bodies that searched their near fixed leaves
    };
    const Counters& GetCounters() const;
    // Wheel rays test the static world near each car from that car's cache (on by default) or
    // walk Bullet's whole broadphase tree; both find the same hits in the same order.
    void SetNearRayCaches(bool on);
    // A moved body looks for its pairs with the static world among the fixed leaves near it (on
    // by default) or walks Bullet's whole fixed tree; the pair cache hears the same either way.
    void SetNearPairCaches(bool on);
    // Each step Bullet re-boxes the awake objects and saves the kinematic ones: from a list of
    // those that can be awake (on by default, static colliders left out) or from every object.
    void SetStepWalksAwakeOnly(bool on);

    // ---- EngineSystem ------------------------------------------------------------------
    void FixedStep(World& world, float dt) override;
    void OnObjectDestroyed(World& world, GameObject& obj) override;
    void OnLiveChanged(World& world, GameObject& obj, bool live) override;
    void OnLayerChanged(World& world, GameObject& obj) override;

    // Engine use: the Bullet side of the world (defined in physics/detail/).
    physics_detail::WorldState& State() { return *state_; }

private:
    std::unique_ptr<physics_detail::WorldState> state_;
    int substeps_ = 1;
    uint64_t stepCount_ = 0;
};

// The world's physics, created on first use.
Physics& GetPhysics(World& world);
// The world's physics if it exists; never creates one.
Physics* FindPhysics(const World& world);

// True when obj, or any collider object of the rigid body on obj, carries tag. Trigger reports
// name the body's object; the game also tags colliders on child objects ("PlayerCar").
bool HasTagInColliders(const GameObject& obj, std::string_view tag);

}  // namespace sl
