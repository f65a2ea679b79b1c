// Index:
//   [Setup]     wheels from the tuning, the wheel ray caster, lifecycle
//   [Inputs]    who drives the car this step
//   [Drive]     the per-step model: gearbox, engine, brakes, steering, assists, air
//   [Read-outs] speed, rpm, wheels
//   [Placing]   reset and place at rest
#include "platform/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl {

using namespace physics_detail;

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kGravity = 9.81f;
constexpr float kDriveEfficiency = 0.85f;
// Below this forward speed (m/s) with no drive the car holds itself on its brakes.
constexpr float kHoldSpeed = 0.6f;
// The top gear reaches the redline this far above the limiter, so the limiter, not the engine,
// sets the top speed.
constexpr float kTopGearHeadroom = 1.08f;
// The limiter fades the drive out over this share of the top speed.
constexpr float kLimiterBand = 0.012f;

float Curve(const std::vector<Vec2>& pts, float x) {
    if (pts.empty()) return 1.0f;
    if (x <= pts.front().x) return pts.front().y;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (x <= pts[i].x) {
            const float t = (x - pts[i - 1].x) / std::max(pts[i].x - pts[i - 1].x, 1e-3f);
            return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t;
        }
    }
    return pts.back().y;
}

// A tuning the car can run on: code may hand over one without gears (one fixed ratio then) or
// with a wheel radius of zero (the default then), which would read past the gear table or fill
// the world with NaNs.
VehicleTuning Drivable(VehicleTuning t) {
    if (t.gearRatios.empty()) t.gearRatios = {1.0f};
    if (!(t.wheelRadius > 0.0f) || !std::isfinite(t.wheelRadius))
        t.wheelRadius = VehicleTuning{}.wheelRadius;
    return t;
}

// Wheel rays: solid things the chassis collides with, never triggers, never the car itself.
struct WheelRaycaster : btVehicleRaycaster {
    WorldState* world = nullptr;
    const btCollisionObject* self = nullptr;
    int layer = 0;

    struct Filter : RayFilter {
        const btCollisionObject* self = nullptr;
        uint32_t layers = 0xFFFFFFFFu;
        bool Accept(const btCollisionObject* o) const override {
            if (o == self) return false;
            const int l = o->getUserIndex();
            return l < 0 || l > 31 || ((layers >> l) & 1u);
        }
    };
    std::vector<RayHitRaw> hits;
    StaticRayCache near;  // the static world round this car

    // The first of the nearest hits.
    const RayHitRaw* Nearest() const {
        const RayHitRaw* best = nullptr;
        for (const RayHitRaw& h : hits)
            if (!best || h.fraction < best->fraction) best = &h;
        return best;
    }
    // Another hit at the nearest one's distance that would stand the wheel differently.
    bool TieThatMatters(const RayHitRaw& best) const {
        for (const RayHitRaw& h : hits)
            if (&h != &best && h.fraction == best.fraction && h.normal != best.normal) return true;
        return false;
    }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Filter f;
        f.groups = kSolidGroups;
        f.self = self;
        f.layers = (layer >= 0 && layer < 32) ? world->matrix[size_t(layer)] : 0xFFFFFFFFu;
        hits.clear();
        RayTestExact(*world, from, to, f, hits, &near);
        const RayHitRaw* best = Nearest();
        // Of two hits at the same distance the first in the walk's order wins. The vehicle reads
        // only the distance and the normal (it drives on Bullet's fixed body whatever was hit),
        // so when the cache's order may be out of date only a tie of different normals asks
        // again, from a list gathered afresh in the walk's order.
        if (best && near.orderStale && TieThatMatters(*best)) {
            near.set = nullptr;
            hits.clear();
            RayTestExact(*world, from, to, f, hits, &near);
            best = Nearest();
        }
        if (!best) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, best->fraction);
        result.m_hitNormalInWorld = best->normal;
        result.m_distFraction = best->fraction;
        return const_cast<btCollisionObject*>(best->object);
    }
};

}  // namespace

namespace vehicle_detail {

struct VehicleState {
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning btTuning;
    Physics* physics = nullptr;
    int preHook = 0;
    int postHook = 0;
    bool rebuild = true;
    float steer = 0.0f;  // smoothed, -1..1
    float shiftTimer = 0.0f;
    float finalDrive = 4.0f;
    float tcs = 1.0f;        // traction control share of the drive
    std::vector<float> abs;  // brake share per wheel
    std::vector<bool> front;
    std::vector<bool> left;
};

}  // namespace vehicle_detail

using vehicle_detail::VehicleState;

void SetPlayerVehicleInput(World& world, std::function<VehicleInputs(World&)> read) {
    world.Static<PlayerVehicleInput>().read = std::move(read);
}

// ---- [Setup] -------------------------------------------------------------------------------

VehicleController::VehicleController() : VehicleController(VehicleTuning{}) {}

VehicleController::VehicleController(const VehicleTuning& tuning)
    : state_(std::make_unique<VehicleState>()), tuning_(Drivable(tuning)), preset_(tuning.preset) {}

VehicleController::~VehicleController() = default;

void VehicleController::SetTuning(const VehicleTuning& tuning) {
    tuning_ = Drivable(tuning);
    state_->rebuild = true;
    if (RigidBody* rb = GetRigidBody()) {
        rb->SetMass(tuning_.mass);
        rb->SetCenterOfMass(tuning_.centerOfMass);
    }
}

RigidBody* VehicleController::GetRigidBody() const {
    return GetComponent<RigidBody>();
}

void VehicleController::Awake() {
    RigidBody* rb = GetRigidBody();
    if (!rb) rb = &GetGameObject().AddComponent<RigidBody>();
    rb->SetMass(tuning_.mass);
    rb->SetCenterOfMass(tuning_.centerOfMass);
    rb->SetAngularDrag(0.05f);
    // A small swept sphere keeps the body's centre from crossing a wall in one step; thick walls
    // and the speed cap do the rest.
    rb->SetContinuousCollision(0.8f * 0.5f *
                               std::min(tuning_.chassisSize.x, tuning_.chassisSize.y));
    btRigidBody& body = *rb->State().body;
    body.setSleepingThresholds(0.12f, 0.12f);
    SetDrivingPreset(preset_);
}

void VehicleController::OnEnable() {
    RigidBody* rb = GetRigidBody();
    if (!rb) return;
    Physics& physics = GetPhysics(GetWorld());
    state_->physics = &physics;
    const uint64_t serial = GetGameObject().Serial();
    state_->preHook = physics.AddPreStep(serial, [this](float dt) { PreStep(dt); });
    state_->postHook = physics.AddPostStep(serial, [this](float dt) { PostStep(dt); });
    // Shown with run-engine-at-start set, the car starts its engine (the garage clears the flag
    // before showing a parked car).
    if (runEngineAtStart_) StartEngine();
}

void VehicleController::OnDisable() {
    if (state_->physics) {
        state_->physics->RemovePreStep(state_->preHook);
        state_->physics->RemovePostStep(state_->postHook);
    }
    state_->physics = nullptr;
}

namespace {

void BuildVehicle(VehicleState& s, const VehicleTuning& t, btRigidBody& chassis, Physics& physics,
                  const Vec3& com) {
    WorldState& w = physics.State();
    s.raycaster.world = &w;
    s.raycaster.self = &chassis;
    s.raycaster.near = StaticRayCache();
    auto& bt = s.btTuning;
    bt.m_suspensionStiffness = t.suspensionStiffness;
    bt.m_suspensionCompression = t.suspensionCompression;
    bt.m_suspensionDamping = t.suspensionDamping;
    bt.m_maxSuspensionTravelCm = t.suspensionTravel * 100.0f;
    bt.m_frictionSlip = t.grip;
    bt.m_maxSuspensionForce = t.mass * kGravity * 4.0f;
    s.vehicle = std::make_unique<btRaycastVehicle>(bt, &chassis, &s.raycaster);
    s.vehicle->setCoordinateSystem(0, 1, 2);
    std::vector<WheelSpec> wheels = t.wheels;
    if (wheels.empty()) {
        const float x = t.trackHalfWidth, y = t.wheelMountHeight;
        wheels = {{{-x, y, t.wheelBaseFront}, true},
                  {{x, y, t.wheelBaseFront}, true},
                  {{-x, y, t.wheelBaseRear}, false},
                  {{x, y, t.wheelBaseRear}, false}};
    }
    s.front.clear();
    s.left.clear();
    for (const WheelSpec& w : wheels) {
        btWheelInfo& info =
            s.vehicle->addWheel(ToBt(w.position - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                t.suspensionRestLength, t.wheelRadius, bt, w.front);
        info.m_rollInfluence = t.rollInfluence;
        s.front.push_back(w.front);
        s.left.push_back(w.position.x < 0);
    }
    s.abs.assign(wheels.size(), 1.0f);
    s.vehicle->resetSuspension();
    const float topRatio = t.gearRatios.empty() ? 1.0f : t.gearRatios.back();
    const float vmax = std::max(t.maxSpeed, 10.0f) / 3.6f;
    s.finalDrive =
        t.redlineRpm * kTwoPi / 60.0f * t.wheelRadius / (topRatio * kTopGearHeadroom * vmax);
    s.rebuild = false;
}

}  // namespace

// ---- [Inputs] ------------------------------------------------------------------------------

void VehicleController::SetCanControl(bool on) {
    canControl_ = on;
}

void VehicleController::SetThrottleInput(float v) {
    codeInputs_.throttle = Clamp(v, -1, 1);
}
void VehicleController::SetBrakeInput(float v) {
    codeInputs_.brake = Clamp01(v);
}
void VehicleController::SetSteerInput(float v) {
    codeInputs_.steer = Clamp(v, -1, 1);
}
void VehicleController::SetHandbrakeInput(float v) {
    codeInputs_.handbrake = Clamp01(v);
}
void VehicleController::SetBoostInput(float v) {
    codeInputs_.boost = Clamp01(v);
}

void VehicleController::SetDriver(Component* driver) {
    driver_ = Ref<Component>(driver);
}

Component* VehicleController::GetDriver() const {
    return driver_.Get();
}

void VehicleController::SetDriverInputs(const VehicleInputs& in) {
    driverInputs_.throttle = Clamp(in.throttle, -1, 1);
    driverInputs_.brake = Clamp01(in.brake);
    driverInputs_.steer = Clamp(in.steer, -1, 1);
    driverInputs_.handbrake = Clamp01(in.handbrake);
    driverInputs_.boost = Clamp01(in.boost);
}

VehicleInputs VehicleController::ResolveInputs() {
    if (!canControl_) return codeInputs_;
    VehicleInputs in;
    Component* driver = driver_.Get();
    if (driver && driver->IsActiveAndEnabled()) {
        in = driverInputs_;
    } else if (!aiDriven_) {
        World& world = GetWorld();
        const auto& provider = world.Static<PlayerVehicleInput>().read;
        if (provider) {
            in = provider(world);
        } else if (const Input* input = world.GetSystem<Input>()) {
            in.throttle = input->GetAction(InputAction::Throttle);
            in.brake = input->GetAction(InputAction::Brake);
            in.steer = input->GetSteer();
            in.handbrake = input->GetAction(InputAction::Handbrake);
            in.boost = input->GetAction(InputAction::Nitro);
        }
    }
    in.throttle = Clamp(in.throttle, -1, 1);
    in.brake = Clamp01(in.brake);
    in.steer = Clamp(in.steer, -1, 1);
    // The game parks a driven car with the handbrake, so code's handbrake always counts.
    in.handbrake = std::max(Clamp01(in.handbrake), codeInputs_.handbrake);
    in.boost = Clamp01(in.boost);
    return in;
}

// ---- Engine, nitro, assists ----------------------------------------------------------------

void VehicleController::StartEngine() {
    engineRunning_ = true;
    if (rpm_ < tuning_.idleRpm) rpm_ = tuning_.idleRpm;
}

void VehicleController::StopEngine() {
    engineRunning_ = false;
    boosting_ = false;
}

void VehicleController::SetMaxEngineTorque(float nm) {
    tuning_.maxEngineTorque = std::max(nm, 0.0f);
}

void VehicleController::SetMaxSpeed(float kmh) {
    tuning_.maxSpeed = std::max(kmh, 1.0f);
    const float topRatio = tuning_.gearRatios.empty() ? 1.0f : tuning_.gearRatios.back();
    state_->finalDrive = tuning_.redlineRpm * kTwoPi / 60.0f * tuning_.wheelRadius /
                         (topRatio * kTopGearHeadroom * tuning_.maxSpeed / 3.6f);
}

void VehicleController::SetNitroAmount(float v) {
    nitro_ = Clamp(v, 0, 100);
}
void VehicleController::SetNitroConsumption(float perSecond) {
    tuning_.nitroConsumption = std::max(perSecond, 0.0f);
}
void VehicleController::SetNitroRefillDelay(float seconds) {
    tuning_.nitroRefillDelay = std::max(seconds, 0.0f);
}
void VehicleController::SetNitroRefillDivisor(float divisor) {
    // A divisor of 0 would refill at once; upgrades stop it short of that.
    tuning_.nitroRefillDivisor = std::max(divisor, 0.05f);
}

void VehicleController::SetTractionStrength(float v) {
    tuning_.traction = std::max(v, 0.0f);
}

void VehicleController::SetDrivingPreset(int index) {
    const auto& presets = DrivingPresets();
    if (index < 0 || index >= int(presets.size())) {
        GetLog().Write("Driving preset " + std::to_string(index) + " does not exist");
        return;
    }
    preset_ = index;
    const DrivingPreset& p = presets[size_t(index)];
    tractionControl_ = p.tractionControl;
    stabilityAssist_ = p.stabilityAssist;
    brakeAssist_ = p.brakeAssist;
}

const DrivingPreset& VehicleController::GetPreset() const {
    const auto& presets = DrivingPresets();
    return presets[size_t(std::clamp(preset_, 0, int(presets.size()) - 1))];
}

// ---- [Drive] -------------------------------------------------------------------------------

void VehicleController::PreStep(float dt) {
    RigidBody* rb = GetRigidBody();
    if (!rb || !rb->IsSimulated() || !state_->physics) return;
    VehicleState& s = *state_;
    btRigidBody& body = *rb->State().body;
    if (s.rebuild || !s.vehicle) BuildVehicle(s, tuning_, body, *s.physics, rb->GetCenterOfMass());
    s.raycaster.layer = GetGameObject().GetLayer();
    btRaycastVehicle& car = *s.vehicle;
    const VehicleTuning& t = tuning_;
    const DrivingPreset& preset = GetPreset();
    const VehicleInputs in = ResolveInputs();
    applied_ = in;

    const btTransform& tr = body.getCenterOfMassTransform();
    const btVector3 fwd = tr.getBasis().getColumn(2);
    const btVector3 up = tr.getBasis().getColumn(1);
    const btVector3 right = tr.getBasis().getColumn(0);
    const btVector3 vel = body.getLinearVelocity();
    const float vf = float(vel.dot(fwd));
    const float speed = float(vel.length());
    const float vmaxBase = t.maxSpeed / 3.6f;

    // Nitro: drains while boosting with more than 5 in the tank; refills after a quiet spell.
    const bool wantBoost = in.boost > 0.5f && useNitro_ && engineRunning_;
    if (wantBoost && nitro_ > 5.0f) {
        boosting_ = true;
        nitro_ = std::max(0.0f, nitro_ - t.nitroConsumption * dt);
        sinceBoost_ = 0.0f;
    } else {
        boosting_ = false;
        sinceBoost_ += dt;
        if (sinceBoost_ >= t.nitroRefillDelay && nitro_ < 100.0f)
            nitro_ = std::min(100.0f, nitro_ + t.nitroConsumption / t.nitroRefillDivisor * dt);
    }
    const float vmax = vmaxBase * (boosting_ ? 1.0f + t.nitroSpeedBonus : 1.0f);

    // Which way the driver wants to go: throttle forward, negative throttle or the brake held
    // at a standstill backwards.
    float drive = 0.0f;
    float brake = in.brake;
    if (in.throttle > 0.01f) {
        drive = in.throttle;
    } else if (in.throttle < -0.01f) {
        if (vf > 1.0f)
            brake = std::max(brake, -in.throttle);
        else
            drive = in.throttle;
    } else if (in.brake > 0.1f && vf < 1.0f) {
        drive = -in.brake;
        brake = 0.0f;
    }
    if (drive > 0 && vf < -1.0f) brake = std::max(brake, drive);  // rolling back: stop first

    // Parked: no drive, slow, on the ground. The car brakes itself still and may sleep.
    const bool holding = std::fabs(drive) < 0.01f && std::fabs(vf) < kHoldSpeed && speed < 1.0f;
    if (holding && !body.isActive()) {
        PostStep(0.0f);
        return;  // asleep and meant to stay put: no impulses at all
    }
    if (!holding) body.activate(true);

    // Gearbox.
    const int gears = int(t.gearRatios.size());
    const float wheelRpm = std::fabs(vf) / t.wheelRadius * 60.0f / kTwoPi;
    if (drive < 0)
        gear_ = -1;
    else if (drive > 0 && gear_ < 1)
        gear_ = 1;
    if (gear_ == 0) gear_ = 1;
    if (s.shiftTimer > 0) s.shiftTimer -= dt;
    const float ratio =
        gear_ < 0 ? t.reverseRatio : t.gearRatios[size_t(std::clamp(gear_ - 1, 0, gears - 1))];
    float engineRpm = wheelRpm * ratio * s.finalDrive;
    if (gear_ >= 1 && s.shiftTimer <= 0) {
        if (engineRpm > t.shiftUpRpm && gear_ < gears) {
            ++gear_;
            s.shiftTimer = t.shiftTime;
        } else if (engineRpm < t.shiftDownRpm && gear_ > 1) {
            --gear_;
            s.shiftTimer = t.shiftTime * 0.5f;
        }
    }
    const float ratioNow =
        gear_ < 0 ? t.reverseRatio : t.gearRatios[size_t(std::clamp(gear_ - 1, 0, gears - 1))];
    engineRpm = wheelRpm * ratioNow * s.finalDrive;
    // The clutch slips at low speed: the engine revs with the pedal.
    const float launchRpm = t.idleRpm + (t.redlineRpm * 0.55f - t.idleRpm) * std::fabs(drive);
    const float rpmTarget = std::clamp(std::max(engineRpm, launchRpm), t.idleRpm, t.redlineRpm);
    rpm_ = engineRunning_ ? rpmTarget : 0.0f;

    float force = 0.0f;
    if (engineRunning_ && std::fabs(drive) > 0.0f) {
        const float torque = t.maxEngineTorque * Curve(t.torqueCurve, rpmTarget) * std::fabs(drive);
        force = torque * ratioNow * s.finalDrive / t.wheelRadius * kDriveEfficiency;
        if (s.shiftTimer > 0) force = 0.0f;
        if (boosting_ && drive > 0) force *= 1.0f + t.nitroForce;
        const float limit = drive < 0 ? t.maxReverseSpeed / 3.6f : vmax;
        const float fade = Clamp01((limit - std::fabs(vf)) / (kLimiterBand * limit));
        force *= fade * (drive < 0 ? -1.0f : 1.0f);
    }
    load_ = engineRunning_ ? std::fabs(drive) : 0.0f;

    // Traction control: wheels that slid last step get less drive until they grip again.
    const int n = car.getNumWheels();
    const float assist = Clamp01(t.traction);
    float minSkid = 1.0f;
    int driven = 0;
    for (int i = 0; i < n; ++i) {
        const bool isDriven =
            t.drive == DriveType::All || (t.drive == DriveType::Front) == s.front[size_t(i)];
        if (!isDriven) continue;
        ++driven;
        if (car.getWheelInfo(i).m_raycastInfo.m_isInContact)
            minSkid = std::min(minSkid, float(car.getWheelInfo(i).m_skidInfo));
    }
    if (tractionControl_ && force != 0.0f) {
        const float floor = 1.0f - (0.4f + 0.5f * assist);
        if (minSkid < 0.95f)
            s.tcs = std::max(floor, s.tcs - (0.95f - minSkid) * 40.0f * dt);
        else
            s.tcs = std::min(1.0f, s.tcs + 2.5f * dt);
        force *= s.tcs;
    } else {
        s.tcs = 1.0f;
    }

    // Steering: the lock narrows with speed to what the tyres can hold; the drift preset
    // helps into a slide.
    const float steerStep = t.steerSpeed * dt;
    s.steer = MoveTowards(s.steer, in.steer, steerStep);
    float steerDeg = SteerLock(t, preset, std::fabs(vf)) * s.steer;
    const float vr = float(vel.dot(right));
    const float slip = std::fabs(vf) > 3.0f ? std::atan2(vr, std::fabs(vf)) * kRad2Deg : 0.0f;
    if (preset.counterSteer > 0 && std::fabs(vf) > 3.0f)
        steerDeg += preset.counterSteer * std::clamp(slip, -t.steerAngle, t.steerAngle) * 0.6f;
    steerDeg = std::clamp(steerDeg, -t.steerAngle, t.steerAngle);

    const float hb = in.handbrake;
    const float brakeImpulse = t.brakeTorque / t.wheelRadius * dt;
    const float handImpulse = t.handbrakeTorque / t.wheelRadius * dt;
    const float holdImpulse = std::max(brakeImpulse, t.mass * kGravity * dt);
    for (int i = 0; i < n; ++i) {
        btWheelInfo& w = car.getWheelInfo(i);
        const bool isFront = s.front[size_t(i)];
        const bool isDriven = t.drive == DriveType::All || (t.drive == DriveType::Front) == isFront;
        float wf = isDriven && driven > 0 ? force / float(driven) : 0.0f;
        if (!isFront && hb > 0.3f) wf = 0.0f;  // the handbrake declutches the rear
        car.applyEngineForce(wf, i);
        // ABS: a wheel that slid under braking last step brakes softer until it grips.
        float& absShare = s.abs[size_t(i)];
        if (brakeAssist_ && brake > 0.05f && w.m_raycastInfo.m_isInContact && w.m_skidInfo < 0.9f)
            absShare = std::max(0.35f, absShare - 6.0f * dt);
        else
            absShare = std::min(1.0f, absShare + 4.0f * dt);
        float b = brake * brakeImpulse * (brakeAssist_ ? absShare : 1.0f);
        if (!isFront) b = std::max(b, hb * handImpulse);
        if (holding) b = std::max(b, holdImpulse);
        car.setBrake(b, i);
        car.setSteeringValue(isFront ? steerDeg * kDeg2Rad : 0.0f, i);
        float grip = t.grip * (isFront ? preset.frontGrip : preset.rearGrip * t.rearGripShare);
        if (!isFront) grip *= 1.0f + (preset.handbrakeGrip - 1.0f) * hb;
        w.m_frictionSlip = grip;
    }

    // Forces on the body: drag, rolling resistance, downforce, anti-roll, stability, righting.
    btVector3 total(0, 0, 0);
    total -= vel * btScalar(t.dragCoefficient * speed);
    bool grounded = false;
    for (int i = 0; i < n; ++i)
        grounded = grounded || car.getWheelInfo(i).m_raycastInfo.m_isInContact;
    if (grounded) {
        total -= fwd * btScalar(t.rollingResistance * vf);
        total -= up * btScalar(t.downforce * vf * vf);
    }
    body.applyCentralForce(total);

    // Anti-roll bars: the more compressed side of an axle is held up, the other pulled down.
    for (int i = 0; i < n; ++i) {
        if (!s.left[size_t(i)]) continue;
        for (int j = 0; j < n; ++j) {
            if (s.left[size_t(j)] || s.front[size_t(j)] != s.front[size_t(i)]) continue;
            const btWheelInfo& L = car.getWheelInfo(i);
            const btWheelInfo& R = car.getWheelInfo(j);
            const float cl =
                L.m_raycastInfo.m_isInContact
                    ? float(L.getSuspensionRestLength() - L.m_raycastInfo.m_suspensionLength)
                    : 0.0f;
            const float cr =
                R.m_raycastInfo.m_isInContact
                    ? float(R.getSuspensionRestLength() - R.m_raycastInfo.m_suspensionLength)
                    : 0.0f;
            const btScalar f = t.antiRoll * (cl - cr);
            if (f == 0) break;
            const btVector3 com = body.getCenterOfMassPosition();
            body.applyForce(up * f, L.m_raycastInfo.m_hardPointWS - com);
            body.applyForce(up * -f, R.m_raycastInfo.m_hardPointWS - com);
            break;
        }
    }

    const btVector3 av = body.getAngularVelocity();
    const btVector3& invI = body.getInvInertiaDiagLocal();
    const float iYaw = invI.y() > 0 ? float(1.0 / invI.y()) : t.mass;
    const float iRoll = invI.z() > 0 ? float(1.0 / invI.z()) : t.mass;
    const float iPitch = invI.x() > 0 ? float(1.0 / invI.x()) : t.mass;
    // Stability aid: the yaw rate may go as far as the steering asks for (no further than the
    // tyres can turn the car at this speed) with a margin; what goes beyond is taken back, as
    // is a slide past the aid's angle. It only ever takes yaw away, never adds it, so a car
    // that runs wide keeps running wide instead of being pushed round.
    if (stabilityAssist_ && grounded && std::fabs(vf) > 3.0f) {
        const float wheelBase = std::max(t.wheelBaseFront - t.wheelBaseRear, 1.0f);
        const float reach = SideGrip(t, preset, std::fabs(vf)) / std::fabs(vf);
        const float asked =
            std::clamp(vf * std::tan(steerDeg * kDeg2Rad) / wheelBase, -reach, reach);
        const float yaw = float(av.dot(up));
        const float lo = std::min(asked, 0.0f) * t.stabilityYawMargin - 0.05f;
        const float hi = std::max(asked, 0.0f) * t.stabilityYawMargin + 0.05f;
        const float excess = yaw - std::clamp(yaw, lo, hi);
        const float gain = t.stabilityGain * preset.stability;
        float torque = -excess * gain;
        const float slipExcess = (std::fabs(slip) - t.stabilitySlip) * kDeg2Rad;
        if (slipExcess > 0) torque += std::copysign(slipExcess, slip) * gain;
        body.applyTorque(up * btScalar(torque * iYaw));
    }
    // The drift preset holds a slide at its angle instead of spinning out.
    if (preset.driftAssist > 0 && grounded && std::fabs(vf) > 4.0f) {
        const float excess = (std::fabs(slip) - 30.0f) * kDeg2Rad;
        if (excess > 0)
            body.applyTorque(
                up * btScalar(std::copysign(excess, slip) * 30.0f * preset.driftAssist * iYaw));
    }
    // Drift assist: a sliding car keeps some of its speed.
    if (preset.driftAssist > 0 && grounded && std::fabs(slip) > 8.0f && drive > 0)
        body.applyCentralForce(fwd * btScalar(preset.driftAssist * t.mass * 4.0f *
                                              Clamp01((std::fabs(slip) - 8.0f) / 30.0f)));

    // Righting: past a moderate tilt, or in the air, the body is turned back upright and its
    // roll and pitch are damped, so ordinary driving never ends on the roof.
    const btVector3 worldUp(0, 1, 0);
    const btVector3 axis = up.cross(worldUp);
    const float tilt =
        std::asin(std::clamp(float(axis.length()), 0.0f, 1.0f)) + (up.y() < 0 ? kPi * 0.5f : 0.0f);
    if (tilt > 12.0f * kDeg2Rad || !grounded) {
        const btVector3 dir = axis.length2() > 1e-8 ? axis.normalized() : right;
        const float k = grounded ? 10.0f : 4.0f;
        const float rollRate = float(av.dot(fwd)), pitchRate = float(av.dot(right));
        const btVector3 damp =
            fwd * btScalar(-rollRate * 2.5f * iRoll) + right * btScalar(-pitchRate * 2.5f * iPitch);
        body.applyTorque(dir * btScalar(tilt * k * 0.5f * (iRoll + iPitch)) + damp);
    }

    // Speed cap: the engine's limiter holds the top speed; this catches pushes and falls.
    const float cap = vmaxBase * (1.0f + t.nitroSpeedBonus) * 1.15f + 5.0f;
    if (speed > cap) body.setLinearVelocity(vel * btScalar(cap / speed));

    car.updateVehicle(dt);
}

void VehicleController::PostStep(float dt) {
    (void)dt;
    VehicleState& s = *state_;
    if (!s.vehicle || wheelObjects_.empty()) return;
    // Wheel objects are children of the car: their local pose is the wheel's in the car's frame.
    const RigidBody* rb = GetRigidBody();
    const Vec3 com = rb ? rb->GetCenterOfMass() : Vec3(0);
    const int n = std::min(s.vehicle->getNumWheels(), int(wheelObjects_.size()));
    for (int i = 0; i < n; ++i) {
        GameObject* o = wheelObjects_[size_t(i)].Get();
        if (!o) continue;
        const btWheelInfo& w = s.vehicle->getWheelInfo(i);
        const Vec3 local = FromBt(w.m_chassisConnectionPointCS +
                                  w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength) +
                           com;
        Transform& t = o->GetTransform();
        t.SetLocalPosition(local);
        t.SetLocalRotation(glm::angleAxis(float(w.m_steering), kUp) *
                           glm::angleAxis(float(w.m_rotation), kRight));
    }
}

// ---- [Read-outs] ---------------------------------------------------------------------------

float VehicleController::GetSpeed() const {
    const RigidBody* rb = GetRigidBody();
    return rb ? glm::length(rb->GetVelocity()) * 3.6f : 0.0f;
}

float VehicleController::GetForwardSpeed() const {
    const RigidBody* rb = GetRigidBody();
    return rb ? glm::dot(rb->GetVelocity(), GetTransform().Forward()) * 3.6f : 0.0f;
}

float VehicleController::GetRpmNormalized() const {
    return Clamp01((rpm_ - tuning_.idleRpm) / std::max(tuning_.redlineRpm - tuning_.idleRpm, 1.0f));
}

bool VehicleController::IsGrounded() const {
    if (!state_->vehicle) return false;
    for (int i = 0; i < state_->vehicle->getNumWheels(); ++i)
        if (state_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    return false;
}

int VehicleController::WheelCount() const {
    if (state_->vehicle) return state_->vehicle->getNumWheels();
    return tuning_.wheels.empty() ? 4 : int(tuning_.wheels.size());
}

WheelState VehicleController::GetWheel(int i) const {
    WheelState out;
    const VehicleState& s = *state_;
    if (!s.vehicle || i < 0 || i >= s.vehicle->getNumWheels()) return out;
    const btWheelInfo& w = s.vehicle->getWheelInfo(i);
    const Transform& t = GetTransform();
    const RigidBody* rb = GetRigidBody();
    const Vec3 com = rb ? rb->GetCenterOfMass() : Vec3(0);
    const Vec3 local = FromBt(w.m_chassisConnectionPointCS +
                              w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength) +
                       com;
    out.position = t.TransformPoint(local);
    out.steerAngle = float(w.m_steering) * kRad2Deg;
    out.rotation = t.GetRotation() * glm::angleAxis(float(w.m_steering), kUp) *
                   glm::angleAxis(float(w.m_rotation), kRight);
    out.grounded = w.m_raycastInfo.m_isInContact;
    const float travel = std::max(tuning_.suspensionTravel, 1e-3f);
    out.suspensionCompression = out.grounded
                                    ? Clamp01(float(w.getSuspensionRestLength() -
                                                    w.m_raycastInfo.m_suspensionLength + travel) /
                                              (2 * travel))
                                    : 0.0f;
    out.skid = out.grounded ? 1.0f - float(w.m_skidInfo) : 0.0f;
    const float fixedDt = GetWorld().GetTime().fixedDeltaTime;
    out.spinRpm = float(w.m_deltaRotation) / std::max(fixedDt, 1e-4f) * 60.0f / kTwoPi;
    return out;
}

void VehicleController::SetWheelObject(int i, GameObject* obj) {
    if (i < 0 || i > 64) return;
    if (int(wheelObjects_.size()) <= i) wheelObjects_.resize(size_t(i) + 1);
    wheelObjects_[size_t(i)] = ObjectRef(obj);
}

// ---- Damage --------------------------------------------------------------------------------

void VehicleController::OnCollisionEnter(const Collision& c) {
    if (c.contactCount < 1 || c.relativeSpeed < 5.0f || damageMask_ == 0 || aiDriven_) return;
    const GameObject* other = c.other.Get();
    if (other && !(damageMask_ & LayerBit(other->GetLayer()))) return;
    GameObject& self = GetGameObject();
    // Only delivery cars listen; others would just log an unhandled message per hit.
    bool heard = false;
    for (const auto& comp : self.Components()) heard = heard || comp->HandlesMessage("GetDamage");
    if (!heard) return;
    const int damage = GetRandom().Range(1, 5);
    GetWorld().SendMessage(&self, "GetDamage", float(damage));
}

// ---- [Placing] -----------------------------------------------------------------------------

void VehicleController::PlaceAtRest(const Vec3& position, const Quat& rotation) {
    RigidBody* rb = GetRigidBody();
    if (rb)
        rb->PlaceAtRest(position, rotation);
    else
        GetTransform().SetPositionAndRotation(position, rotation);
    VehicleState& s = *state_;
    s.steer = 0.0f;
    s.shiftTimer = 0.0f;
    s.tcs = 1.0f;
    std::fill(s.abs.begin(), s.abs.end(), 1.0f);
    gear_ = 1;
    if (s.vehicle) {
        s.vehicle->resetSuspension();
        for (int i = 0; i < s.vehicle->getNumWheels(); ++i) {
            btWheelInfo& w = s.vehicle->getWheelInfo(i);
            w.m_deltaRotation = 0;
            w.m_skidInfo = 1;
            w.m_raycastInfo.m_isInContact = false;
        }
        PostStep(0.0f);
    }
}

void VehicleController::ResetCar() {
    const Transform& t = GetTransform();
    const Vec3 pos = t.GetPosition();
    Vec3 fwd = t.Forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-3f) fwd = t.Up() * -1.0f, fwd.y = 0;  // nose straight up or down
    if (glm::length(fwd) < 1e-3f) fwd = kForward;
    const Quat rot = LookRotation(glm::normalize(fwd), kUp);
    // Down to the ground under the car, then clear of it with the wheels hanging.
    float ground = pos.y;
    Physics& physics = GetPhysics(GetWorld());
    for (const RaycastHit& h : physics.RaycastAll(pos + Vec3(0, 4, 0), -kUp, 40.0f)) {
        if (h.rigidBody == GetRigidBody()) continue;
        ground = h.point.y;
        break;
    }
    const float rideHeight =
        tuning_.wheelRadius + tuning_.suspensionRestLength - tuning_.wheelMountHeight;
    PlaceAtRest(Vec3(pos.x, ground + std::max(rideHeight, 0.0f) + 0.05f, pos.z), rot);
}

}  // namespace sl
