/*
 * Follows the helicopter from behind and cycles through other view modes. Update smooths the speed
 * and field of view, and LateUpdate then places the camera from them, after the frame's other
 * updates, but only in mode 0. If the helicopter or its body is missing, Update searches again
 * each frame, which also returns the camera to mode 0.
 */
#include "undercover/Vyr_HeliCamera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/Camera.h"

namespace sl {

namespace {

constexpr float kFlipSpeed = -10.0f;     // km/h: flying backwards faster than this turns the camera
constexpr float kFullFovSpeed = 150.0f;  // km/h
constexpr float kFullTurnSpeed = 40.0f;  // km/h at which the yaw follow reaches its rate of 5
constexpr float kFullTiltSide = 50.0f;   // m/s sideways for the full roll
constexpr float kRollClamp = 10.0f;      // degrees
constexpr float kStartPitch = 10.0f;     // degrees down, where acquisition places the camera

// The share of a gap to close this frame. The clamp stops a long frame from overshooting: rate 5
// over 0.3 s gives 1, not 1.5.
float Ease(float rate, float dt) {
    return Clamp01(rate * dt);
}

}  // namespace

void Vyr_HeliCamera::SetplayerHeli(GameObject* heli) {
    playerHeli_ = heli;
    // The object passed in stays only when isOpenWorld is set; otherwise this call replaces it
    // with the one tagged Player.
    GetplayerHeli();
}

void Vyr_HeliCamera::GetplayerHeli() {
    if (!isOpenWorld) playerHeli_ = GetWorld().FindWithTag("Player");
    GameObject* heli = playerHeli_.Get();
    cameraMode = 0;
    ResetCamera();
    if (!heli) return;
    playerRigid = heli->GetComponent<RigidBody>();
    const Transform& h = heli->GetTransform();
    GetTransform().SetPositionAndRotation(h.GetPosition(), h.GetRotation() * Euler(kStartPitch, 0, 0));
}

void Vyr_HeliCamera::ChangeCamera(int mode) {
    cameraMode = mode;
    ResetCamera();
}

void Vyr_HeliCamera::ChangeCamera() {
    const bool offered[6] = {useHoodCameraMode,      useWheelCameraMode, useFixedCameraMode,
                             useCinematicCameraMode, useTopCameraMode,   useOrbitCameraMode};
    // On through the modes after the current one; past the sixth it is back to following.
    for (int next = cameraSwitchCount + 1; next <= 6; ++next) {
        // Mode n uses slot n - 1 and needs both its switch and a camera. With only wheel and top
        // available, repeated calls give 2, 5, 0, 2.
        if (offered[next - 1] && modeCameras[static_cast<size_t>(next - 1)]) {
            cameraSwitchCount = next;
            ChangeCamera(next);
            return;
        }
    }
    cameraSwitchCount = 0;
    ChangeCamera(0);
}

void Vyr_HeliCamera::ResetCamera() {
    tiltAngle = 0.0f;
    collisionPos = {0, 0, 0};
    collisionRot = Identity();
    if (GameObject* p = pivot.Get()) {
        p->GetTransform().SetLocalPosition(collisionPos);
        p->GetTransform().SetLocalRotation(collisionRot);
    }
    if (cameraMode == 0) targetFieldOfView = TPSMaximumFOV;
}

void Vyr_HeliCamera::Update() {
    GameObject* heli = playerHeli_.Get();
    RigidBody* body = playerRigid.Get();
    if (!heli || !body) {
        // The rest of this frame is skipped, as the local pointers above were read before the
        // search.
        GetplayerHeli();
        return;
    }
    const float t = GetTime().deltaTime;
    // Signed speed along the nose in km/h, so 20 m/s reads 72 and flying backwards is negative,
    // which the yaw flip in TPS relies on.
    const float forward = body->GetLocalVelocity().z * 3.6f;
    speed += Ease(3.0f, t) * (forward - speed);
    if (index > 0.0f) index -= 5.0f * t;
    if (Camera* c = cam.Get()) c->fieldOfView += Ease(5.0f, t) * (targetFieldOfView - c->fieldOfView);
}

void Vyr_HeliCamera::LateUpdate() {
    GameObject* heli = playerHeli_.Get();
    if (cameraMode == 0 && heli && heli->IsLive() && playerRigid) TPS();
}

void Vyr_HeliCamera::TPS() {
    GameObject* heli = playerHeli_.Get();
    RigidBody* body = playerRigid.Get();
    if (!heli || !body) return;
    const float t = GetTime().deltaTime;
    const Transform& h = heli->GetTransform();
    Transform& me = GetTransform();

    // The field of view widens with speed up to 150 km/h. With index at 0 the cosine is 1, so a
    // settled camera has 5 degrees on top: at 75 km/h it is the midpoint plus 5.
    targetFieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::min(std::abs(speed) / kFullFovSpeed, 1.0f) +
                        5.0f * std::cos(index);

    // Roll only once the sideways drift reaches 1 m/s: the sign is truncated to a whole number.
    const float side = body->GetLocalVelocity().x;
    const float s = std::trunc(Clamp(-side, -1.0f, 1.0f));
    // A drift of 10 m/s to one side gives a fifth of maximumTilt to the other.
    tiltAngle = maximumTilt * s * std::min(std::abs(side) / kFullTiltSide, 1.0f);

    // At a standstill the rate is 0 and the camera keeps its yaw while the helicopter turns; at 20
    // km/h it is 2.5.
    TPSRotationDamping = std::min(std::abs(speed) / kFullTurnSpeed, 1.0f) * 5.0f;
    float wantYaw = EulerAngles(h.GetRotation()).y;
    if (speed < kFlipSpeed) wantYaw += 180.0f;
    const float yaw = EulerAngles(me.GetRotation()).y;
    // DeltaAngle takes the short way round, so going from 350 to 10 turns by 20 and not back by
    // 340.
    const float newYaw = yaw + DeltaAngle(yaw, wantYaw) * Ease(TPSRotationDamping, t);

    const Vec3 target = h.GetPosition();
    Vec3 at = target - (Euler(0, newYaw, 0) * kForward) * TPSDistance;
    const float oldHeight = me.GetPosition().y;
    // Height is eased from the old position, while the flat distance is exact each frame, so
    // climbs look soft without the helicopter drawing away.
    at.y = oldHeight + (target.y + TPSHeight - oldHeight) * Ease(TPSHeightDamping, t);

    const Vec3 lookAt = target + kUp;
    const Quat look = LookRotation(lookAt - at);
    // The roll goes on after the look direction and is held to 10 degrees even if maximumTilt is
    // larger.
    me.SetPositionAndRotation(at, look * Euler(0, 0, Clamp(tiltAngle, -kRollClamp, kRollClamp)));

    // Impact offsets: the pivot eases toward them and they die away at the same rate.
    if (GameObject* p = pivot.Get()) {
        Transform& pt = p->GetTransform();
        const float k = Ease(5.0f, t);
        pt.SetLocalPosition(pt.GetLocalPosition() + (collisionPos - pt.GetLocalPosition()) * k);
        pt.SetLocalRotation(glm::slerp(pt.GetLocalRotation(), collisionRot, k));
        collisionPos += (Vec3(0, 0, 0) - collisionPos) * k;
        collisionRot = glm::slerp(collisionRot, Identity(), k);
    }
}

}  // namespace sl
