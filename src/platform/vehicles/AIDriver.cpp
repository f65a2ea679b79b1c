#include "platform/vehicles/AIDriver.h"

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/CarGrid.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {

namespace {

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

// The cars of a world and where they are: the list is refreshed at most four times a second
// and the positions (with the grid over them) once a physics step, so a thousand AI cars
// looking for cars in their lane do not each search the scene or look at every other car.
struct CarRoster {
    struct Car {
        Ref<VehicleController> car;
        Vec3 position{0};
    };
    double listedAt = -1.0;
    double placedAt = -1.0;
    std::vector<Car> cars;
    std::vector<Vec3> positions;  // of cars, for the grid
    CarGrid grid;
    std::vector<int> near;  // a query's answer, reused
};

CarRoster& Cars(World& world) {
    CarRoster& r = world.Static<CarRoster>();
    const double now = world.GetTime().time;
    if (r.listedAt < 0.0 || now - r.listedAt >= 0.25 || now < r.listedAt) {
        r.cars.clear();
        for (VehicleController* v : world.FindComponents<VehicleController>())
            r.cars.push_back({v, Vec3(0)});
        r.listedAt = now;
        r.placedAt = -1.0;
    }
    if (r.placedAt != now) {
        r.positions.clear();
        for (CarRoster::Car& c : r.cars) {
            if (VehicleController* v = c.car.Get()) c.position = v->GetTransform().GetPosition();
            r.positions.push_back(c.position);
        }
        r.grid.Build(r.positions);
        r.placedAt = now;
    }
    return r;
}

// A car held by the game (no control, engine off, parked on the handbrake) is not stuck.
bool CanMove(const VehicleController& vc) {
    return vc.CanControl() && vc.IsEngineRunning() && vc.GetCodeInputs().handbrake <= 0.0f;
}

// A driver gives up on the chase route and heads straight at a target this close.
constexpr float kDirectChaseRange = 60.0f;

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

void AIDriver::Awake() {
    vehicle_ = GetComponent<VehicleController>();
    if (!vehicle_)
        GetLog().Write("AIDriver: " + GetGameObject().Path() + " has no VehicleController");
}

void AIDriver::Claim() {
    if (!vehicle_) vehicle_ = GetComponent<VehicleController>();
    if (VehicleController* vc = vehicle_.Get()) {
        vc->SetDriver(this);
        // The player's registered car stays the player's once this driver lets go.
        vc->SetAIDriven(!drivesPlayer && VehicleSceneManager::GetPlayerVehicle(GetWorld()) != vc);
    }
}

void AIDriver::OnEnable() {
    Claim();
    segment_ = -1;
    chaseSegment_ = -1;
    stuckTimer_ = 0.0f;
    recoverTimer_ = 0.0f;
}

void AIDriver::OnDisable() {
    if (VehicleController* vc = vehicle_.Get()) {
        if (vc->GetDriver() == this) {
            vc->SetDriverInputs({});
            vc->SetDriver(nullptr);
        }
    }
}

// ---- Route ----------------------------------------------------------------------------------

void AIDriver::SetLine(std::vector<Vec3> pts, bool loop, bool stopAtEnd) {
    const bool sameCount = pts.size() == route_.size();
    route_ = pts;
    routeLoop_ = loop;
    lineCornerCut_ = cornerCut;
    line_.Set(std::move(pts), loop, stopAtEnd, cornerCut);
    if (!sameCount) segment_ = -1;
}

void AIDriver::SetPath(GameObject* waypointContainer) {
    pathObject_ = waypointContainer;
    route_.clear();
    line_.Clear();
    segment_ = -1;
    laps_ = 0;
    if (waypointContainer && !waypointContainer->GetComponent<TrackWaypoints>())
        GetLog().Write("AIDriver: " + waypointContainer->Path() + " has no TrackWaypoints");
    SyncPath();
}

void AIDriver::SetPoints(std::vector<Vec3> points, bool loop, bool stopAtEnd) {
    pathObject_.Reset();
    route_.clear();
    segment_ = -1;
    laps_ = 0;
    SetLine(std::move(points), loop, stopAtEnd);
}

void AIDriver::DriveTo(const Vec3& destination) {
    const Vec3 from = GetTransform().GetPosition();
    SetPoints(RoadNetwork::RouteBetween(GetWorld(), from, destination).points, false, true);
}

void AIDriver::ClearPath() {
    pathObject_.Reset();
    route_.clear();
    line_.Clear();
    segment_ = -1;
}

void AIDriver::SyncPath() {
    GameObject* obj = pathObject_.Get();
    if (!obj) return;
    sinceSync_ = 0.0f;
    const TrackWaypoints* wp = obj->GetComponent<TrackWaypoints>();
    if (!wp) return;
    std::vector<Vec3> pts = wp->Points();
    // Waypoints are read live (a course may be moved); the line is rebuilt only on a change.
    if (pts != route_ || wp->loop != routeLoop_ || cornerCut != lineCornerCut_)
        SetLine(std::move(pts), wp->loop, true);
}

bool AIDriver::Arrived() const {
    if (line_.Empty() || !line_.StopsAtEnd()) return false;
    const DrivingLine::Where w =
        line_.Locate(GetTransform().GetPosition(), segment_ < 0 ? -1 : segment_);
    const VehicleController* vc = vehicle_.Get();
    const float speed = vc ? vc->GetSpeed() : 0.0f;
    return line_.DistanceToEnd(w, arriveDistance) + w.offLine <= arriveDistance && speed < 5.0f;
}

void AIDriver::ResetToRoute() {
    VehicleController* vc = vehicle_.Get();
    if (!vc || line_.Empty()) return;
    const DrivingLine::Where w = line_.Locate(GetTransform().GetPosition(), -1);
    Vec3 dir = Flat(line_.PointAhead(w, 5.0f) - w.point);
    if (glm::length(dir) < 1e-3f) dir = Flat(GetTransform().Forward());
    vc->PlaceAtRest(w.point, LookRotation(dir, kUp));
    vc->ResetCar();  // down onto the road under the point, wheels hanging, at rest
    segment_ = w.segment;
    ++resetCount_;
    stuckTimer_ = 0.0f;
    recoverTimer_ = 0.0f;
    attempts_ = 0;
}

DrivingLine::Limits AIDriver::Limits() const {
    return {corneringGrip, brakingDeceleration, brakeLookAhead, arriveDistance};
}

// ---- Targets --------------------------------------------------------------------------------

void AIDriver::RefreshTargets() {
    detectAccumulator_ = 0.0f;
    const Vec3 me = GetTransform().GetPosition();
    const float radius = static_cast<float>(detectionRadius);
    if (!targetTag.empty()) {
        for (GameObject* o : GetWorld().FindAllWithTag(targetTag)) {
            if (&o->GetRoot() == &GetGameObject().GetRoot()) continue;  // not ourselves
            if (Distance(o->GetTransform().GetPosition(), me) > radius) continue;
            const ObjectRef ref(o);
            if (std::find(targetsInZone.begin(), targetsInZone.end(), ref) == targetsInZone.end()) {
                targetsInZone.push_back(ref);
                if (onTargetEnter) onTargetEnter(*o);
            }
            if (onTargetInRadius) onTargetInRadius(*o);
        }
    }
    bool emptiedByDistance = false;
    for (size_t i = 0; i < targetsInZone.size();) {
        GameObject* o = targetsInZone[i].Get();
        if (!o || !o->IsLive()) {
            targetsInZone.erase(targetsInZone.begin() + static_cast<long>(i));
            if (onTargetLeave) onTargetLeave(o, false);
            continue;
        }
        if (Distance(o->GetTransform().GetPosition(), me) > radius * 1.1f) {
            targetsInZone.erase(targetsInZone.begin() + static_cast<long>(i));
            if (onTargetLeave) onTargetLeave(o, true);
            if (targetsInZone.empty()) emptiedByDistance = true;
            continue;
        }
        ++i;
    }
    if (emptiedByDistance && onZoneEmptied) onZoneEmptied();
    chaseTarget.Reset();
    float best = std::numeric_limits<float>::infinity();
    for (const ObjectRef& r : targetsInZone) {
        const float d = Distance(r->GetTransform().GetPosition(), me);
        if (d < best) {
            best = d;
            chaseTarget = r;
        }
    }
}

void AIDriver::ResetDriver() {
    targetsInZone.clear();
    chaseTarget.Reset();
    detectAccumulator_ = 0.0f;
    throttleInput_ = 1.0f;
    stuckTimer_ = 0.0f;
    recoverTimer_ = 0.0f;
    attempts_ = 0;
    chaseRouting_ = false;
    if (onReset) onReset();
}

void AIDriver::Update() {
    detectAccumulator_ += GetTime().deltaTime;
    if (detectAccumulator_ >= detectionInterval) RefreshTargets();
}

GameObject* AIDriver::ActiveTarget() const {
    if (navigationMode == AINavigationMode::FollowWaypoints) return nullptr;
    GameObject* t = chaseTarget.Get();
    return (t && t->IsLive()) ? t : nullptr;
}

void AIDriver::UpdateChaseLine(const Vec3& from, const Vec3& target, float dt) {
    chaseRouteAge_ += dt;
    if (chaseRouting_ && chaseRouteAge_ < 1.0f && Distance(target, chaseRoutedTo_) < 15.0f) return;
    chaseLine_.Set(RoadNetwork::RouteBetween(GetWorld(), from, target).points, false, false,
                   cornerCut);
    chaseRouting_ = true;
    chaseRoutedTo_ = target;
    chaseRouteAge_ = 0.0f;
    chaseSegment_ = -1;
}

// ---- Driving --------------------------------------------------------------------------------

float AIDriver::MaxSteerAngle(float speedMs) const {
    const VehicleController* vc = vehicle_.Get();
    if (!vc) return 30.0f;
    // The car's own lock at this speed, so a full turn of the AI's wheel is the car's full lock.
    return std::max(SteerLock(vc->GetTuning(), vc->GetPreset(), speedMs), 0.2f);
}

float AIDriver::Avoidance(const Transform& self, const DrivingLine& line,
                          const DrivingLine::Where& here, float speed, float& speedCap) const {
    if (!avoidCars) return 0.0f;
    const float reach = 12.0f + speed * 1.5f;
    const float clearance = 2.8f;  // centre to centre, side by side
    const Vec3 right = line.RightAt(here);
    const float mine = glm::dot(Flat(self.GetPosition() - here.point), right);
    float nearest = reach;
    float want = 0.0f;
    const Vec3 me = self.GetPosition();
    // Only cars under the stretch of road the tests below accept (a box ahead, in the car's own
    // axes) can pass them; the grid's cars there come in roster order, as in a walk of every car.
    CarRoster& roster = Cars(GetWorld());
    const Quat rot = self.GetRotation();
    roster.grid.QueryTurned(me + rot * Vec3(0.0f, 0.0f, reach * 0.5f), rot,
                            Vec3(clearance + 1.0f, 3.0f, reach * 0.5f), roster.near);
    for (const int i : roster.near) {
        const CarRoster::Car& c = roster.cars[static_cast<size_t>(i)];
        const VehicleController* other = c.car.Get();
        if (!other || other == vehicle_.Get() || !other->IsActiveAndEnabled()) continue;
        const Vec3 op = c.position;
        const Vec3 d = op - me;
        if (glm::dot(d, d) >= reach * reach) continue;
        const Vec3 local = self.InverseTransformDirection(d);
        if (local.z <= 0.0f || local.z >= nearest || std::fabs(local.x) >= clearance + 1.0f)
            continue;
        if (std::fabs(local.y) > 3.0f) continue;
        nearest = local.z;
        // Their place across the line, and a lane beside it on the side with more room.
        const float theirs = glm::dot(Flat(op - here.point), right);
        float pass = theirs > 0.0f ? theirs - clearance : theirs + clearance;
        if (std::fabs(pass) > maxLaneOffset)
            pass = theirs > 0.0f ? theirs + clearance : theirs - clearance;
        want = Clamp(pass, -maxLaneOffset, maxLaneOffset);
        // Not beside them yet: hold their speed rather than run into them.
        if (std::fabs(mine - theirs) < clearance * 0.8f && local.z < 8.0f + speed * 0.5f) {
            const float theirSpeed = std::max(other->GetForwardSpeed() / 3.6f, 0.0f);
            speedCap = std::min(speedCap, theirSpeed + std::max(local.z - 6.0f, 0.0f) * 0.5f);
        }
    }
    return want;
}

void AIDriver::FixedUpdate() {
    Drive(GetTime().deltaTime);
}

void AIDriver::Drive(float dt) {
    VehicleController* vc = vehicle_.Get();
    if (!vc) return;
    if (vc->GetDriver() != this) Claim();
    // A course is rarely moved while driven: look at its waypoints twice a second.
    sinceSync_ += dt;
    if (sinceSync_ >= 0.5f || line_.Empty()) SyncPath();
    sinceStuck_ += dt;

    const Transform& self = GetTransform();
    const Vec3 pos = self.GetPosition();
    const float v = vc->GetForwardSpeed() / 3.6f;
    const float carMax = vc->GetMaxSpeed() / 3.6f;
    const float vMax = maximumSpeed > 0.0f ? std::min(maximumSpeed / 3.6f, carMax) : carMax;
    const float lookAhead = steerLookAhead + std::max(v, 0.0f) * steerLookAheadTime;
    const DrivingLine::Limits limits = Limits();

    // Where to aim and how fast to go.
    float want = 0.0f;
    bool haveAim = false;
    if (GameObject* target = ActiveTarget()) {
        const Vec3 tp = target->GetTransform().GetPosition();
        const float dist = Distance(Flat(tp), Flat(pos));
        if (dist > kDirectChaseRange && RoadNetwork::Find(GetWorld())) {
            UpdateChaseLine(pos, tp, dt);
            const DrivingLine::Where w = chaseLine_.Locate(pos, chaseSegment_);
            chaseSegment_ = w.segment;
            aim_ = chaseLine_.PointAhead(w, lookAhead);
            want = chaseLine_.PlannedSpeed(w, vMax, limits);
        } else {
            chaseRouting_ = false;
            const RigidBody* rb = target->GetComponent<RigidBody>();
            const Vec3 theirVelocity = rb ? Flat(rb->GetVelocity()) : Vec3(0);
            // Aim where it will be by the time we get there, within reason.
            aim_ = tp + theirVelocity * std::min(dist / std::max(v, 5.0f), 1.5f);
            // The turn it takes to get there bounds the speed, as a corner would.
            const Vec3 local = self.InverseTransformPoint(aim_);
            const float d = std::max(glm::length(Vec2(local.x, local.z)), 1.0f);
            const float curvature = std::fabs(2.0f * local.x / (d * d));
            want = std::min(vMax, std::sqrt(corneringGrip / std::max(curvature, 1e-4f)));
            if (navigationMode == AINavigationMode::FollowTarget) {
                const float gap = std::max(dist - followDistance, 0.0f);
                want = std::min(
                    want, glm::length(theirVelocity) + std::sqrt(2.0f * brakingDeceleration * gap));
            }
        }
        haveAim = true;
    } else if (!line_.Empty()) {
        chaseRouting_ = false;
        const int before = segment_;
        const DrivingLine::Where w = line_.Locate(pos, segment_);
        // Lost (pushed far off, or just placed): search the whole line once.
        const DrivingLine::Where here =
            (segment_ < 0 || w.offLine > 30.0f) ? line_.Locate(pos, -1) : w;
        segment_ = here.segment;
        if (line_.Loop() && before >= 0 && segment_ < before - line_.SegmentCount() / 2) ++laps_;
        want = line_.PlannedSpeed(here, vMax, limits);
        if (line_.StopsAtEnd() &&
            line_.DistanceToEnd(here, arriveDistance) + here.offLine <= arriveDistance)
            want = 0.0f;
        float speedCap = want;
        const float wantOffset =
            want > 0.0f ? Avoidance(self, line_, here, std::max(v, 0.0f), speedCap) : 0.0f;
        laneOffset_ = MoveTowards(laneOffset_, wantOffset, 1.5f * dt);
        want = std::min(want, speedCap);
        const Vec3 onLine = line_.PointAhead(here, lookAhead);
        aim_ = onLine + line_.RightAt(line_.Locate(onLine, segment_)) * laneOffset_;
        haveAim = true;
    }
    want = std::max(want, 0.0f) * Clamp01(pace);
    targetSpeed_ = want;

    // Steering: pure pursuit of the aim point.
    float steer = 0.0f;
    if (haveAim) {
        const Vec3 local = self.InverseTransformPoint(aim_);
        const float d = std::max(glm::length(Vec2(local.x, local.z)), 0.5f);
        const float alpha = std::atan2(local.x, local.z);
        const VehicleTuning& t = vc->GetTuning();
        const float wheelBase = std::max(t.wheelBaseFront - t.wheelBaseRear, 1.0f);
        const float wheel = std::atan(2.0f * wheelBase * std::sin(alpha) / d) * kRad2Deg;
        steer = std::fabs(alpha) > kPi * 0.5f
                    ? (alpha > 0 ? 1.0f : -1.0f)
                    : Clamp(wheel / MaxSteerAngle(std::fabs(v)), -1.0f, 1.0f);
    }

    // Throttle and brake toward the wanted speed.
    VehicleInputs in;
    const float err = want - v;
    if (want < 0.3f && std::fabs(v) < 0.5f) {
        in.handbrake = 1.0f;  // at rest: hold, never creep backwards on the brake
    } else if (err >= -0.5f) {
        in.throttle = Clamp01(err * 0.6f + (want > 0.5f ? 0.15f : 0.0f));
    } else {
        in.brake = Clamp01(-err * 0.25f);
    }
    in.steer = steer;

    // Stuck: asking to go but going nowhere.
    if (recoverTimer_ > 0.0f) {
        recoverTimer_ -= dt;
        in.throttle = -0.7f;
        in.brake = 0.0f;
        in.handbrake = 0.0f;
        in.steer = -steer;
    } else if (stuckRecovery && haveAim && in.throttle > 0.2f && std::fabs(v) * 3.6f < stuckSpeed &&
               throttleInput_ >= 0.0f && CanMove(*vc)) {
        stuckTimer_ += dt;
        if (stuckTimer_ >= stuckTime) {
            stuckTimer_ = 0.0f;
            ++stuckCount_;
            // Tries in a row: a car that drove off well since the last one starts afresh.
            attempts_ = sinceStuck_ < stuckTime + reverseTime + 10.0f ? attempts_ + 1 : 1;
            sinceStuck_ = 0.0f;
            if (onStuck) {
                onStuck(*this);
            } else if (attempts_ >= resetAfterAttempts) {
                ResetToRoute();
            } else {
                recoverTimer_ = reverseTime;
            }
        }
    } else {
        stuckTimer_ = 0.0f;
    }

    if (useNitro && in.throttle >= 0.95f && in.brake <= 0.0f && std::fabs(in.steer) < 0.2f) in.boost = 1.0f;

    // The game's throttle override.
    if (throttleInput_ < 0.0f) {
        in.throttle = throttleInput_;
        in.brake = 0.0f;
        in.handbrake = 0.0f;
        in.steer = -steer;
    } else if (throttleInput_ < 1.0f) {
        in.throttle = std::min(in.throttle, throttleInput_);
    }
    inputs_ = in;
    vc->SetDriverInputs(in);
}

}  // namespace sl
