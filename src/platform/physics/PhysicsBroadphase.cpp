// The broadphase's pair search for moved bodies against the fixed set, from each body's near
// leaves, and the world's per-step walks over the objects that can be awake (see NearBroadphase
// and SteppedWorld in BulletState.h).
#include "platform/physics/detail/BulletState.h"

#include "platform/physics/RigidBody.h"

namespace sl::physics_detail {

namespace {

// Round a moved body: the box its near leaves are gathered in holds its leaf with this much room
// on every side, a few steps of driving before they are gathered again.
constexpr btScalar kPairReach = 6;

// What Bullet's tree collider does with a pair of touching leaves: hand their proxies to the
// pair cache (which keeps a pair once), a leaf never with itself.
struct AddPair : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    btDbvtBroadphase* bp = nullptr;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                            static_cast<btDbvtProxy*>(b->data));
        ++bp->m_newpairs;
    }
};

bool Holds(const btVector3& lo, const btVector3& hi, const btDbvtVolume& v) {
    const btVector3& mi = v.Mins();
    const btVector3& mx = v.Maxs();
    for (int i = 0; i < 3; ++i)
        if (!(mi[i] >= lo[i] && mx[i] <= hi[i])) return false;
    return true;
}

}  // namespace

void LeavesTouching(const btDbvt& set, const btDbvtVolume& box, std::vector<const btDbvtNode*>& out) {
    out.clear();
    if (!set.m_root) return;
    thread_local std::vector<const btDbvtNode*> stack;
    stack.assign(1, set.m_root);
    while (!stack.empty()) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        if (!Intersect(n->volume, box)) continue;
        if (n->isinternal()) {
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
        } else {
            out.push_back(n);
        }
    }
}

void NearBroadphase::Gather(Near& n, const btDbvtVolume& v) {
    const btVector3 reach(kPairReach, kPairReach, kPairReach);
    n.lo = v.Mins() - reach;
    n.hi = v.Maxs() + reach;
    n.leaves = fixedLeaves_;
    n.shape = fixedShape_;
    LeavesTouching(m_sets[1], btDbvtVolume::FromMM(n.lo, n.hi), n.nodes);
}

btBroadphaseProxy* NearBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int shapeType, void* userPtr, int group, int mask,
                                               btDispatcher* dispatcher) {
    ++movingVersion_;
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                         dispatcher);
}

void NearBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
    ++movingVersion_;
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    const bool wasFixed = proxy->stage == STAGECOUNT;
    if (wasFixed) ++fixedLeaves_;  // it leaves the fixed set for the moving one
    if (!nearPairs || m_deferedcollide) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's own update of the leaf, its pair search held back: it searches when the body
    // left the fixed set or outgrew its leaf's margin, and counts the latter in m_updates_done.
    const unsigned updatesBefore = m_updates_done;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    if (!wasFixed && m_updates_done == updatesBefore) return;

    AddPair add;
    add.bp = this;
    const btDbvtNode* leaf = proxy->leaf;
    const btDbvtVolume& v = leaf->volume;
    if (m_sets[1].m_root) {
        Near& n = near_[absproxy];
        if (n.leaves != fixedLeaves_ || !Holds(n.lo, n.hi, v)) Gather(n, v);
        hits_.clear();
        int fresh = 0;  // pairs this move makes
        for (const btDbvtNode* f : n.nodes) {
            if (!Intersect(f->volume, v)) continue;
            hits_.push_back(f);
            auto* a = static_cast<btDbvtProxy*>(f->data);
            if (fresh < 2 && m_paircache->needsBroadphaseCollision(a, proxy) && !m_paircache->findPair(a, proxy))
                ++fresh;
        }
        // Re-balanced since the leaves were gathered: their order counts only for the order
        // in which new pairs enter the cache.
        if (n.shape != fixedShape_ && fresh > 1) {
            Gather(n, v);
            hits_.clear();
            for (const btDbvtNode* f : n.nodes)
                if (Intersect(f->volume, v)) hits_.push_back(f);
        }
        for (const btDbvtNode* f : hits_) add.Process(f, leaf);
        ++nearPairMoves;
    }
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, leaf, add);
}

void NearBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++movingVersion_;
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++fixedLeaves_;
    near_.erase(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void NearBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The step's re-balancing pass runs while leaves are still to be re-balanced; then the
    // bodies resting since two steps move into the fixed set.
    ++movingVersion_;
    if (m_fixedleft != 0) ++fixedShape_;
    if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++fixedLeaves_;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void NearBroadphase::resetPool(btDispatcher* dispatcher) {
    ++movingVersion_;
    ++fixedLeaves_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace sl::physics_detail

namespace sl::physics_detail {

// ---- SteppedWorld ---------------------------------------------------------------------------

SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The world owns its island manager and frees it as it made it: aligned, placed.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* mem = btAlignedAlloc(sizeof(SteppedIslands), 16);
    m_islandManager = new (mem) SteppedIslands(*this);
    m_ownsIslandManager = true;
}

void SteppedWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    dirty_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void SteppedWorld::removeCollisionObject(btCollisionObject* o) {
    dirty_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void SteppedWorld::addRigidBody(btRigidBody* body) {
    dirty_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void SteppedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    dirty_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
    dirty_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& SteppedWorld::Waking() {
    if (dirty_ || count_ != m_collisionObjects.size()) {
        waking_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            // A static collider that is no body: asleep from its registration, never woken,
            // and never in an island (see SteppedIslands).
            if (o->isStaticObject() && !btRigidBody::upcast(o)) {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
                o->setHitFraction(btScalar(1));
                continue;
            }
            waking_.push_back(o);
        }
        dirty_ = false;
        count_ = m_collisionObjects.size();
    }
    return waking_;
}

void SteppedWorld::updateAabbs() {
    if (allObjects || m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : Waking())
        if (o->isActive()) updateSingleAabb(o);
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
    if (allObjects) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    for (btCollisionObject* o : Waking()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

// Where Bullet damps each body before the solver adds forces and contacts, the body's drag:
// v <- v / (1 + drag * dt), the same for the angular velocity, for any drag of 0 or more (Bullet
// takes 0..1 as a share lost per second and clamps the rest).
void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        const auto* tag = static_cast<const ObjectTag*>(body->getUserPointer());
        if (tag && tag->kind == ObjectTag::kBody) {
            const auto* owner = static_cast<const RigidBody*>(tag->owner);
            if (const float d = owner->GetDrag(); d > 0)
                body->setLinearVelocity(body->getLinearVelocity() / (btScalar(1) + d * timeStep));
            if (const float d = owner->GetAngularDrag(); d > 0)
                body->setAngularVelocity(body->getAngularVelocity() / (btScalar(1) + d * timeStep));
        }
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

// ---- SteppedIslands -------------------------------------------------------------------------

void SteppedIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    if (world_.allObjects) {
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    int index = 0;
    for (btCollisionObject* o : world_.Waking()) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void SteppedIslands::storeIslandActivationState(btCollisionWorld* world) {
    if (world_.allObjects) {
        btSimulationIslandManager::storeIslandActivationState(world);
        return;
    }
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* o : world_.Waking()) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(islands.find(index));
            // The element's place in the world's array, which the island walks index.
            islands.getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

}  // namespace sl::physics_detail
