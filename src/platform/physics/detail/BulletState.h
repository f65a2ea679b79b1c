#pragma once
// The Bullet side of the physics. Engine-internal: only physics and vehicle sources include
// this header; game code never sees Bullet.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"

namespace sl {
class Collider;
class RigidBody;
class GameObject;
class World;
}  // namespace sl

namespace sl::physics_detail {

// Broadphase categories. Layers are checked on top of these by the overlap filter.
enum Group : int {
    kGroupStatic = 1,
    kGroupDynamic = 2,
    kGroupKinematic = 4,
    kGroupTriggerStatic = 8,   // a trigger that belongs to no body
    kGroupTriggerMoving = 16,  // a trigger carried by a body
    kGroupQuery = 32,          // rays and overlap tests
};
inline constexpr int kSolidGroups = kGroupStatic | kGroupDynamic | kGroupKinematic;
inline constexpr int kTriggerGroups = kGroupTriggerStatic | kGroupTriggerMoving;

int MaskForGroup(int group);

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a collider is in the Bullet world right now.
enum class Role : int {
    None,           // not in the world
    BodyChild,      // a child of its body's compound shape
    Static,         // its own static rigid body (mass 0)
    TriggerStatic,  // its own trigger object, placed from its transform
    TriggerMoving,  // its own trigger object, carried by a body
    Ignored,        // cannot take part (a mesh on a moving body)
};

// Marks the owner kind of a Bullet collision object (user pointer).
struct ObjectTag {
    enum Kind : int { kCollider, kBody } kind;
    void* owner;
};

// A collider watches its object's transform: when it or a parent moves, a collider with a Bullet
// object of its own joins the physics' list of things to look at in the next Sync, so static
// colliders cost nothing a step; a re-parented one joins it to find its body again. (A part of a
// body's compound moves with the body and is placed when the compound is built.)
struct ColliderState : TransformWatcher {
    void OnWorldPoseChanged() override;
    void OnParentChanged() override;

    Collider* owner = nullptr;
    Physics* physics = nullptr;  // set while registered
    ObjectTag tag{ObjectTag::kCollider, nullptr};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // Static / Trigger roles
    Role role = Role::None;
    RigidBody* body = nullptr;  // BodyChild and TriggerMoving
    GameObject* cachedParent = nullptr;
    int cachedLayer = -1;
    Vec3 lastPosition{0, 0, 0};  // world pose the object was placed at
    Quat lastRotation{1, 0, 0, 0};
    Vec3 builtScale{1, 1, 1};
    bool dirty = true;       // role or attachment to re-resolve
    bool shapeDirty = true;  // shape to rebuild
    bool queued = false;     // in WorldState::movedColliders
    uint64_t order = 0;      // registration order: the order of WorldState::colliders
    uint64_t serial = 0;
    int componentIndex = 0;
    int childIndex = -1;  // in the body's compound
    bool inWorld = false;
};

// A body watches its object's transform the same way.
struct BodyState : TransformWatcher {
    void OnWorldPoseChanged() override;

    RigidBody* owner = nullptr;
    Physics* physics = nullptr;  // set while registered
    ObjectTag tag{ObjectTag::kBody, nullptr};
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;  // compound children, in child order
    int id = 0;                       // groups a body with its triggers
    int cachedLayer = -1;
    bool inWorld = false;
    bool compoundDirty = true;
    bool massDirty = true;
    bool hasPose = false;
    Vec3 lastLocalPosition{0, 0, 0};
    Quat lastLocalRotation{1, 0, 0, 0};
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    Vec3 preVelocity{0, 0, 0};
    Vec3 preAngularVelocity{0, 0, 0};
    Vec3 preCenter{0, 0, 0};
    float maxAngularVelocity = 0.0f;
    bool queued = false;  // in WorldState::movedBodies
    uint64_t order = 0;   // registration order: the order of WorldState::bodies
    uint64_t serial = 0;

    explicit BodyState(RigidBody* o);
};

// Keeps pairs that the layer matrix forbids, and a body's own triggers, out of the broadphase.
struct LayerFilter : btOverlapFilterCallback {
    const std::array<uint32_t, 32>* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct TriggerPair {
    uint64_t triggerSerial = 0;
    uint64_t otherSerial = 0;
    ObjectRef trigger;      // the trigger collider's object
    ObjectRef triggerBody;  // the body the trigger rides on, if any
    ObjectRef other;        // the other body's object, or the static collider's object
    bool operator<(const TriggerPair& o) const {
        return triggerSerial != o.triggerSerial ? triggerSerial < o.triggerSerial
                                                : otherSerial < o.otherSerial;
    }
};

struct ContactPair {
    uint64_t serialA = 0;  // lower serial
    uint64_t serialB = 0;
    ObjectRef a, b;
    int contacts = 0;
    float relativeSpeed = 0.0f;
    float depth = 0.0f;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // towards a
    bool operator<(const ContactPair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
};

struct Hook {
    uint64_t serial;
    int id;
    Physics::StepHook fn;
};

// Bullet's tree broadphase, except in how a moved body finds its pairs with the fixed set (static
// colliders, sleeping bodies): from the fixed leaves near it, gathered by an earlier walk with a
// larger box, rather than by a walk from the set's root each time it moves. The pair cache hears
// the same calls in the same order as from Bullet's walk: the gathered leaves keep the walk's
// order while the set keeps its shape; while Bullet re-balances the set the leaves stay the same
// but their order may not, which matters only when one move makes more than one new pair, and
// then the leaves are gathered again first.
class NearBroadphase : public btDbvtBroadphase {
public:
    // Move on whenever a leaf enters or leaves the fixed set, and whenever a pass re-balances it
    // (which keeps its leaves but may change the order a walk meets them in).
    uint64_t FixedLeaves() const { return fixedLeaves_; }
    uint64_t FixedShape() const { return fixedShape_; }
    // Moves on at every call that may change the moving set: a leaf made, moved or destroyed, a
    // pass of pair finding and re-balancing.
    uint64_t MovingVersion() const { return movingVersion_; }
    bool nearPairs = true;        // off: Bullet's own walk for every move
    uint64_t nearPairMoves = 0;   // moves answered from the near leaves

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    struct Near {
        uint64_t leaves = 0, shape = 0;  // the counters it was gathered at
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        std::vector<const btDbvtNode*> nodes;
    };
    void Gather(Near& n, const btDbvtVolume& v);
    uint64_t fixedLeaves_ = 1;  // leaves in or out
    uint64_t fixedShape_ = 0;   // re-balancing passes
    uint64_t movingVersion_ = 1;
    std::unordered_map<const btBroadphaseProxy*, Near> near_;
    std::vector<const btDbvtNode*> hits_;
};

// Bullet's dynamics world, except that its walks over every collision object each step (re-boxing
// the awake ones, saving the kinematic ones' states, the island manager's numbering and its
// storing of island ids) take only the objects that can be awake: bodies and moving triggers, in
// the world's own order. Static colliders are put to sleep as Physics adds them and Bullet wakes
// no static object, so the walks make the same calls in the same order while a city of thousands
// of colliders costs nothing a step. The list is taken again, from one walk of them all, after an
// object comes or goes.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* config);
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;
    // Bullet's place for damping, with the bodies' drag rule instead of Bullet's (1 - d)^dt.
    void predictUnconstraintMotion(btScalar timeStep) override;
    bool allObjects = false;  // on: Bullet's own walks over every object

    // The objects that can be awake, in the world's order.
    const std::vector<btCollisionObject*>& Waking();

private:
    std::vector<btCollisionObject*> waking_;
    bool dirty_ = true;
    int count_ = -1;
};

// Bullet's island manager numbering and storing over SteppedWorld's waking objects only. Bullet
// (with its static island optimisation, on in btUnionFind.h) gives union-find elements to the
// objects that are neither static nor kinematic, in the world's order, and leaves every static or
// kinematic one with island id -1 and companion id -2 and a hit fraction of 1; the static
// colliders left out are given those values once, as the waking list is taken, and nothing in the
// step writes them otherwise (the solver gives companion ids to bodies with mass or kinematic
// ones only, and hit fractions change only in continuous collision passes, which we do not run).
class SteppedIslands : public btSimulationIslandManager {
public:
    explicit SteppedIslands(SteppedWorld& world) : world_(world) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    SteppedWorld& world_;
};

// The leaves of a tree touching a box, in the order of Bullet's own walks (ray tests, tree
// against leaf): one stack, the first child pushed first.
void LeavesTouching(const btDbvt& set, const btDbvtVolume& box, std::vector<const btDbvtNode*>& out);

struct WorldState {
    WorldState();
    ~WorldState();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<NearBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SteppedWorld> world;
    LayerFilter filter;
    std::array<uint32_t, 32> matrix;
    std::array<std::string, 32> layerNames;

    std::vector<RigidBody*> bodies;    // registered, in registration order
    std::vector<Collider*> colliders;  // registered, in registration order
    bool structureDirty = true;
    bool attachmentsDirty = true;  // a body came or went: every collider re-resolves
    bool layersChanged = false;    // an object's layer changed: layers are compared again
    int nextBodyId = 1;
    uint64_t nextOrder = 1;

    // Registered bodies and colliders whose object (or a parent) moved, was re-parented or
    // (re)entered the world since the last Sync, in no order; Sync takes them in registration
    // order, so Bullet sees the same calls as from a walk of every one.
    std::vector<Collider*> movedColliders;
    std::vector<RigidBody*> movedBodies;
    Physics::Counters counters;
    bool nearRayCaches = true;

    std::vector<Hook> preHooks, postHooks;
    int nextHookId = 1;

    std::vector<TriggerPair> triggerPairs;  // sorted
    std::vector<ContactPair> contactPairs;  // sorted
};

// Registration, called by the components.
void RegisterCollider(Physics& p, Collider& c);
void UnregisterCollider(Physics& p, Collider& c);
void RegisterBody(Physics& p, RigidBody& b);
void UnregisterBody(Physics& p, RigidBody& b);
// A collider's trigger flag, shape or material changed.
void ColliderChanged(Collider& c, bool shape);
// A body's mass, kinematic flag or centre of mass changed.
void BodyChanged(RigidBody& b);

// The collider for a hit on a collision object (child index for compounds), or null.
Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

// Exact rays (see PhysicsRays.cpp): every hit of the segment from -> to, unsorted.
struct RayFilter {
    int groups = kSolidGroups;
    virtual ~RayFilter() = default;
    virtual bool Accept(const btCollisionObject*) const { return true; }
    virtual bool AcceptChild(const btCollisionObject*, int) const { return true; }
};
struct RayHitRaw {
    const btCollisionObject* object;
    int child;  // compound child, -1 otherwise
    btScalar fraction;
    btVector3 normal;
};
// The leaves of Bullet's fixed broadphase set (static colliders, sleeping bodies) that touch a
// box round one car's wheels, in the order Bullet's own ray walk meets them. While that set keeps
// its leaves, a ray inside the box tests only these and finds the same candidates as the walk;
// in the same order too unless the set was re-balanced since (orderStale, set by the last ray).
struct StaticRayCache {
    const btDbvt* set = nullptr;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    int leaves = -1;
    unsigned opath = 0;
    uint64_t leavesVersion = 0;  // the broadphase's FixedLeaves and FixedShape when gathered
    uint64_t shapeVersion = 0;
    bool orderStale = false;
    std::vector<const btDbvtNode*> nodes;
    // The moving set's leaves round the car, gathered at its first ray of a step (the set moves
    // every step) and kept for its other wheels while the set stays as it was.
    const btDbvt* movingSet = nullptr;
    uint64_t movingVersion = 0;
    btVector3 movingLo{0, 0, 0}, movingHi{0, 0, 0};
    std::vector<const btDbvtNode*> movingNodes;
};

void RayTestExact(WorldState& w, const btVector3& from, const btVector3& to,
                  const RayFilter& filter, std::vector<RayHitRaw>& out,
                  StaticRayCache* near = nullptr);

// Gathers this step's trigger overlaps and contacts and calls the components.
void ReportContacts(World& world, WorldState& w);

// Pose of a body's centre of mass from its object's pose.
btTransform BodyTransformFromObject(const RigidBody& b, const Vec3& pos, const Quat& rot);

}  // namespace sl::physics_detail
