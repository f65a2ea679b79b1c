// Index:
//   [Setup]      categories, filter, the Bullet world, GetPhysics
//   [Shapes]     building Bullet shapes from colliders
//   [Structure]  registration, attachment of colliders to bodies, compounds, poses
//   [Step]       the fixed step: kinematic targets, hooks, Bullet, write-back
//   [Reports]    trigger and collision pairs and their callbacks
//   [Queries]    overlap sphere and rays
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"

namespace sl {

using namespace physics_detail;

// ---- [Setup] -------------------------------------------------------------------------------

namespace physics_detail {

// Bullet's filter here needs each object's mask to hold the other's group, so the cases must stay
// symmetric: a bit added to one needs its counterpart in the other. Static solids list neither
// static nor kinematic groups, because contacts move neither side of such a pair. An unknown group
// gets 0 and pairs with nothing.
int MaskForGroup(int group) {
    switch (group) {
        case kGroupStatic:
            return kGroupDynamic | kGroupTriggerMoving | kGroupQuery;
        case kGroupDynamic:
            return kSolidGroups | kTriggerGroups | kGroupQuery;
        case kGroupKinematic:
            return kGroupDynamic | kTriggerGroups | kGroupQuery;
        case kGroupTriggerStatic:
            return kGroupDynamic | kGroupKinematic | kGroupQuery;
        case kGroupTriggerMoving:
            return kSolidGroups | kGroupQuery;
        default:
            return 0;
    }
}

// Three tests in turn: groups and masks, then a shared body id, then the layer matrix. For layers
// 2 and 4 the last test reads bit 4 of row 2.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return true;
    // Id 0 means the object belongs to no body, so two such objects must not count as parts of the
    // same one.
    const int id0 = o0->getUserIndex2();
    if (id0 != 0 && id0 == o1->getUserIndex2()) return false;  // a body and its own triggers
    const int l0 = o0->getUserIndex(), l1 = o1->getUserIndex();
    // A layer outside 0..31 has no row in the matrix, and shifting by it would be undefined, so
    // the pair is let through.
    if (l0 < 0 || l0 > 31 || l1 < 0 || l1 > 31) return true;
    return ((*matrix)[l0] >> l1) & 1u;
}

BodyState::BodyState(RigidBody* o) : owner(o) {
    tag.owner = o;
    // A Bullet body needs a shape from the start, and this one also serves later whenever the body
    // has no colliders. The mass of 1 and the unit inertia are placeholders: registering marks the
    // compound dirty, which makes Sync run ApplyMass before the body first enters the world.
    empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, empty.get(), btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&tag);
    body->setDamping(0, 0);  // drag is applied by SteppedWorld, see RigidBody::SetDrag
}

WorldState::WorldState() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<NearBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SteppedWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static objects are re-boxed by hand when they move; only active ones every step.
    world->setForceUpdateAllAabbs(false);
    matrix.fill(0xFFFFFFFFu);
    // The filter reads the matrix through a pointer, so an edit in SetLayerCollision applies to
    // the next pair tested. The two members must stay together at a fixed address.
    filter.matrix = &matrix;
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    const char* names[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    for (int i = 0; i < 6; ++i) layerNames[i] = names[i];
}

// Goes from the end of the array, because each removal shortens it.
WorldState::~WorldState() {
    // Anything still registered leaves the world before Bullet goes away.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
}

// Bullet places a body by its centre of mass, the object by its origin. An unrotated object at the
// origin with its centre of mass at (0, -0.3, 0) gives a body at y = -0.3. FixedStep undoes this
// when it writes poses back, so the two formulas must change together.
btTransform BodyTransformFromObject(const RigidBody& b, const Vec3& pos, const Quat& rot) {
    return ToBt(pos + rot * b.GetCenterOfMass(), rot);
}

Collider* ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::kCollider) return static_cast<Collider*>(tag->owner);
    const auto* body = static_cast<const RigidBody*>(tag->owner);
    const auto& children = body->State().children;
    // The index counts within children, which RebuildCompound sorts into the same order as the
    // compound's child shapes. An index outside the list, such as -1, gives null.
    if (childIndex < 0 || childIndex >= int(children.size())) return nullptr;
    return children[size_t(childIndex)];
}

}  // namespace physics_detail

GameObject* RaycastHit::GetGameObject() const {
    return collider ? &collider->GetGameObject() : nullptr;
}

Physics::Physics() : state_(std::make_unique<WorldState>()) {}

Physics::~Physics() = default;

Physics& GetPhysics(World& world) {
    if (auto* p = world.GetSystem<Physics>()) return *p;
    return world.AddSystem<Physics>();
}

// Unlike GetPhysics, this does not add the system to a world that has none, so callers must expect
// null.
Physics* FindPhysics(const World& world) {
    return world.GetSystem<Physics>();
}

bool HasTagInColliders(const GameObject& obj, std::string_view tag) {
    if (obj.CompareTag(tag)) return true;
    for (Collider* c : obj.GetComponentsInChildren<Collider>(true)) {
        // A collider counts if it has no body at all or if its body sits on obj itself.
        if (c->GetAttachedRigidBody() && &c->GetAttachedRigidBody()->GetGameObject() != &obj)
            continue;  // a collider of another body further down
        if (c->GetGameObject().CompareTag(tag)) return true;
    }
    return false;
}

void Physics::SetGravity(const Vec3& g) {
    state_->world->setGravity(ToBt(g));
}

Vec3 Physics::GetGravity() const {
    return FromBt(state_->world->getGravity());
}

void Physics::SetSubsteps(int n) {
    // At least 1, because FixedStep divides the tick by this number.
    substeps_ = std::clamp(n, 1, 16);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = state_->matrix;
    // Both rows are written together, so row a alone shows whether anything changed. For layers 2
    // and 5 the pair is bit 5 of row 2 and bit 2 of row 5. An unchanged matrix returns early and
    // spares every object the trip out of the world.
    const uint32_t before = m[a];
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    if (m[a] == before) return;
    // Existing pairs were admitted under the old matrix: every object re-enters the broadphase.
    for (RigidBody* body : state_->bodies) body->State().cachedLayer = -2;
    // No object has layer -2, so Sync's comparison with the real layer fails for whatever is in
    // the world and takes it out to be added again.
    for (Collider* c : state_->colliders) c->State().cachedLayer = -2;
    state_->structureDirty = true;
    state_->layersChanged = true;
}

bool Physics::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (state_->matrix[a] >> b) & 1u;
}

LayerMask Physics::GetLayerCollisionMask(int layer) const {
    return (layer < 0 || layer > 31) ? 0u : state_->matrix[layer];
}

void Physics::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) state_->layerNames[layer] = std::move(name);
}

int Physics::LayerFromName(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (state_->layerNames[i] == name) return i;
    return -1;
}

const std::string& Physics::LayerName(int layer) const {
    static const std::string none;
    return (layer < 0 || layer > 31) ? none : state_->layerNames[layer];
}

// Counts what is in Bullet's world now; a body enabled since the last Sync is not in it yet.
int Physics::BodyCount() const {
    int n = 0;
    for (RigidBody* b : state_->bodies) n += b->State().inWorld ? 1 : 0;
    return n;
}

// Colliders that are part of a body's compound are left out, since inWorld stands for an object of
// the collider's own.
int Physics::ColliderObjectCount() const {
    int n = 0;
    for (Collider* c : state_->colliders) n += c->State().inWorld ? 1 : 0;
    return n;
}

int Physics::AddPreStep(uint64_t ownerSerial, StepHook hook) {
    auto& v = state_->preHooks;
    // Pre-step and post-step hooks draw from this one counter, so an id is unique across both
    // lists, and removing it from the wrong list does nothing.
    const int id = state_->nextHookId++;
    Hook h{ownerSerial, id, std::move(hook)};
    // Hooks run by rising owner serial, whatever order they were added in. upper_bound places
    // equal serials after those already there: adding serial 7 to 3, 7, 9 gives 3, 7, 7, 9 with
    // the new hook third.
    v.insert(std::upper_bound(v.begin(), v.end(), h,
                              [](const Hook& a, const Hook& b) { return a.serial < b.serial; }),
             std::move(h));
    return id;
}

void Physics::RemovePreStep(int id) {
    auto& v = state_->preHooks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Hook& h) { return h.id == id; }),
            v.end());
}

int Physics::AddPostStep(uint64_t ownerSerial, StepHook hook) {
    auto& v = state_->postHooks;
    const int id = state_->nextHookId++;
    Hook h{ownerSerial, id, std::move(hook)};
    v.insert(std::upper_bound(v.begin(), v.end(), h,
                              [](const Hook& a, const Hook& b) { return a.serial < b.serial; }),
             std::move(h));
    return id;
}

void Physics::RemovePostStep(int id) {
    auto& v = state_->postHooks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Hook& h) { return h.id == id; }),
            v.end());
}

// ---- [Shapes] ------------------------------------------------------------------------------

namespace {

Vec3 AbsScale(const GameObject& o) {
    return glm::abs(o.GetTransform().GetLossyScale());
}

// Spheres and capsule radii have to stay round, so an uneven scale is reduced to its largest
// component: a radius of 0.5 under scale (1, 2, 1) becomes 1.
float MaxComponent(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Builds the collider's shape at the object's current scale; false when it has none.
bool BuildShape(Collider& c) {
    ColliderState& s = c.State();
    // The shape goes before the vertex array because a mesh shape points into it. Callers have
    // already taken the collider's object or its body out of the world, so Bullet no longer uses
    // the old shape.
    s.shape.reset();
    s.meshArray.reset();
    const Vec3 scale = AbsScale(c.GetGameObject());
    // Sync compares the object's scale with this value to notice that a shape has to be rebuilt.
    s.builtScale = scale;
    switch (c.GetKind()) {
        case Collider::Kind::Box: {
            const Vec3 h = static_cast<BoxCollider&>(c).GetSize() * 0.5f * scale;
            s.shape = std::make_unique<btBoxShape>(ToBt(glm::max(h, Vec3(0.0005f))));
            // Thin boxes need a thin margin, or their faces round off.
            const float minHalf = std::min(h.x, std::min(h.y, h.z));
            // For a box of size (2, 1, 0.02) the smallest half extent is 0.01 and the margin
            // 0.005; a unit cube reaches the cap of 0.04.
            s.shape->setMargin(std::min(0.04f, std::max(minHalf * 0.5f, 0.0005f)));
            break;
        }
        case Collider::Kind::Sphere:
            s.shape = std::make_unique<btSphereShape>(std::max(
                static_cast<SphereCollider&>(c).GetRadius() * MaxComponent(scale), 0.0005f));
            break;
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            const float r = std::max(cap.GetRadius() * MaxComponent(scale), 0.0005f);
            const float axisScale = cap.GetAxis() == 0   ? scale.x
                                    : cap.GetAxis() == 1 ? scale.y
                                                         : scale.z;
            // Bullet wants the length between the cap centres, not the full height. Height 2 and
            // radius 0.5 at scale 1 give 2 - 1 = 1. A height below two radii gives 0, which is a
            // plain sphere.
            const float cyl = std::max(cap.GetHeight() * axisScale - 2 * r, 0.0f);
            if (cap.GetAxis() == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (cap.GetAxis() == 2)
                s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& mesh = static_cast<MeshCollider&>(c);
            const auto& v = mesh.Vertices();
            const auto& idx = mesh.Indices();
            // Whole triangles only: seven indices make two triangles and the last index is
            // dropped.
            const size_t tris = idx.size() / 3;
            if (tris == 0 || v.empty()) return false;
            // Bullet reads vertices through these indices without a check of its own, so each one
            // is tested first. Leaving here does not clear shapeDirty, and AttachCollider then
            // marks the collider as ignored.
            for (size_t i = 0; i < tris * 3; ++i)
                if (idx[i] >= v.size()) {
                    c.GetLog().Write("MeshCollider on " + c.GetGameObject().Path() +
                                     " has an index out of range");
                    return false;
                }
            // Bullet's vertex array keeps pointers to these two buffers and copies nothing, so
            // they live in the collider's state beside the shape and must not be resized while it
            // exists.
            s.meshVertices.resize(v.size() * 3);
            for (size_t i = 0; i < v.size(); ++i) {
                const Vec3 p = v[i] * c.GetGameObject().GetTransform().GetLossyScale();
                s.meshVertices[i * 3] = p.x;
                s.meshVertices[i * 3 + 1] = p.y;
                s.meshVertices[i * 3 + 2] = p.z;
            }
            s.meshIndices.assign(idx.begin(), idx.begin() + long(tris * 3));
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(tris), s.meshIndices.data(), int(3 * sizeof(int)), int(v.size()),
                s.meshVertices.data(), int(3 * sizeof(btScalar)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            break;
        }
    }
    s.shapeDirty = false;
    return true;
}

// World pose of a collider's shape centre.
void ShapePose(const Collider& c, Vec3& pos, Quat& rot) {
    // The centre offset is scaled in the object's own axes first and then rotated. A centre of (0,
    // 1, 0) at scale 2 lies 2 units along the object's own Y axis, whichever way that points.
    const Transform& t = c.GetGameObject().GetTransform();
    rot = t.GetRotation();
    pos = t.GetPosition() + rot * (c.GetCenter() * t.GetLossyScale());
}

void ApplyMaterial(const Collider& c, btCollisionObject& o) {
    o.setFriction(c.GetFriction());
    o.setRestitution(c.GetBounciness());
}

}  // namespace

// ---- [Structure] ---------------------------------------------------------------------------

namespace physics_detail {

namespace {

void QueueCollider(WorldState& w, Collider& c) {
    ColliderState& s = c.State();
    // The flag keeps a collider that moves several times between two steps in the list just once.
    // Sync clears it when it takes the collider up, and unregistering clears it along with the
    // entry.
    if (s.queued) return;
    s.queued = true;
    w.movedColliders.push_back(&c);
}

void QueueBody(WorldState& w, RigidBody& b) {
    BodyState& s = b.State();
    if (s.queued) return;
    s.queued = true;
    w.movedBodies.push_back(&b);
}

}  // namespace

void ColliderState::OnWorldPoseChanged() {
    // A collider inside a compound is not queued here, because it has no object of its own and
    // moves with its body.
    if (physics && inWorld && object) QueueCollider(physics->State(), *owner);
}

void ColliderState::OnParentChanged() {
    // No inWorld test here: a compound part or a collider without a role may also get another body
    // from its new parent.
    if (physics) QueueCollider(physics->State(), *owner);
}

void BodyState::OnWorldPoseChanged() {
    if (physics) QueueBody(physics->State(), *owner);
}

namespace {

// The position among the object's components breaks ties between colliders of one object when
// RebuildCompound sorts them.
int ComponentIndex(const Component& c) {
    const auto& comps = c.GetGameObject().Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) return int(i);
    return 0;
}

// The nearest registered body up the parent chain, if the nearest body is registered.
RigidBody* FindBody(const Collider& c, bool& bodyInactive) {
    // A nearest body that is not registered is reported apart from having no body. Sync gives the
    // collider no role in the first case; treated alike, the parts of a switched-off body would
    // turn into static obstacles.
    bodyInactive = false;
    RigidBody* b = c.GetGameObject().GetComponentInParent<RigidBody>();
    if (b && !b->State().physics) {
        bodyInactive = true;
        return nullptr;
    }
    return b;
}

void RemoveBodyFromWorld(WorldState& w, RigidBody& b) {
    BodyState& s = b.State();
    // May be called repeatedly. It does not request the return by itself: the caller sets
    // structureDirty or is already in Sync ahead of the loop that adds bodies.
    if (!s.inWorld) return;
    w.world->removeRigidBody(s.body.get());
    s.inWorld = false;
}

void DetachCollider(WorldState& w, Collider& c) {
    ColliderState& s = c.State();
    switch (s.role) {
        case Role::BodyChild:
            if (s.body) {
                BodyState& bs = s.body->State();
                auto& ch = bs.children;
                // Removing the entry shifts the later children, so their stored indices no longer
                // match the compound until RebuildCompound renumbers them.
                ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
                // The compound still points at this shape: out of the world until rebuilt.
                RemoveBodyFromWorld(w, *s.body);
                bs.compoundDirty = true;
                w.structureDirty = true;
            }
            break;
        case Role::Static:
        case Role::TriggerStatic:
        case Role::TriggerMoving:
            if (s.inWorld && s.object) w.world->removeCollisionObject(s.object.get());
            break;
        default:
            break;
    }
    // The shape and the Bullet object are kept, so a later attach can reuse them. Role, body and
    // index start afresh, which makes Sync see a difference from the wanted role.
    s.inWorld = false;
    s.role = Role::None;
    s.body = nullptr;
    s.childIndex = -1;
}

void AddOwnObject(WorldState& w, Collider& c) {
    ColliderState& s = c.State();
    if (!s.object) {
        // Made once and reused for later attachments; the tag leads from it back to the collider.
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(&s.tag);
    }
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    ApplyMaterial(c, o);
    int group = kGroupStatic;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.role == Role::TriggerStatic) {
        group = kGroupTriggerStatic;
        // The no-contact-response flag lets a trigger report overlaps without pushing anything. A
        // trigger carried by a body is kinematic as well, because it moves without being
        // simulated.
        flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else if (s.role == Role::TriggerMoving) {
        group = kGroupTriggerMoving;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    o.setUserIndex(c.GetGameObject().GetLayer());
    // For a trigger on a body this is the body's id, which the filter needs to keep the two apart;
    // a static object gets 0.
    o.setUserIndex2(s.body ? s.body->State().id : 0);
    Vec3 pos;
    Quat rot;
    ShapePose(c, pos, rot);
    // Pose, shape and flags are set before the object is added, because Bullet computes its box
    // from them at that moment.
    o.setWorldTransform(ToBt(pos, rot));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    s.lastPosition = pos;
    s.lastRotation = rot;
    w.world->addCollisionObject(&o, group, MaskForGroup(group));
    // Static objects sleep so the world does not re-box them every step; moving triggers
    // stay awake so it does.
    o.forceActivationState(s.role == Role::TriggerMoving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.cachedLayer = c.GetGameObject().GetLayer();
    s.inWorld = true;
    // Looked at once more in this Sync: a shape kept from before may be at an old scale.
    QueueCollider(w, c);
}

void AttachCollider(WorldState& w, Collider& c, Role role, RigidBody* body) {
    ColliderState& s = c.State();
    s.role = role;
    s.body = body;
    // These two roles put nothing into the world, so no shape is needed. Role and body are stored
    // all the same, which lets Sync see that nothing has changed next time.
    if (role == Role::None || role == Role::Ignored) return;
    if (!s.shape || s.shapeDirty) {
        if (!BuildShape(c)) {
            // A collider without a usable shape counts as ignored and does not hold up the rest of
            // the pass.
            s.role = Role::Ignored;
            return;
        }
    }
    if (role == Role::BodyChild) {
        BodyState& bs = body->State();
        // Just appended here; the order and the child index are settled in RebuildCompound, which
        // runs later in the same Sync. The body leaves the world first, as its compound is about
        // to be replaced.
        bs.children.push_back(&c);
        RemoveBodyFromWorld(w, *body);
        bs.compoundDirty = true;
        return;
    }
    AddOwnObject(w, c);
}

void RebuildCompound(WorldState& w, RigidBody& b) {
    BodyState& s = b.State();
    // The old compound is destroyed below while the Bullet body still points at it, so the body
    // must be out of the world by then.
    RemoveBodyFromWorld(w, b);
    auto& ch = s.children;
    // Sorting by object serial and then component index makes the compound independent of the
    // order in which colliders were enabled, so the same set gives the same child indices.
    std::sort(ch.begin(), ch.end(), [](const Collider* x, const Collider* y) {
        const auto& a = x->State();
        const auto& c = y->State();
        return a.serial != c.serial ? a.serial < c.serial : a.componentIndex < c.componentIndex;
    });
    s.compound = std::make_unique<btCompoundShape>(true, int(ch.size()));
    const Transform& bt = b.GetTransform();
    const Vec3 bodyPos = bt.GetPosition();
    const Quat invRot = glm::inverse(bt.GetRotation());
    float friction = 0, restitution = 0;
    for (size_t i = 0; i < ch.size(); ++i) {
        Collider& c = *ch[i];
        if (!c.State().shape || c.State().shapeDirty) BuildShape(c);
        Vec3 pos;
        Quat rot;
        ShapePose(c, pos, rot);
        // Child shapes are placed relative to the centre of mass, the origin of the Bullet body. A
        // shape centre 1 m above the object's origin with the centre of mass at 0.3 m lands at 0.7
        // m.
        const Vec3 local = invRot * (pos - bodyPos) - b.GetCenterOfMass();
        // Normalising removes the rounding error that the product of two rotations brings in.
        s.compound->addChildShape(ToBt(local, glm::normalize(invRot * rot)), c.State().shape.get());
        c.State().childIndex = int(i);
        friction += c.GetFriction();
        restitution += c.GetBounciness();
    }
    btRigidBody& body = *s.body;
    if (ch.empty()) {
        body.setCollisionShape(s.empty.get());
    } else {
        body.setCollisionShape(s.compound.get());
        // One Bullet body has one surface: the colliders' average.
        body.setFriction(friction / float(ch.size()));
        // Colliders with bounciness 0 and 0.5 give the body 0.25. The sum is divided inside this
        // branch because a body without colliders would divide by zero.
        body.setRestitution(restitution / float(ch.size()));
    }
    s.compoundDirty = false;
    // The inertia comes from the compound, so a new one has to be followed by ApplyMass.
    s.massDirty = true;
}

void ApplyMass(RigidBody& b) {
    BodyState& s = b.State();
    btRigidBody& body = *s.body;
    // Both flags are cleared first because a body may have switched between kinematic and dynamic.
    // Bullet also sets the static flag itself when it is given mass 0, as happens in the branch
    // below.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.IsKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Mass 0 means infinite mass to Bullet, so no contact can push the body. Left-over
        // velocities are cleared, since from now on its pose is set from outside.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        const float m = b.GetMass();
        // Without shapes there is nothing to compute the inertia from. A solid ball has 0.4 x m x
        // r squared, which for r = 0.5 is 0.1 x m: 1200 kg gives 120 about each axis.
        if (s.children.empty())
            inertia = btVector3(1, 1, 1) * btScalar(0.1f * m);  // a half-metre ball
        else
            s.compound->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
    }
    const uint32_t k = b.GetConstraints();
    // A factor of 0 on an axis cancels the motion the solver would give the body along it or,
    // below, around it.
    body.setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1,
                                   (k & kFreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1,
                                    (k & kFreezeRotationZ) ? 0 : 1));
    // setMassProps changes the local inertia; the world-space tensor the solver uses has to be
    // recomputed from it.
    body.updateInertiaTensor();
    s.massDirty = false;
}

void AddBodyToWorld(WorldState& w, RigidBody& b) {
    BodyState& s = b.State();
    btRigidBody& body = *s.body;
    const int group = b.IsKinematic() ? kGroupKinematic : kGroupDynamic;
    // A body without colliders has an empty shape, so its mask leaves out the solid and trigger
    // groups.
    const int mask = s.children.empty() ? kGroupQuery : MaskForGroup(group);
    body.setUserIndex(b.GetGameObject().GetLayer());
    // Triggers carried by this body bear the same id, and the filter refuses such pairs.
    body.setUserIndex2(s.id);
    if (!b.GetUseGravity())
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Adding a body hands it the world's gravity unless the flag set above forbids it, so the flag
    // has to come first. The next line then clears gravity left from an earlier stay in the world.
    w.world->addRigidBody(&body, group, mask);
    if (!b.GetUseGravity()) body.setGravity(btVector3(0, 0, 0));
    // A kinematic body must not fall asleep, or Bullet would stop following its moves. One that
    // has turned dynamic goes back to the normal state so that it can sleep again; only the forced
    // call can leave the no-sleep state.
    if (b.IsKinematic())
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
    s.cachedLayer = b.GetGameObject().GetLayer();
    s.inWorld = true;
    // Only the first entry after registration takes the object's pose. A body that was out for a
    // mass or collider change keeps its simulated pose and velocity.
    if (!s.hasPose) {
        const Transform& t = b.GetTransform();
        const btTransform bt = BodyTransformFromObject(b, t.GetPosition(), t.GetRotation());
        body.setWorldTransform(bt);
        body.setInterpolationWorldTransform(bt);
        s.lastLocalPosition = t.GetLocalPosition();
        s.lastLocalRotation = t.GetLocalRotation();
        s.hasPose = true;
    }
    // addRigidBody computed the box before the pose was set above, so it is computed again.
    w.world->updateSingleAabb(&body);
    // Back in the world with its old pose: moved meanwhile, it is teleported in this Sync.
    QueueBody(w, b);
}

// A body's pose from its object when game code moved the object.
void SyncBodyPose(WorldState& w, RigidBody& b) {
    BodyState& s = b.State();
    const Transform& t = b.GetTransform();
    // Exact comparison with the local pose stored at the last write. FixedStep stores what it
    // wrote, so the simulation's own movement queues the body but does not count as a teleport
    // here.
    if (t.GetLocalPosition() == s.lastLocalPosition && t.GetLocalRotation() == s.lastLocalRotation)
        return;
    ++w.counters.pushed;
    btRigidBody& body = *s.body;
    const btTransform bt = BodyTransformFromObject(b, t.GetPosition(), t.GetRotation());
    body.setWorldTransform(bt);
    if (!b.IsKinematic()) {
        // A teleport: no sweep from the old place, velocity kept.
        body.setInterpolationWorldTransform(bt);
        // A sleeping body would otherwise hang where it was put, for instance in mid-air.
        body.activate(true);
    }
    w.world->updateSingleAabb(&body);
    s.lastLocalPosition = t.GetLocalPosition();
    s.lastLocalRotation = t.GetLocalRotation();
}

void SyncOwnObjectPose(WorldState& w, Collider& c) {
    ColliderState& s = c.State();
    Vec3 pos;
    Quat rot;
    ShapePose(c, pos, rot);
    if (pos == s.lastPosition && rot == s.lastRotation) return;
    ++w.counters.pushed;
    s.object->setWorldTransform(ToBt(pos, rot));
    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
    // A moving trigger stays awake and is re-boxed in each step anyway. Static objects sleep, so
    // without this call the broadphase would go on finding them at the old place.
    if (s.role != Role::TriggerMoving) w.world->updateSingleAabb(s.object.get());
    s.lastPosition = pos;
    s.lastRotation = rot;
}

void ForgetTriggerPairs(WorldState& w, const GameObject& trigger) {
    auto& v = w.triggerPairs;
    // Pairs are keyed by the object's serial and not by the collider, so this drops all pairs in
    // which that object is the trigger.
    const uint64_t serial = trigger.Serial();
    v.erase(std::remove_if(v.begin(), v.end(),
                           [serial](const TriggerPair& p) { return p.triggerSerial == serial; }),
            v.end());
}

}  // namespace

void RegisterCollider(Physics& p, Collider& c) {
    WorldState& w = p.State();
    ColliderState& s = c.State();
    // A second registration would put the collider into the list twice and add a second watcher.
    if (s.physics) return;
    s.physics = &p;
    s.serial = c.GetGameObject().Serial();
    s.componentIndex = ComponentIndex(c);
    // Sync sorts moved colliders by this number, which a collider gets anew each time it
    // registers.
    s.order = w.nextOrder++;
    s.dirty = true;
    s.cachedParent = c.GetGameObject().GetParent();
    w.colliders.push_back(&c);
    w.structureDirty = true;
    c.GetTransform().AddWatcher(s);
    // No Bullet object is made here: the dirty flags leave it to the next Sync to find the body
    // and choose the role.
    QueueCollider(w, c);
}

void UnregisterCollider(Physics& p, Collider& c) {
    WorldState& w = p.State();
    ColliderState& s = c.State();
    if (s.physics != &p) return;
    // Detached first, while the role and the body that say what has to be undone are still known.
    DetachCollider(w, c);
    if (c.IsTrigger()) ForgetTriggerPairs(w, c.GetGameObject());
    auto& v = w.colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.GetTransform().RemoveWatcher(s);
    // The list holds raw pointers, so a collider that is about to be destroyed must not stay in it
    // until the next Sync.
    if (s.queued) {
        auto& q = w.movedColliders;
        q.erase(std::remove(q.begin(), q.end(), &c), q.end());
        s.queued = false;
    }
    s.physics = nullptr;
}

void RegisterBody(Physics& p, RigidBody& b) {
    WorldState& w = p.State();
    BodyState& s = b.State();
    if (s.physics) return;
    s.physics = &p;
    // The id is given once and survives disabling and enabling, and 0 stays reserved for objects
    // without a body.
    if (s.id == 0) s.id = w.nextBodyId++;
    s.serial = b.GetGameObject().Serial();
    s.order = w.nextOrder++;
    // A body that was disabled may have been moved meanwhile, so it takes its object's pose when
    // it enters the world again.
    s.hasPose = false;
    s.compoundDirty = true;
    w.bodies.push_back(&b);
    b.GetTransform().AddWatcher(s);
    QueueBody(w, b);
    // A new body can take over colliders that were static or belonged to a body further up, so
    // Sync has to resolve all of them again.
    w.attachmentsDirty = true;
    w.structureDirty = true;
}

void UnregisterBody(Physics& p, RigidBody& b) {
    WorldState& w = p.State();
    BodyState& s = b.State();
    if (s.physics != &p) return;
    RemoveBodyFromWorld(w, b);
    // Its colliders stop being part of it now; they re-resolve before the next step.
    for (Collider* c : w.colliders) {
        ColliderState& cs = c->State();
        // This covers carried triggers as well as compound parts. Any collider left with this
        // pointer would refer to a body that may soon be gone.
        if (cs.body == &b) {
            DetachCollider(w, *c);
            cs.dirty = true;
        }
    }
    s.children.clear();
    s.compoundDirty = true;
    auto& v = w.bodies;
    v.erase(std::remove(v.begin(), v.end(), &b), v.end());
    b.GetTransform().RemoveWatcher(s);
    if (s.queued) {
        auto& q = w.movedBodies;
        q.erase(std::remove(q.begin(), q.end(), &b), q.end());
        s.queued = false;
    }
    s.physics = nullptr;
    w.attachmentsDirty = true;
    w.structureDirty = true;
}

void ColliderChanged(Collider& c, bool shape) {
    ColliderState& s = c.State();
    if (shape) s.shapeDirty = true;
    s.dirty = true;
    // Before registration just the flags are kept; RegisterCollider leads to the first Sync, which
    // acts on them.
    if (!s.physics) return;
    WorldState& w = s.physics->State();
    // Re-attach from scratch: the role (solid / trigger) or the shape may differ now.
    const bool wasTrigger = s.role == Role::TriggerStatic || s.role == Role::TriggerMoving;
    DetachCollider(w, c);
    if (wasTrigger && !c.IsTrigger()) ForgetTriggerPairs(w, c.GetGameObject());
    w.structureDirty = true;
}

void BodyChanged(RigidBody& b) {
    BodyState& s = b.State();
    s.massDirty = true;
    if (!s.physics) return;
    WorldState& w = s.physics->State();
    // Mass, flags and filter group are read when a body is added, so it is taken out now and Sync
    // applies the new values before adding it back.
    RemoveBodyFromWorld(w, b);
    w.structureDirty = true;
}

}  // namespace physics_detail

// Brings Bullet in line with the objects in a fixed order: layers, changed parents, roles and
// compounds, then poses. Each stage sets flags or queue entries for the later ones. If no flag is
// set and nothing has moved, almost nothing is done.
void Physics::Sync(World& world) {
    (void)world;
    WorldState& w = *state_;
    if (w.layersChanged) {
        w.layersChanged = false;
        for (Collider* c : w.colliders) {
            ColliderState& s = c->State();
            if (s.inWorld && s.object && s.cachedLayer != c->GetGameObject().GetLayer()) {
                // A layer is part of how an object was filtered on entry, so it is removed and
                // added again. The cleared role differs from the wanted one, which makes the
                // structure pass re-attach it.
                w.world->removeCollisionObject(s.object.get());
                s.inWorld = false;
                s.dirty = true;
                s.role = Role::None;
                w.structureDirty = true;
            }
        }
        for (RigidBody* b : w.bodies) {
            BodyState& s = b->State();
            if (s.inWorld && s.cachedLayer != b->GetGameObject().GetLayer()) {
                RemoveBodyFromWorld(w, *b);
                w.structureDirty = true;
            }
        }
    }
    // A re-parented collider may belong to another body now.
    for (Collider* c : w.movedColliders) {
        ColliderState& s = c->State();
        // A move without a new parent keeps the collider's body, so it needs no structure pass and
        // is handled with the poses below.
        if (c->GetGameObject().GetParent() != s.cachedParent) {
            s.dirty = true;
            w.structureDirty = true;
        }
    }
    if (w.structureDirty) {
        // Cleared before the work, so a change requested during the pass is still seen by the test
        // at the end.
        w.structureDirty = false;
        if (w.attachmentsDirty) {
            w.attachmentsDirty = false;
            for (Collider* c : w.colliders) c->State().dirty = true;
        }
        // Bodies first get their shapes from the colliders that resolve to them.
        const std::vector<Collider*> colliders = w.colliders;
        for (Collider* c : colliders) {
            ColliderState& s = c->State();
            if (!s.dirty && !s.shapeDirty) continue;
            bool bodyInactive = false;
            RigidBody* body = FindBody(*c, bodyInactive);
            // The order of the tests decides. An unregistered body rules out any role; a trigger
            // keeps its own object even on a body, mesh or not; a solid mesh on a body is ignored;
            // what remains joins the body's compound or becomes static.
            Role want = Role::None;
            if (bodyInactive)
                want = Role::None;
            else if (c->IsTrigger())
                want = body ? Role::TriggerMoving : Role::TriggerStatic;
            else if (body && c->GetKind() == Collider::Kind::Mesh) {
                want = Role::Ignored;
                c->GetLog().WriteOnce("mesh-on-body:" + c->GetGameObject().Path(),
                                      "MeshCollider on moving body " + c->GetGameObject().Path() +
                                          " ignored: use convex colliders");
            } else
                want = body ? Role::BodyChild : Role::Static;
            // Roles with an object of their own are in place only while that object is in the
            // world. The others have none, so inWorld says nothing about them.
            const bool placed = s.role == Role::BodyChild || s.role == Role::None ||
                                s.role == Role::Ignored || s.inWorld;
            if (want != s.role || body != s.body || s.shapeDirty || !placed) {
                // Detaching comes first in each case, so Bullet never holds a shape that
                // AttachCollider is about to rebuild.
                DetachCollider(w, *c);
                AttachCollider(w, *c, want, body);
            }
            s.cachedParent = c->GetGameObject().GetParent();
            s.dirty = false;
        }
        for (RigidBody* b : w.bodies) {
            BodyState& s = b->State();
            // Each step prepares the next: the new compound marks the mass dirty, ApplyMass
            // computes the inertia from that compound, and the body is added with its final shape,
            // mass and group.
            if (s.compoundDirty) RebuildCompound(w, *b);
            if (s.massDirty) {
                RemoveBodyFromWorld(w, *b);
                ApplyMass(*b);
            }
            if (!s.inWorld) AddBodyToWorld(w, *b);
        }
        // Triggers carried by a body take its id so the filter keeps them apart.
        for (Collider* c : w.colliders) {
            ColliderState& s = c->State();
            if (s.role == Role::TriggerMoving && s.object)
                s.object->setUserIndex2(s.body ? s.body->State().id : 0);
        }
    }
    // Only what moved, in registration order: the order a walk of every body and collider
    // would push them in (the broadphase tree depends on it). Reading each pose re-arms its
    // watcher for the next change.
    if (!w.movedBodies.empty()) {
        std::vector<RigidBody*> moved;
        // Whatever is queued during the loop goes into the fresh list and not into the one being
        // walked.
        moved.swap(w.movedBodies);
        std::sort(moved.begin(), moved.end(), [](const RigidBody* a, const RigidBody* b) {
            return a->State().order < b->State().order;
        });
        for (RigidBody* b : moved) {
            BodyState& s = b->State();
            // Cleared before the pose is read, so a later move can queue the body again.
            s.queued = false;
            ++w.counters.looked;
            (void)b->GetTransform().GetPosition();
            if (s.inWorld) SyncBodyPose(w, *b);
        }
        if (w.movedBodies.empty()) {  // keep the list's room for the next step
            moved.clear();
            w.movedBodies.swap(moved);
        }
    }
    if (!w.movedColliders.empty()) {
        std::vector<Collider*> moved;
        moved.swap(w.movedColliders);
        std::sort(moved.begin(), moved.end(), [](const Collider* a, const Collider* b) {
            return a->State().order < b->State().order;
        });
        for (Collider* c : moved) {
            ColliderState& s = c->State();
            s.queued = false;
            ++w.counters.looked;
            (void)c->GetTransform().GetPosition();
            // Compound parts stop here: their place was fixed when the compound was built.
            if (!s.inWorld || !s.object) continue;
            if (AbsScale(c->GetGameObject()) != s.builtScale) {
                // A shape is built for one scale, so a different one detaches the collider and
                // asks for a structure pass, which the last line of this function starts.
                ColliderChanged(*c, true);
                continue;
            }
            SyncOwnObjectPose(w, *c);
        }
        if (w.movedColliders.empty()) {
            moved.clear();
            w.movedColliders.swap(moved);
        }
    }
    // The repeat comes to an end because the rebuilt shape records the current scale, so the
    // comparison above finds no difference the next time.
    if (w.structureDirty) Sync(world);  // a scale change re-attached something
}

const Physics::Counters& Physics::GetCounters() const {
    // The broadphase keeps this number itself; it is copied in at each call, so a reference kept
    // from an earlier call may show an older value.
    state_->counters.nearPairMoves = state_->broadphase->nearPairMoves;
    return state_->counters;
}

void Physics::SetNearRayCaches(bool on) {
    state_->nearRayCaches = on;
}

void Physics::SetNearPairCaches(bool on) {
    state_->broadphase->nearPairs = on;
}

void Physics::SetStepWalksAwakeOnly(bool on) {
    // The world's switch has the opposite sense, hence the negation.
    state_->world->allObjects = !on;
}

// ---- [Step] --------------------------------------------------------------------------------

namespace {

// Both poses are Bullet poses, placed at the centre of mass, so they can be blended and set
// without conversion.
struct KinematicMove {
    RigidBody* body;
    btTransform from, to;
};

}  // namespace

// One tick in order: Sync, kinematic targets, substeps with pre-step hooks, write-back of poses,
// post-step hooks, contact reports. Post-step hooks therefore see the new object poses, while
// pre-step hooks still see those from before the tick.
void Physics::FixedStep(World& world, float dt) {
    WorldState& w = *state_;
    Sync(world);

    // Kinematic bodies sweep from where they are to their targets over the tick.
    std::vector<KinematicMove> kinematic;
    for (RigidBody* b : w.bodies) {
        BodyState& s = b->State();
        if (!s.inWorld || !b->IsKinematic()) continue;
        const Transform& t = b->GetTransform();
        // Without a requested target the object's present pose is the target, so position and
        // rotation can be requested separately.
        const Vec3 p = s.movePosition.value_or(t.GetPosition());
        const Quat r = s.moveRotation.value_or(t.GetRotation());
        KinematicMove m{b, s.body->getWorldTransform(), BodyTransformFromObject(*b, p, r)};
        kinematic.push_back(m);
    }
    for (RigidBody* b : w.bodies) {
        BodyState& s = b->State();
        if (!s.inWorld) continue;
        // Taken before the first substep, because the solver overwrites these values while it
        // resolves contacts.
        s.preVelocity = FromBt(s.body->getLinearVelocity());
        s.preAngularVelocity = FromBt(s.body->getAngularVelocity());
        s.preCenter = FromBt(s.body->getCenterOfMassPosition());
    }

    const int n = substeps_;
    const float h = dt / float(n);
    for (int k = 0; k < n; ++k) {
        // With dt = 0.02 and 4 substeps, h is 0.005 and f runs 0.25, 0.5, 0.75, 1. The last value
        // is exactly 1, so a kinematic body ends the tick on its target.
        const float f = float(k + 1) / float(n);
        for (const KinematicMove& m : kinematic) {
            btTransform t;
            t.setOrigin(m.from.getOrigin().lerp(m.to.getOrigin(), f));
            t.setRotation(m.from.getRotation().slerp(m.to.getRotation(), f));
            m.body->State().body->setWorldTransform(t);
        }
        if (!w.preHooks.empty()) {
            // The copy also means that a hook removed by another one during this pass is still
            // called once more. Pre-step hooks run in each substep and get h; post-step hooks run
            // once and get the whole dt.
            const std::vector<Hook> hooks = w.preHooks;  // a hook may remove itself
            for (const Hook& hk : hooks) hk.fn(h);
        }
        // With 0 as the maximum number of substeps Bullet takes h as a single step and keeps no
        // remainder of time for later.
        w.world->stepSimulation(h, 0, h);
    }

    // Write the simulated poses back to the objects.
    for (RigidBody* b : w.bodies) {
        BodyState& s = b->State();
        if (!s.inWorld) continue;
        Transform& t = b->GetTransform();
        if (b->IsKinematic()) {
            // The requested pose itself is written, not the blended one read back from Bullet, so
            // no rounding creeps in. The targets are then cleared: each request lasts for one
            // tick.
            if (s.movePosition) t.SetPosition(*s.movePosition);
            if (s.moveRotation) t.SetRotation(*s.moveRotation);
            s.movePosition.reset();
            s.moveRotation.reset();
        } else {
            btRigidBody& body = *s.body;
            if (s.maxAngularVelocity > 0) {
                const btVector3 av = body.getAngularVelocity();
                const btScalar len = av.length();
                // Scaling the whole vector keeps the axis of rotation: a spin of 20 with a limit
                // of 8 is multiplied by 0.4. The cap is applied once per tick, after the last
                // substep, and a limit of 0 or less means none.
                if (len > s.maxAngularVelocity)
                    body.setAngularVelocity(av * (s.maxAngularVelocity / len));
            }
            const btTransform& bt = body.getCenterOfMassTransform();
            const Quat rot = FromBt(bt.getRotation());
            // The reverse of BodyTransformFromObject: the rotated centre-of-mass offset is
            // subtracted to get back to the object's origin.
            t.SetPositionAndRotation(FromBt(bt.getOrigin()) - rot * b->GetCenterOfMass(), rot);
        }
        // Remembered so the next Sync does not take this write for a move by game code. Post-step
        // hooks run later, so an object they move does count as teleported.
        s.lastLocalPosition = t.GetLocalPosition();
        s.lastLocalRotation = t.GetLocalRotation();
    }
    if (!w.postHooks.empty()) {
        const std::vector<Hook> hooks = w.postHooks;
        for (const Hook& hk : hooks) hk.fn(dt);
    }
    ++stepCount_;
    // Reports are the last thing in the step (and may change the world).
    ReportContacts(world, w);
}

void Physics::OnObjectDestroyed(World& world, GameObject& obj) {
    (void)world;
    WorldState& w = *state_;
    const uint64_t serial = obj.Serial();
    auto& t = w.triggerPairs;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [serial](const TriggerPair& p) {
                               // The object can be on either side of a pair, so both serials are
                               // compared. A pair left behind would name an object that no longer
                               // exists.
                               return p.triggerSerial == serial || p.otherSerial == serial;
                           }),
            t.end());
    auto& c = w.contactPairs;
    c.erase(std::remove_if(c.begin(), c.end(),
                           [serial](const ContactPair& p) {
                               // Contact pairs have no fixed first side, so here too both serials
                               // are compared.
                               return p.serialA == serial || p.serialB == serial;
                           }),
            c.end());
}

void Physics::OnLayerChanged(World& world, GameObject& obj) {
    (void)world;
    (void)obj;
    // Only a flag is set: the next Sync compares each stored layer with the present one, so any
    // number of changes before it costs a single walk.
    state_->layersChanged = true;
}

void Physics::OnLiveChanged(World& world, GameObject& obj, bool live) {
    // The components register and unregister themselves in OnEnable / OnDisable; a change of
    // liveness can still re-parent what resolves to which body.
    (void)world;
    (void)obj;
    (void)live;
    state_->structureDirty = true;
}

}  // namespace sl
