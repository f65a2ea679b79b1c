// A physics frame of the test track with 0, 8, 32 and 64 cars driving, beside Bullet alone
// stepping the same bodies: the same static boxes and triggers, the same chassis compounds and
// btRaycastVehicle wheels, the same steering rule, no engine layer. The ratio of the two is the
// engine's cost over Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/TestTrack.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace {

using namespace sl;

constexpr float kStep = 0.02f;

// Start poses spread along the route in three lanes.
std::vector<std::pair<Vec3, Quat>> StartPoses(const std::vector<Vec3>& route, int cars) {
    std::vector<std::pair<Vec3, Quat>> out;
    const int n = int(route.size());
    for (int i = 0; i < cars; ++i) {
        const int at = (i / 3) * n / std::max(1, (cars + 2) / 3) % n;
        const Vec3 a = route[size_t(at)], b = route[size_t((at + 1) % n)];
        const Vec3 dir = glm::normalize(b - a);
        const Vec3 side = glm::cross(kUp, dir);
        out.push_back({a + side * (float(i % 3) - 1.0f) * 4.0f, LookRotation(dir)});
    }
    return out;
}

// The steering both sides use: aim at the waypoint ahead.
struct Pursuit {
    int target = 0;
    float Steer(const std::vector<Vec3>& route, const Vec3& pos, const Vec3& fwd) {
        Vec3 to = route[size_t(target)] - pos;
        to.y = 0;
        if (glm::length(to) < 18.0f) {
            target = (target + 1) % int(route.size());
            to = route[size_t(target)] - pos;
            to.y = 0;
        }
        Vec3 f = fwd;
        f.y = 0;
        if (glm::length(to) < 1e-3f || glm::length(f) < 1e-3f) return 0;
        return Clamp(SignedAngle(glm::normalize(f), glm::normalize(to), kUp) / 30.0f, -1, 1);
    }
};

int NearestAhead(const std::vector<Vec3>& route, const Vec3& p) {
    int best = 0;
    float bd = 1e30f;
    for (size_t i = 0; i < route.size(); ++i) {
        const float d = glm::length(route[i] - p);
        if (d < bd) {
            bd = d;
            best = int(i);
        }
    }
    return (best + 1) % int(route.size());
}

// Manifolds with contact points: how much colliding the frame did (both sides should be alike).
int Touching(btDispatcher& d) {
    int n = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i)
        n += d.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
}

// ---- The game ------------------------------------------------------------------------------

void BM_GameTrackFrame(benchmark::State& state) {
    const int cars = int(state.range(0));
    World world;
    const content::TestTrack track = content::BuildTestTrack(world);
    const std::vector<Vec3> route = track.route->GetComponent<TrackWaypoints>()->Points();
    std::vector<VehicleController*> vcs;
    std::vector<Pursuit> drivers;
    for (const auto& [p, r] : StartPoses(route, cars)) {
        GameObject* car = SpawnCar(world, "Vanta", p, r);
        vcs.push_back(car->GetComponent<VehicleController>());
        drivers.push_back({NearestAhead(route, p)});
    }
    auto drive = [&] {
        for (size_t i = 0; i < vcs.size(); ++i) {
            const Transform& t = vcs[i]->GetTransform();
            vcs[i]->SetThrottleInput(vcs[i]->GetForwardSpeed() < 108.0f ? 0.6f : 0.0f);
            vcs[i]->SetSteerInput(drivers[i].Steer(route, t.GetPosition(), t.Forward()));
        }
        world.Step(kStep);
    };
    for (int i = 0; i < 100; ++i) drive();  // under way
    for (auto _ : state) drive();
    state.counters["cars"] = cars;
    state.counters["touching"] = Touching(*GetPhysics(world).State().dispatcher);
}
BENCHMARK(BM_GameTrackFrame)->Arg(0)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// ---- Bullet alone --------------------------------------------------------------------------

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// Wheel rays in closed form against boxes, as the engine does them (Bullet's own cast is
// iterative and costs more on big boxes): the fairest baseline for the rest of the frame.
struct SlabRaycaster : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world;
    explicit SlabRaycaster(btDiscreteDynamicsWorld* w) : world(w) {}
    struct Gather : btBroadphaseRayCallback {
        std::vector<const btCollisionObject*> hits;
        bool process(const btBroadphaseProxy* p) override {
            hits.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
            return true;
        }
    };
    static bool Slab(const btTransform& tr, const btBoxShape* box, const btVector3& from,
                     const btVector3& to, btScalar& t, btVector3& n) {
        const btTransform inv = tr.inverse();
        const btVector3 o = inv(from), d = inv.getBasis() * (to - from);
        const btVector3 h = box->getHalfExtentsWithMargin();
        btScalar enter = -1e30f, exit = 1e30f;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < -h[i] || o[i] > h[i]) return false;
                continue;
            }
            btScalar a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            if (a > enter) enter = a, axis = i;
            exit = std::min(exit, b);
            if (enter > exit) return false;
        }
        if (axis < 0 || enter < 0 || enter > 1) return false;
        t = enter;
        btVector3 ln(0, 0, 0);
        ln[axis] = d[axis] > 0 ? -1 : 1;
        n = tr.getBasis() * ln;
        return true;
    }
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& r) override {
        Gather g;
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            g.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            g.m_signs[i] = g.m_rayDirectionInverse[i] < 0;
        }
        g.m_lambda_max = (to - from).length();
        world->getBroadphase()->rayTest(from, to, g);
        btScalar best = 2;
        const btCollisionObject* hit = nullptr;
        for (const btCollisionObject* o : g.hits) {
            if (!o->hasContactResponse() || !o->isStaticObject()) continue;
            btScalar t;
            btVector3 n;
            if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                Slab(o->getWorldTransform(), static_cast<const btBoxShape*>(o->getCollisionShape()),
                     from, to, t, n) &&
                t < best) {
                best = t;
                hit = o;
                r.m_hitNormalInWorld = n;
            }
        }
        if (!hit) return nullptr;
        r.m_distFraction = best;
        r.m_hitPointInWorld = from.lerp(to, best);
        return const_cast<btCollisionObject*>(hit);
    }
};

struct RawCar {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
    Pursuit driver;
};

void BulletAlone(benchmark::State& state, bool slabRays) {
    const int cars = int(state.range(0));
    // The same static geometry: read it off a built track.
    World layout;
    const content::TestTrack track = content::BuildTestTrack(layout);
    const std::vector<Vec3> route = track.route->GetComponent<TrackWaypoints>()->Points();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    for (BoxCollider* box : layout.FindComponents<BoxCollider>()) {
        const Transform& t = box->GetTransform();
        shapes.push_back(std::make_unique<btBoxShape>(Bt(box->GetSize() * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(Bt(t.GetRotation()), Bt(t.GetPosition())));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (box->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }

    const VehicleTuning tune = CarCatalog::Default().Find("Vanta")->tuning;
    btBoxShape chassis(Bt(tune.chassisSize * 0.5f));
    btBoxShape cabin(Bt(tune.cabinSize * 0.5f));
    btDefaultVehicleRaycaster stockRays(&world);
    SlabRaycaster slab(&world);
    btVehicleRaycaster& raycaster = slabRays ? static_cast<btVehicleRaycaster&>(slab) : stockRays;
    btRaycastVehicle::btVehicleTuning bt;
    bt.m_suspensionStiffness = tune.suspensionStiffness;
    bt.m_suspensionCompression = tune.suspensionCompression;
    bt.m_suspensionDamping = tune.suspensionDamping;
    bt.m_maxSuspensionTravelCm = tune.suspensionTravel * 100;
    bt.m_frictionSlip = tune.grip;
    bt.m_maxSuspensionForce = tune.mass * 9.81f * 4;
    std::vector<RawCar> fleet;
    for (const auto& [p, r] : StartPoses(route, cars)) {
        RawCar c;
        c.shape = std::make_unique<btCompoundShape>();
        c.shape->addChildShape(
            btTransform(btQuaternion::getIdentity(), Bt(tune.chassisCenter - tune.centerOfMass)),
            &chassis);
        c.shape->addChildShape(
            btTransform(btQuaternion::getIdentity(), Bt(tune.cabinCenter - tune.centerOfMass)),
            &cabin);
        btVector3 inertia;
        c.shape->calculateLocalInertia(tune.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(tune.mass, nullptr, c.shape.get(), inertia);
        c.body = std::make_unique<btRigidBody>(info);
        c.body->setWorldTransform(btTransform(Bt(r), Bt(p + r * tune.centerOfMass)));
        c.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(c.body.get());
        c.vehicle = std::make_unique<btRaycastVehicle>(bt, c.body.get(), &raycaster);
        c.vehicle->setCoordinateSystem(0, 1, 2);
        const float x = tune.trackHalfWidth, y = tune.wheelMountHeight;
        for (int w = 0; w < 4; ++w) {
            const Vec3 at(w % 2 ? x : -x, y, w < 2 ? tune.wheelBaseFront : tune.wheelBaseRear);
            c.vehicle
                ->addWheel(Bt(at - tune.centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           tune.suspensionRestLength, tune.wheelRadius, bt, w < 2)
                .m_rollInfluence = tune.rollInfluence;
        }
        world.addAction(c.vehicle.get());
        c.driver.target = NearestAhead(route, p);
        fleet.push_back(std::move(c));
    }
    auto drive = [&] {
        for (RawCar& c : fleet) {
            const btTransform& t = c.body->getCenterOfMassTransform();
            const btVector3 o = t.getOrigin(), f = t.getBasis().getColumn(2);
            const float steer =
                c.driver.Steer(route, Vec3(o.x(), o.y(), o.z()), Vec3(f.x(), f.y(), f.z()));
            const float v = float(c.body->getLinearVelocity().dot(f));
            const float force = v < 30 ? 6000.0f : 0.0f;
            for (int w = 0; w < 4; ++w) {
                c.vehicle->applyEngineForce(w >= 2 ? force * 0.5f : 0.0f, w);
                c.vehicle->setSteeringValue(w < 2 ? steer * 0.3f : 0.0f, w);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    };
    for (int i = 0; i < 100; ++i) drive();
    for (auto _ : state) drive();
    state.counters["cars"] = cars;
    state.counters["touching"] = Touching(dispatcher);
    for (RawCar& c : fleet) {
        world.removeAction(c.vehicle.get());
        world.removeRigidBody(c.body.get());
    }
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

// Bullet with its stock vehicle ray caster.
void BM_BulletAloneTrackFrame(benchmark::State& state) {
    BulletAlone(state, false);
}
BENCHMARK(BM_BulletAloneTrackFrame)
    ->Arg(0)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);

// Bullet with closed-form wheel rays, like the engine's: the rest of the frame compared.
void BM_BulletAloneSlabRaysTrackFrame(benchmark::State& state) {
    BulletAlone(state, true);
}
BENCHMARK(BM_BulletAloneSlabRaysTrackFrame)
    ->Arg(0)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
