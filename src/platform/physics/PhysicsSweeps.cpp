// Sphere sweeps through Bullet's convex cast, filtered by the colliders' own layers. The cast's
// error grows with the shapes' size (centimetres on buildings), which is fine for keeping a
// camera out of walls; wheels use the exact rays.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletState.h"

namespace sl {

using namespace physics_detail;

namespace {

// A null collider is in no layer, and neither is one whose layer lies outside 0..31, because
// LayerBit gives 0 for it.
bool InLayers(const Collider* c, LayerMask mask) {
    return c && (mask & LayerBit(c->GetGameObject().GetLayer())) != 0;
}

// Keeps the nearest accepted hit of one sweep. needsCollision rejects whole objects early;
// addSingleResult then decides for the single collider that was hit.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    LayerMask layers = kAllLayers;
    // Colliders the sphere already overlaps at the origin. They are ignored for the entire cast,
    // so a sphere starting inside one can leave it and still hit something else.
    std::vector<Collider*> startInside;
    Collider* hit = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & kSolidGroups)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return false;
        // A body's children carry their own layers: they are checked per hit.
        return tag->kind == ObjectTag::kBody || InLayers(ColliderOf(o, -1), layers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const auto* tag = static_cast<const ObjectTag*>(r.m_hitCollisionObject->getUserPointer());
        int child = -1;
        // Compound children come back as the "triangle" index of the local shape info.
        if (tag && tag->kind == ObjectTag::kBody && r.m_localShapeInfo)
            child = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = ColliderOf(r.m_hitCollisionObject, child);
        // A refused hit returns the current closest fraction, leaving the search as it was. Equal
        // fractions are refused too, so the first of two ties stays.
        if (!InLayers(c, layers) || r.m_hitFraction >= m_closestHitFraction ||
            std::find(startInside.begin(), startInside.end(), c) != startInside.end())
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        // Despite its name, this point is in world space for convex sweeps, so it is not
        // transformed as the normal may be.
        point = r.m_hitPointLocal;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, float radius,
                                              LayerMask layerMask) {
    // The tests below are written as !(x > 0) so that NaN is refused along with zero and negative
    // values.
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(maxDistance) || !(radius > 0) ||
        !std::isfinite(radius))
        return std::nullopt;
    WorldState& w = *state_;
    if (!w.colliders.empty()) Sync(w.colliders.front()->GetWorld());
    btSphereShape sphere(radius);
    // Dividing by the length makes maxDistance a world distance: direction (0, 0, 2) with
    // maxDistance 10 ends 10 along z, not 20.
    const Vec3 end = origin + direction / len * maxDistance;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    SweepCollector cb;
    cb.layers = layerMask;
    // Has to be filled before the sweep, since addSingleResult looks colliders up in it.
    cb.startInside = OverlapSphere(origin, radius, layerMask);
    cb.m_collisionFilterGroup = kGroupQuery;
    cb.m_collisionFilterMask = kSolidGroups;
    w.world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit h;
    h.collider = cb.hit;
    h.rigidBody = cb.hit->State().body;
    // The distance travelled by the sphere's centre, not the distance to the touched point: a
    // fraction of 0.25 over 10 gives 2.5.
    h.distance = cb.m_closestHitFraction * maxDistance;
    h.point = FromBt(cb.point);
    const Vec3 n = FromBt(cb.normal);
    // A normal too short to normalise is replaced by one facing back along the cast, so the caller
    // gets a unit vector.
    h.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -direction / len;
    return h;
}

}  // namespace sl
