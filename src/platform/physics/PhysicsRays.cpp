// Exact rays. Bullet answers rays against convex shapes with an iterative cast whose error grows
// with the shape's size (centimetres to decimetres on a kilometre-wide ground box), which no
// wheel can stand on. Boxes, spheres and capsules are intersected in closed form here; only
// triangle meshes go through Bullet, whose triangle test is exact.
#include <cmath>

#include "platform/physics/detail/BulletState.h"

namespace sl::physics_detail {

namespace {

struct CandidateList : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> objects;
    int groups = 0;
    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy->m_collisionFilterGroup & groups)
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Ray o + t d (t in 0..1) against an axis-aligned box of half extents h at the origin.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // Starting inside is no hit, as for every shape here.
    if (axis < 0 || enter < 0 || enter > 1) return false;
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t,
               btVector3& n) {
    const btVector3 m = o - c;
    const btScalar cc = m.dot(m) - r * r;
    if (cc <= 0) return false;  // inside
    const btScalar a = d.dot(d), b = m.dot(d);
    if (b >= 0) return false;  // pointing away
    const btScalar disc = b * b - a * cc;
    if (disc < 0) return false;
    const btScalar tt = (-b - std::sqrt(disc)) / a;
    if (tt < 0 || tt > 1) return false;
    t = tt;
    n = (m + d * tt).normalized();
    return true;
}

// A capsule along local axis `axis`, cylinder half length hh, radius r.
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar hh, btScalar r,
                btScalar& t, btVector3& n) {
    btVector3 a(0, 0, 0), b(0, 0, 0);
    a[axis] = -hh;
    b[axis] = hh;
    // Inside: the start is within r of the segment.
    const btScalar s0 = std::clamp(o[axis], -hh, hh);
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = s0;
    if ((o - onAxis).length2() <= r * r) return false;
    bool hit = false;
    btScalar best = 2;
    btVector3 bestN;
    // The side: distance to the axis, ignoring the axis component.
    btVector3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    const btScalar qa = dp.dot(dp), qb = op.dot(dp), qc = op.dot(op) - r * r;
    if (qa > btScalar(1e-14)) {
        const btScalar disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const btScalar tt = (-qb - std::sqrt(disc)) / qa;
            const btScalar along = o[axis] + d[axis] * tt;
            if (tt >= 0 && tt <= 1 && along >= -hh && along <= hh) {
                hit = true;
                best = tt;
                bestN = (op + dp * tt).normalized();
            }
        }
    }
    for (const btVector3& c : {a, b}) {
        btScalar tt;
        btVector3 nn;
        if (RaySphere(o, d, c, r, tt, nn) && tt < best) {
            hit = true;
            best = tt;
            bestN = nn;
        }
    }
    if (!hit) return false;
    t = best;
    n = bestN;
    return true;
}

// Around a car: the box holds the wheels with room to drive a few steps before it is rebuilt; a
// ray must stay a metre inside it, far beyond any rounding of the tests.
constexpr btScalar kNearReach = 6;
constexpr btScalar kNearMargin = 1;

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& boxLo,
            const btVector3& boxHi) {
    for (int i = 0; i < 3; ++i)
        if (!(lo[i] >= boxLo[i] + kNearMargin && hi[i] <= boxHi[i] - kNearMargin)) return false;
    return true;
}

// The fixed set's leaves touching the box, in the order of Bullet's ray walk: the same stack,
// the first child pushed first. A leaf the ray meets is in the box, and so is every node above.
void Collect(StaticRayCache& c, const NearBroadphase& bp, const btVector3& lo, const btVector3& hi) {
    const btDbvt& set = bp.m_sets[1];
    c.set = &set;
    c.lo = lo;
    c.hi = hi;
    c.leaves = set.m_leaves;
    c.opath = set.m_opath;
    c.leavesVersion = bp.FixedLeaves();
    c.shapeVersion = bp.FixedShape();
    c.orderStale = false;
    LeavesTouching(set, btDbvtVolume::FromMM(lo, hi), c.nodes);
}

// Hands the callback the gathered leaves the ray meets, by the walk's own test on a leaf (with
// the ray's own box: none), which every node above a leaf passes too.
void RayMeetsLeaves(const std::vector<const btDbvtNode*>& leaves, const btVector3& from,
                    btBroadphaseRayCallback& cb) {
    for (const btDbvtNode* leaf : leaves) {
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1.f;
        if (btRayAabb2(from, cb.m_rayDirectionInverse, cb.m_signs, bounds, tmin, 0.f,
                       cb.m_lambda_max))
            cb.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
}

// What btDbvtBroadphase::rayTest hands the callback, in its order: the moving set's leaves the
// ray meets, then the fixed set's. Near a car that set's part comes from the car's cache. While
// Bullet re-balances the fixed set the cached leaves stay right but their order may not: the
// cache is then marked, and the caller, for whom the order decides only ties, asks again with
// `near->set` cleared when it meets one that matters.
void Candidates(WorldState& w, const btVector3& from, const btVector3& to,
                btBroadphaseRayCallback& cb, StaticRayCache* near) {
    NearBroadphase& bp = *w.broadphase;
    const btDbvt& fixed = bp.m_sets[1];
    if (!near || !w.nearRayCaches ||
        !std::isfinite(from.x() + from.y() + from.z() + to.x() + to.y() + to.z())) {
        if (near) near->orderStale = false;
        bp.rayTest(from, to, cb);
        return;
    }
    const btDbvt& moving = bp.m_sets[0];
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 reach(kNearReach, kNearReach, kNearReach);
    // The moving set as the walk meets it, from the leaves round the car gathered at its first
    // ray since the set last changed: the same leaves in the same order (a leaf the ray meets
    // is in the box, and so is every node above it, and the gathering walk keeps the ray walk's
    // stack order).
    if (near->movingSet != &moving || near->movingVersion != bp.MovingVersion() ||
        !Inside(lo, hi, near->movingLo, near->movingHi)) {
        near->movingSet = &moving;
        near->movingVersion = bp.MovingVersion();
        near->movingLo = lo - reach;
        near->movingHi = hi + reach;
        LeavesTouching(moving, btDbvtVolume::FromMM(near->movingLo, near->movingHi),
                       near->movingNodes);
    }
    RayMeetsLeaves(near->movingNodes, from, cb);
    if (near->set != &fixed || near->leaves != fixed.m_leaves ||
        near->leavesVersion != bp.FixedLeaves() || !Inside(lo, hi, near->lo, near->hi))
        Collect(*near, bp, lo - reach, hi + reach);
    else if (near->opath != fixed.m_opath || near->shapeVersion != bp.FixedShape())
        near->orderStale = true;
    ++w.counters.nearRays;
    RayMeetsLeaves(near->nodes, from, cb);
}

struct MeshHit : btCollisionWorld::ClosestRayResultCallback {
    MeshHit(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
};

// One shape at a world transform; fraction and world normal of the nearest entry.
bool RayShape(const btCollisionShape* shape, const btTransform& tr, const btCollisionObject* obj,
              const btVector3& from, const btVector3& to, btScalar& t, btVector3& n) {
    const btTransform inv = tr.inverse();
    const btVector3 o = inv(from);
    const btVector3 d = inv.getBasis() * (to - from);
    btVector3 ln;
    bool hit = false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t,
                         ln);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(o, d, btVector3(0, 0, 0),
                            static_cast<const btSphereShape*>(shape)->getRadius(), t, ln);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            hit = RayCapsule(o, d, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), t, ln);
            break;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            MeshHit cb(from, to);
            btTransform f, e;
            f.setIdentity();
            f.setOrigin(from);
            e.setIdentity();
            e.setOrigin(to);
            btCollisionWorld::rayTestSingle(f, e, const_cast<btCollisionObject*>(obj), shape, tr,
                                            cb);
            if (!cb.hasHit()) return false;
            t = cb.m_closestHitFraction;
            n = cb.m_hitNormalWorld.normalized();
            return true;
        }
        default:
            return false;
    }
    if (!hit) return false;
    n = tr.getBasis() * ln;
    return true;
}

}  // namespace

void RayTestExact(WorldState& w, const btVector3& from, const btVector3& to,
                  const RayFilter& filter, std::vector<RayHitRaw>& out, StaticRayCache* near) {
    // Reused: four rays per car per step should not allocate.
    thread_local CandidateList cb;
    cb.objects.clear();
    cb.groups = filter.groups;
    btVector3 dir = to - from;
    const btScalar len = dir.length();
    if (len <= 0) return;
    dir /= len;
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = len;
    Candidates(w, from, to, cb, near);
    for (const btCollisionObject* obj : cb.objects) {
        if (!filter.Accept(obj)) continue;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& tr = obj->getWorldTransform();
        if (shape->isCompound()) {
            const auto* comp = static_cast<const btCompoundShape*>(shape);
            for (int c = 0; c < comp->getNumChildShapes(); ++c) {
                if (!filter.AcceptChild(obj, c)) continue;
                btScalar t;
                btVector3 n;
                if (RayShape(comp->getChildShape(c), tr * comp->getChildTransform(c), obj, from, to,
                             t, n))
                    out.push_back({obj, c, t, n});
            }
        } else {
            btScalar t;
            btVector3 n;
            if (RayShape(shape, tr, obj, from, to, t, n)) out.push_back({obj, -1, t, n});
        }
    }
}

}  // namespace sl::physics_detail
