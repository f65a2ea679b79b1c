/*
 * Places a camera object relative to a car once per frame, in LateUpdate. That step finds the
 * target, measures its speed from its movement, then lets the current mode set position, rotation
 * and field of view. Changes of target or mode and enabling only raise snapNext_, which the next
 * update that has a car uses up to jump into place instead of easing. Chase mode adds the drag
 * orbit and then shortens the distance where something stands in the way.
 */
#include "platform/vehicles/CarCamera.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {

namespace {

// Yaw is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. YawDir goes the
// other way.
float YawOf(const Vec3& dir) {
    return std::atan2(dir.x, dir.z) * kRad2Deg;
}

Vec3 YawDir(float yawDeg) {
    const float r = yawDeg * kDeg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

// Exponential easing weight for a rate and a frame, as a fraction of the rest per frame.
float Ease(float rate, float dt) {
    // The clamp keeps a long frame from overshooting: rate 5 gives 0.08 at 0.016 s, but 1 instead
    // of 2.5 at 0.5 s.
    return Clamp01(rate * dt);
}

constexpr float kFullFovSpeedKmh = 150.0f;

}  // namespace

Camera* CarCamera::GetCamera() const {
    return GetComponent<Camera>();
}

void CarCamera::SetTarget(GameObject* car) {
    target = car;
    // Without this, the gap between the old car and the new one would be read as speed.
    haveLast_ = false;
    snapNext_ = true;
}

void CarCamera::ChangeCamera(int mode) {
    cameraMode = mode;
    snapNext_ = true;
}

void CarCamera::ChangeCamera() {
    // Indexed by mode number, so the order must match CarCameraMode. Chase is always offered,
    // which guarantees that the loop finds a mode: from 4 with the top view off, it passes 5 and
    // ends at 0.
    const bool offered[] = {true,
                            useHoodCameraMode,
                            useWheelCameraMode,
                            useFixedCameraMode,
                            useCinematicCameraMode,
                            useTopCameraMode};
    int m = cameraMode;
    for (int i = 0; i < 6; ++i) {
        m = (m + 1) % 6;
        if (offered[m]) break;
    }
    ChangeCamera(m);
}

void CarCamera::Orbit(float dx, float dy) {
    orbitX += dx;
    orbitY += dy;
    orbitResetTimer = 0.0f;
}

float CarCamera::OrbitPitch() const {
    return Clamp(orbitY * orbitYDegrees, minOrbitPitch, maxOrbitPitch);
}

void CarCamera::AttachTo(GameObject* carrier) {
    if (!carrier) return;
    GetGameObject().SetParent(carrier, false);
    GetTransform().SetLocalPosition(Vec3(0));
    GetTransform().SetLocalRotation(Identity());
    attached_ = true;
}

void CarCamera::Detach() {
    if (attached_) GetGameObject().SetParent(nullptr, true);
    attached_ = false;
}

void CarCamera::OnEnable() {
    snapNext_ = true;
    haveLast_ = false;
}

void CarCamera::SetFieldOfView(float fov, float dt, bool snap) {
    if (Camera* cam = GetCamera())
        cam->fieldOfView =
            snap ? fov : cam->fieldOfView + (fov - cam->fieldOfView) * Ease(5.0f, dt);
}

void CarCamera::UpdateOrbit(float dt) {
    // Keep the yaw offset within half a turn so the spring back takes the short way round.
    const float turn = orbitXDegrees > 0.0f ? 360.0f / orbitXDegrees : 0.0f;
    // With 180 degrees per unit a full turn is 2 units, so an orbitX of 1.5 becomes -0.5: the same
    // view, but 90 degrees from home instead of 270.
    if (turn > 0.0f) {
        while (orbitX > turn * 0.5f) orbitX -= turn;
        while (orbitX <= -turn * 0.5f) orbitX += turn;
    }
    // Limits the stored drag and not just the resulting angle, so that dragging past the stop
    // doesn't pile up and have to be undone. At 90 degrees per unit the upper stop of 60 is 0.667.
    if (orbitYDegrees > 0.0f)
        orbitY = Clamp(orbitY, minOrbitPitch / orbitYDegrees, maxOrbitPitch / orbitYDegrees);
    orbitResetTimer += dt;
    if (orbitResetTimer >= orbitResetDelay) {
        // At rate 4 and 0.02 s, 0.92 of the offset is left after the frame. Shrinking by a factor
        // only creeps towards zero, hence the cut-off below.
        const float k = 1.0f - Ease(orbitReturnRate, dt);
        orbitX *= k;
        orbitY *= k;
        if (std::fabs(orbitX) < 1e-4f) orbitX = 0.0f;
        if (std::fabs(orbitY) < 1e-4f) orbitY = 0.0f;
    }
}

void CarCamera::Chase(GameObject& car, float dt, bool snap) {
    const Transform& ct = car.GetTransform();
    const Vec3 p = ct.GetPosition();
    Vec3 fwd = ct.Forward();
    fwd.y = 0.0f;
    // A car pointing straight up or down has no flat heading, so the last yaw is kept.
    const float wantYaw = glm::length(fwd) > 1e-4f ? YawOf(fwd) : yaw_;
    if (snap) {
        yaw_ = wantYaw;
        height_ = p.y + chaseHeight;
    } else {
        yaw_ += DeltaAngle(yaw_, wantYaw) * Ease(rotationDamping, dt);
        height_ += (p.y + chaseHeight - height_) * Ease(heightDamping, dt);
    }
    // The orbit is added to a copy; yaw_ goes on following the car, and that is where the view
    // springs back to.
    float yaw = yaw_, pitch = 0.0f;
    if (orbitInChaseMode) {
        UpdateOrbit(dt);
        yaw += OrbitYaw();
        pitch = OrbitPitch();
    }
    const float pr = pitch * kDeg2Rad;
    // Pitch trades distance behind for height: at 60 degrees, 6.5 becomes 3.25 back and 5.63 up.
    const Vec3 back = -YawDir(yaw) * (chaseDistance * std::cos(pr));
    const Vec3 wanted{p.x + back.x, height_ + chaseDistance * std::sin(pr), p.z + back.z};
    const Vec3 pos = KeepOutOfWalls(p + Vec3(0, lookAtHeight, 0), wanted, dt, snap);
    Transform& t = GetTransform();
    t.SetPosition(pos);
    t.SetRotation(LookRotation(p + Vec3(0, lookAtHeight, 0) - pos, kUp));
    // The absolute value widens the view in reverse as well. At 75 km/h the default limits give
    // 62.5 degrees.
    const float k = Clamp01(std::fabs(speedKmh_) / kFullFovSpeedKmh);
    SetFieldOfView(minimumFieldOfView + (maximumFieldOfView - minimumFieldOfView) * k, dt, snap);
}

Vec3 CarCamera::KeepOutOfWalls(const Vec3& pivot, const Vec3& wanted, float dt, bool snap) {
    const Vec3 offset = wanted - pivot;
    const float full = glm::length(offset);
    // A length of about zero must leave here, because the last line divides by it.
    if (collisionMask == 0 || !(full > 1e-4f)) {
        reach_ = full;
        return wanted;
    }
    // Stays at the full distance when there is no physics or no hit. The lower limit is itself
    // capped at full, since std::clamp needs its bounds in order: a hit at 0.3 gives 0.8, unless
    // the wanted position is closer still.
    float allowed = full;
    if (Physics* physics = FindPhysics(GetWorld()))
        if (auto hit = physics->SphereCast(pivot, offset, full, collisionRadius, collisionMask))
            allowed = std::clamp(hit->distance, std::min(minimumPullIn, full), full);
    // In at once (a wall must never cover the car), out gently (no jump when a gap opens).
    if (snap || reach_ < 0.0f || allowed <= reach_)
        reach_ = allowed;
    else
        reach_ = std::min(reach_ + (allowed - reach_) * Ease(collisionReturnRate, dt), allowed);
    // reach_ never exceeds full at this point, so the camera stays on the line between pivot and
    // wanted position.
    return pivot + offset * (reach_ / full);
}

void CarCamera::PlaceFixedPoint(GameObject& car) {
    const Transform& ct = car.GetTransform();
    Vec3 fwd = ct.Forward();
    fwd.y = 0.0f;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
    const Vec3 right{fwd.z, 0.0f, -fwd.x};
    // Ahead and to the side, so the car comes toward the camera and passes it.
    fixedPoint_ = ct.GetPosition() + fwd * (fixedDistance * 0.6f) + right * 4.0f + Vec3(0, 1.5f, 0);
}

void CarCamera::LateUpdate() {
    if (attached_) return;
    GameObject* car = target.Get();
    if (!car) {
        // A camera made after the player's car was registered finds it by itself.
        if (VehicleController* player = VehicleSceneManager::GetPlayerVehicle(GetWorld())) {
            SetTarget(&player->GetGameObject());
            car = target.Get();
        }
    }
    if (!car) return;
    const float dt = GetTime().deltaTime;
    const Vec3 p = car->GetTransform().GetPosition();
    // Only movement along the car's forward axis counts, so sliding sideways adds nothing; 10 m/s
    // becomes 36 km/h. The value is eased to smooth out uneven frames, and a frame of zero length
    // leaves it as it was.
    if (haveLast_ && dt > 0.0f) {
        const Vec3 v = (p - lastTargetPos_) / dt;
        const float signedKmh = glm::dot(v, car->GetTransform().Forward()) * 3.6f;
        speedKmh_ += (signedKmh - speedKmh_) * Ease(3.0f, dt);
    } else if (!haveLast_) {
        speedKmh_ = 0.0f;
    }
    lastTargetPos_ = p;
    haveLast_ = true;

    // Read and cleared before the switch, so a snap lasts for one frame in whichever mode is
    // active.
    const bool snap = snapNext_;
    snapNext_ = false;
    Transform& t = GetTransform();
    const Transform& ct = car->GetTransform();
    switch (static_cast<CarCameraMode>(cameraMode)) {
        case CarCameraMode::Chase:
            Chase(*car, dt, snap);
            break;
        case CarCameraMode::Hood:
        case CarCameraMode::Wheel:
            t.SetPosition(ct.TransformPoint(cameraMode == 1 ? hoodOffset : wheelOffset));
            t.SetRotation(ct.GetRotation());
            SetFieldOfView(maximumFieldOfView, dt, true);
            break;
        case CarCameraMode::Fixed: {
            if (snap || Distance(fixedPoint_, p) > fixedDistance) PlaceFixedPoint(*car);
            t.SetPosition(fixedPoint_);
            t.SetRotation(LookRotation(p + Vec3(0, 0.5f, 0) - fixedPoint_, kUp));
            // Frame a car of about 5 m at any distance, within sane lens limits.
            const float d = std::max(Distance(fixedPoint_, p), 0.1f);
            // Fits about 8 m of height into the view: 53 degrees at 8 m, 15 at 30 m.
            SetFieldOfView(Clamp(2.0f * std::atan(4.0f / d) * kRad2Deg, 10.0f, 60.0f), dt, true);
            break;
        }
        case CarCameraMode::Cinematic: {
            if (snap) {
                Vec3 fwd = ct.Forward();
                cinematicAngle_ = YawOf(fwd) + 150.0f;  // start from ahead and to the side
            }
            // At 25 degrees per second one round takes 14.4 s.
            cinematicAngle_ += cinematicSpeed * dt;
            const Vec3 pos =
                p + YawDir(cinematicAngle_) * cinematicRadius + Vec3(0, cinematicHeight, 0);
            t.SetPosition(pos);
            t.SetRotation(LookRotation(p + Vec3(0, 0.8f, 0) - pos, kUp));
            SetFieldOfView(50.0f, dt, true);
            break;
        }
        case CarCameraMode::Top: {
            Vec3 fwd = ct.Forward();
            fwd.y = 0.0f;
            fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
            const Vec3 pos = p + Vec3(0, topHeight, 0) - fwd * 0.01f;
            t.SetPosition(pos);
            // The car's flat heading serves as the up direction, so the car points up the screen;
            // kUp would be almost parallel to the view.
            t.SetRotation(LookRotation(p - pos, fwd));
            SetFieldOfView(60.0f, dt, true);
            break;
        }
        default:
            // Modes the car camera does not draw: it holds still.
            break;
    }
}

}  // namespace sl
