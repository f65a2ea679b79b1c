// A physics frame of the test track with N cars driving laps, beside Bullet alone stepping the
// same bodies: the same static boxes and triggers, the same chassis compounds and
// btRaycastVehicle wheels, the same route, steering rule and cruising speed, no engine layer.
//
// Bullet's stock wheel rays miss the track's large ground box: its cars would rest on their
// chassis and never move, which makes a cheap frame and no baseline. So Bullet's side casts its
// wheel rays in closed form against boxes, as the engine does. Each side prints its cars' mean
// speed, the share of wheels on the ground and the touching contact pairs, so a reader sees both
// do the same work; BM_TrackFrameGameOverBullet times both in one run and prints the ratio and
// each side's fixed cost per frame (the intercept of frame time against cars).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/vehicles/CarCatalog.h"
#include "content/TestTrack.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace {

using namespace sl;

constexpr float kStep = 0.02f;
constexpr int kWarmFrames = 300;  // from the grid up to cruising speed
constexpr int kSampleEvery = 25;  // frames between looks at wheels and contacts
constexpr float kCruiseKmh = 54.0f;
constexpr const char* kCarKey = "Vanta";

// Both sides hold the same speed: full throttle below it, easing off over its last 10 km/h.
float CruiseThrottle(float kmh) {
    return Clamp((kCruiseKmh - kmh) / 10.0f, 0.0f, 1.0f);
}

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

// Manifolds with contact points: how much colliding a frame did.
int Touching(btDispatcher& d) {
    int n = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i)
        n += d.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
}

// What a side did over the timed frames.
struct Work {
    double kmhSum = 0;  // per car per frame
    double carFrames = 0;
    double wheelsDown = 0, wheels = 0;  // sampled
    double contacts = 0, samples = 0;   // sampled
    int frame = 0;

    void Report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "kmh"] = carFrames > 0 ? kmhSum / carFrames : 0.0;
        state.counters[prefix + "wheels_on_ground"] = wheels > 0 ? wheelsDown / wheels : 0.0;
        state.counters[prefix + "contacts"] = samples > 0 ? contacts / samples : 0.0;
    }
};

// ---- The game ------------------------------------------------------------------------------

class GameTrack {
public:
    explicit GameTrack(int cars) {
        const content::TestTrack track = content::BuildTestTrack(world_);
        route_ = track.route->GetComponent<TrackWaypoints>()->Points();
        for (const auto& [p, r] : StartPoses(route_, cars)) {
            GameObject* car = SpawnCar(world_, kCarKey, p, r);
            cars_.push_back(car->GetComponent<VehicleController>());
            drivers_.push_back({NearestAhead(route_, p)});
        }
        for (int i = 0; i < kWarmFrames; ++i) Frame(nullptr);
    }

    void Frame(Work* work) {
        for (size_t i = 0; i < cars_.size(); ++i) {
            VehicleController& vc = *cars_[i];
            const Transform& t = vc.GetTransform();
            const float kmh = vc.GetForwardSpeed();
            vc.SetThrottleInput(CruiseThrottle(kmh));
            vc.SetSteerInput(drivers_[i].Steer(route_, t.GetPosition(), t.Forward()));
            if (work) work->kmhSum += kmh;
        }
        world_.Step(kStep);
        if (!work) return;
        work->carFrames += double(cars_.size());
        if (work->frame++ % kSampleEvery) return;
        for (VehicleController* vc : cars_)
            for (int w = 0; w < vc->WheelCount(); ++w) {
                work->wheelsDown += vc->GetWheel(w).grounded;
                ++work->wheels;
            }
        work->contacts += Touching(*GetPhysics(world_).State().dispatcher);
        ++work->samples;
    }

private:
    World world_;
    std::vector<Vec3> route_;
    std::vector<VehicleController*> cars_;
    std::vector<Pursuit> drivers_;
};

// ---- Bullet alone --------------------------------------------------------------------------

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// Wheel rays in closed form against boxes, as the engine does them.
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

class BulletTrack {
    // The preset the game's car drives with (the tuning's own), for its steering lock.
    const DrivingPreset& Preset() const {
        const auto& presets = DrivingPresets();
        return presets[size_t(std::clamp(tune_.preset, 0, int(presets.size()) - 1))];
    }

public:
    explicit BulletTrack(int cars)
        : dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          tune_(CarCatalog::Default().Find(kCarKey)->tuning),
          chassis_(Bt(tune_.chassisSize * 0.5f)),
          cabin_(Bt(tune_.cabinSize * 0.5f)),
          rays_(&world_) {
        // The same static geometry: read it off a built track.
        World layout;
        const content::TestTrack track = content::BuildTestTrack(layout);
        route_ = track.route->GetComponent<TrackWaypoints>()->Points();
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        for (BoxCollider* box : layout.FindComponents<BoxCollider>()) {
            const Transform& t = box->GetTransform();
            shapes_.push_back(std::make_unique<btBoxShape>(Bt(box->GetSize() * 0.5f)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes_.back().get());
            o->setWorldTransform(btTransform(Bt(t.GetRotation()), Bt(t.GetPosition())));
            o->setCollisionFlags(
                btCollisionObject::CF_STATIC_OBJECT |
                (box->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            world_.addCollisionObject(
                o.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            o->forceActivationState(ISLAND_SLEEPING);
            statics_.push_back(std::move(o));
        }
        btRaycastVehicle::btVehicleTuning bt;
        bt.m_suspensionStiffness = tune_.suspensionStiffness;
        bt.m_suspensionCompression = tune_.suspensionCompression;
        bt.m_suspensionDamping = tune_.suspensionDamping;
        bt.m_maxSuspensionTravelCm = tune_.suspensionTravel * 100;
        bt.m_frictionSlip = tune_.grip;
        bt.m_maxSuspensionForce = tune_.mass * 9.81f * 4;
        for (const auto& [p, r] : StartPoses(route_, cars)) {
            Car c;
            c.shape = std::make_unique<btCompoundShape>();
            c.shape->addChildShape(btTransform(btQuaternion::getIdentity(),
                                               Bt(tune_.chassisCenter - tune_.centerOfMass)),
                                   &chassis_);
            c.shape->addChildShape(btTransform(btQuaternion::getIdentity(),
                                               Bt(tune_.cabinCenter - tune_.centerOfMass)),
                                   &cabin_);
            btVector3 inertia;
            c.shape->calculateLocalInertia(tune_.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(tune_.mass, nullptr, c.shape.get(),
                                                          inertia);
            c.body = std::make_unique<btRigidBody>(info);
            c.body->setWorldTransform(btTransform(Bt(r), Bt(p + r * tune_.centerOfMass)));
            c.body->setActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(c.body.get());
            c.vehicle = std::make_unique<btRaycastVehicle>(bt, c.body.get(), &rays_);
            c.vehicle->setCoordinateSystem(0, 1, 2);
            const float x = tune_.trackHalfWidth, y = tune_.wheelMountHeight;
            for (int w = 0; w < 4; ++w) {
                const Vec3 at(w % 2 ? x : -x, y,
                              w < 2 ? tune_.wheelBaseFront : tune_.wheelBaseRear);
                c.vehicle
                    ->addWheel(Bt(at - tune_.centerOfMass), btVector3(0, -1, 0),
                               btVector3(-1, 0, 0), tune_.suspensionRestLength, tune_.wheelRadius,
                               bt, w < 2)
                    .m_rollInfluence = tune_.rollInfluence;
            }
            world_.addAction(c.vehicle.get());
            c.driver.target = NearestAhead(route_, p);
            cars_.push_back(std::move(c));
        }
        for (int i = 0; i < kWarmFrames; ++i) Frame(nullptr);
    }

    ~BulletTrack() {
        for (Car& c : cars_) {
            world_.removeAction(c.vehicle.get());
            world_.removeRigidBody(c.body.get());
        }
        for (auto& o : statics_) world_.removeCollisionObject(o.get());
    }

    void Frame(Work* work) {
        for (Car& c : cars_) {
            const btTransform& t = c.body->getCenterOfMassTransform();
            const btVector3 o = t.getOrigin(), f = t.getBasis().getColumn(2);
            const float steer =
                c.driver.Steer(route_, Vec3(o.x(), o.y(), o.z()), Vec3(f.x(), f.y(), f.z()));
            const float kmh = float(c.body->getLinearVelocity().dot(f)) * 3.6f;
            // The game's lock: narrowing with speed as the car's own preset has it.
            const float lock = SteerLock(tune_, Preset(), std::fabs(kmh) / 3.6f);
            const float force = CruiseThrottle(kmh) * kDriveForce;
            for (int w = 0; w < 4; ++w) {
                c.vehicle->applyEngineForce(w >= 2 ? force * 0.5f : 0.0f, w);
                c.vehicle->setSteeringValue(w < 2 ? steer * lock * kDeg2Rad : 0.0f, w);
            }
            if (work) work->kmhSum += kmh;
        }
        world_.stepSimulation(kStep, 0, kStep);
        if (!work) return;
        work->carFrames += double(cars_.size());
        if (work->frame++ % kSampleEvery) return;
        for (const Car& c : cars_)
            for (int w = 0; w < c.vehicle->getNumWheels(); ++w) {
                work->wheelsDown += c.vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact;
                ++work->wheels;
            }
        work->contacts += Touching(dispatcher_);
        ++work->samples;
    }

private:
    static constexpr float kDriveForce = 6000.0f;  // N at the rear wheels, full throttle

    struct Car {
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        Pursuit driver;
    };

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    VehicleTuning tune_;
    btBoxShape chassis_, cabin_;
    SlabRaycaster rays_;
    std::vector<Vec3> route_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<Car> cars_;
};

// ---- One side at a time ------------------------------------------------------------------

template <class Side>
void TrackFrame(benchmark::State& state) {
    Side side(int(state.range(0)));
    Work work;
    for (auto _ : state) side.Frame(&work);
    state.counters["cars"] = double(state.range(0));
    work.Report(state, "");
}

void BM_TrackFrameGame(benchmark::State& state) {
    TrackFrame<GameTrack>(state);
}
BENCHMARK(BM_TrackFrameGame)->Arg(0)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_TrackFrameBullet(benchmark::State& state) {
    TrackFrame<BulletTrack>(state);
}
BENCHMARK(BM_TrackFrameBullet)->Arg(0)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// ---- Both sides in one run ---------------------------------------------------------------

// Every iteration steps the game's track and Bullet's, at 0, 8, 32 and 64 cars, a block of
// frames each: a busy machine slows all eight alike, and each keeps its caches warm within its
// block. The time per iteration is one round of all eight. Counters: each side's median frame
// (us), the ratio game / Bullet per car count, and each side's straight line through the
// medians with cars: the fixed cost of a frame (us; the empty track's frame is the _us_0
// counter) and the cost of one more car (us).
void BM_TrackFrameGameOverBullet(benchmark::State& state) {
    constexpr int kBlock = 10;
    const std::vector<int> counts{0, 8, 32, 64};
    std::vector<std::unique_ptr<GameTrack>> games;
    std::vector<std::unique_ptr<BulletTrack>> bullets;
    for (int n : counts) {
        games.push_back(std::make_unique<GameTrack>(n));
        bullets.push_back(std::make_unique<BulletTrack>(n));
    }
    std::vector<Work> gameWork(counts.size()), bulletWork(counts.size());
    std::vector<std::vector<double>> gameUs(counts.size()), bulletUs(counts.size());
    for (auto _ : state) {
        for (size_t i = 0; i < counts.size(); ++i) {
            gameUs[i].push_back(
                bench::MicrosPerCall(kBlock, [&] { games[i]->Frame(&gameWork[i]); }));
            bulletUs[i].push_back(
                bench::MicrosPerCall(kBlock, [&] { bullets[i]->Frame(&bulletWork[i]); }));
        }
    }
    std::vector<double> x, game, bullet;
    for (size_t i = 0; i < counts.size(); ++i) {
        const std::string n = std::to_string(counts[i]);
        x.push_back(counts[i]);
        game.push_back(bench::Median(gameUs[i]));
        bullet.push_back(bench::Median(bulletUs[i]));
        state.counters["game_us_" + n] = game.back();
        state.counters["bullet_us_" + n] = bullet.back();
        if (counts[i] > 0) state.counters["ratio_" + n] = game.back() / bullet.back();
    }
    // The line through the frames with cars only: the empty track is no point of it.
    x.erase(x.begin());
    game.erase(game.begin());
    bullet.erase(bullet.begin());
    const bench::Line g = bench::FitLine(x, game), b = bench::FitLine(x, bullet);
    state.counters["game_fixed_us"] = g.intercept;
    state.counters["bullet_fixed_us"] = b.intercept;
    state.counters["game_per_car_us"] = g.slope;
    state.counters["bullet_per_car_us"] = b.slope;
    // The work both sides did, at 64 cars.
    gameWork.back().Report(state, "game_");
    bulletWork.back().Report(state, "bullet_");
}
BENCHMARK(BM_TrackFrameGameOverBullet)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace
