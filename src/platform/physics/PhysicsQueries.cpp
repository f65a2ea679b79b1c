// Queries: overlap sphere and rays, filtered by the colliders' own layers, in a fixed order.
#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"

namespace sl {

using namespace physics_detail;

namespace {

// Solid groups are in every query's mask; the flag only adds the trigger ones. Overlaps and rays
// share this, so both see the same set.
int QueryMask(bool includeTriggers) {
    return kSolidGroups | (includeTriggers ? kTriggerGroups : 0);
}

bool LayerIn(const Collider& c, LayerMask mask) {
    return (mask & LayerBit(c.GetGameObject().GetLayer())) != 0;
}

// Colliders on one object share a serial, so the component index breaks the tie and the order
// doesn't depend on the order Bullet reports them in.
bool BySerial(const Collider* a, const Collider* b) {
    const auto& x = a->State();
    const auto& y = b->State();
    return x.serial != y.serial ? x.serial < y.serial : x.componentIndex < y.componentIndex;
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    LayerMask layers = kAllLayers;
    int groups = 0;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // This replaces Bullet's default test rather than adding to it: only the proxy's group is
        // checked, not the proxy's own mask.
        if ((proxy->m_collisionFilterGroup & groups) == 0) return false;
        // What has no collider on the asked layers is left out before the narrow phase: the
        // city's ground and walls would otherwise be tested shape against shape at every query.
        return layers == kAllLayers || AnyColliderIn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // A coarse test per object: a body passes as soon as one of its colliders is on an asked
    // layer, so addSingleResult must still check the collider that was really touched. Null
    // entries among the children are skipped.
    bool AnyColliderIn(const btCollisionObject* o) const {
        const auto* tag = o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
        if (!tag) return true;  // not ours: the result filter decides
        if (tag->kind == ObjectTag::kCollider) return LayerIn(*static_cast<const Collider*>(tag->owner), layers);
        for (const Collider* c : static_cast<const RigidBody*>(tag->owner)->State().children)
            if (c && LayerIn(*c, layers)) return true;
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet can report points for shapes that are close but still apart, with a positive
        // distance; touching at exactly 0 counts as an overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive as either of the two wrappers, so the other side is picked by
        // comparing object pointers.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        if (index < 0) index = other->m_index;
        Collider* c = ColliderOf(other->getCollisionObject(), index);
        // Runs once per contact point, so one collider can be pushed several times; OverlapSphere
        // removes the repeats.
        if (c && LayerIn(*c, layers)) found.push_back(c);
        return 0;
    }
};

struct LayerRayFilter : RayFilter {
    LayerMask layers = kAllLayers;
    // RayTestExact passes the child's index in a compound shape, or -1 for a single shape.
    bool AcceptChild(const btCollisionObject* o, int child) const override {
        const Collider* c = ColliderOf(o, child);
        return c && LayerIn(*c, layers);
    }
    bool Accept(const btCollisionObject* o) const override {
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return false;
        if (tag->kind == ObjectTag::kBody) return true;  // children decide
        return AcceptChild(o, -1);
    }
};

// Only exactly equal distances fall through to the serial. Both colliders must be non-null, which
// RaycastAll ensures before it sorts.
bool HitLess(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return BySerial(a.collider, b.collider);
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask layerMask,
                                              bool includeTriggers) {
    std::vector<Collider*> out;
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0) || !std::isfinite(radius)) return out;
    WorldState& w = *state_;
    // Sync needs the World, which any registered collider can supply. It must run before the test,
    // or moves made since the last step would be missed.
    if (!w.colliders.empty()) Sync(w.colliders.front()->GetWorld());
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.probe = &probe;
    cb.layers = layerMask;
    cb.groups = QueryMask(includeTriggers);
    cb.m_collisionFilterGroup = kGroupQuery;
    cb.m_collisionFilterMask = cb.groups;
    w.world->contactTest(&probe, cb);
    out = std::move(cb.found);
    // Sorting has to come first because unique drops only neighbours: serials 9, 4, 9 become 4, 9,
    // 9 and then 4, 9.
    std::sort(out.begin(), out.end(), BySerial);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, LayerMask layerMask,
                                            bool includeTriggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return out;
    WorldState& w = *state_;
    if (!w.colliders.empty()) Sync(w.colliders.front()->GetWorld());
    LayerRayFilter filter;
    filter.layers = layerMask;
    filter.groups = QueryMask(includeTriggers);
    // Dividing by the length makes the ray's fraction scale with maxDistance: direction (0, 0, 2)
    // with maxDistance 10 ends 10 units away, and a fraction of 0.25 gives distance 2.5.
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * maxDistance);
    std::vector<RayHitRaw> raw;
    RayTestExact(w, from, to, filter, raw);
    for (const RayHitRaw& r : raw) {
        RaycastHit h;
        h.collider = ColliderOf(r.object, r.child);
        if (!h.collider) continue;
        h.rigidBody = h.collider->State().body;
        h.distance = float(r.fraction) * maxDistance;
        h.point = FromBt(from.lerp(to, r.fraction));
        h.normal = FromBt(r.normal);
        out.push_back(h);
    }
    std::sort(out.begin(), out.end(), HitLess);
    return out;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask layerMask,
                                           bool includeTriggers) {
    // All hits, then the first: ties at one distance resolve by serial, not by tree order.
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
    // Also the result for a zero direction or an unusable maxDistance, for which RaycastAll
    // returns an empty list.
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace sl
