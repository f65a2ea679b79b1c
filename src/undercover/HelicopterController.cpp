// Index:
//   [Start]     creation, the start hover, the engine force
//   [Step]      ground probe, inputs, lift, turn and thrust, tilt
//   [Other]     contacts, cargo, guns, pilots, references
#include "undercover/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/input/Input.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleController.h"
#include "undercover/HeliPilot.h"
#include "undercover/RotorController.h"

namespace sl {

namespace {

// A force of 15 gives 1200 degrees a second, and the cap below is reached at 37.5.
constexpr float kRotorPerForce = 80.0f;  // rotor degrees a second per unit of engine force
constexpr float kMaxRotorSpeed = 3000.0f;
// Applied in place of the engine's lift. It has to exceed gravity: against 9.81 a level helicopter
// is left with about 10 m/s2 upward.
constexpr float kFloorPush = 20.0f;       // m/s2 below the floor
// Counted per physics step, not per second, so going from 15 to 100 takes 170 steps and a changed
// step length changes how quickly the power responds.
constexpr float kPowerStep = 0.5f;        // engine force a step from the power axis
constexpr float kFinePowerStep = 0.1f;    // from left Shift / Control
constexpr float kStartLift = 5.0f;        // the start puts it this far above the floor
constexpr float kProbeLength = 300.0f;

// Turns the downward y component into a positive number, the form in which the hover formulas use
// it.
float Gravity(World& world) {
    return -GetPhysics(world).GetGravity().y;
}

}  // namespace

// ============================================================================================
// [Start]
// ============================================================================================

void HelicopterController::Awake() {
    if (!HelicopterModel) HelicopterModel = GetGameObject().GetComponent<RigidBody>();
}

void HelicopterController::Start() {
    // The lift divides by the height limit and the floor must lie below it: a scene value that
    // breaks either takes the default, once, with a line.
    if (!(HeightLimit > 0.0f) || !std::isfinite(HeightLimit)) {
        GetLog().Write("HelicopterController: HeightLimit must be above 0, is " + std::to_string(HeightLimit) +
                       "; using 100");
        // Has to be settled before the floor is checked, since that check and its default both
        // derive from it.
        HeightLimit = 100.0f;
    }
    // Written as a negated range so that a NaN, which fails every comparison, is caught as well.
    // With a limit of 100 the floor becomes 10.
    if (!(MinHeightLimit >= 0.0f && MinHeightLimit < HeightLimit)) {
        GetLog().Write("HelicopterController: MinHeightLimit must be 0 or more and below HeightLimit, is " +
                       std::to_string(MinHeightLimit) + "; using " + std::to_string(HeightLimit * 0.1f));
        MinHeightLimit = HeightLimit * 0.1f;
    }
    ZeroAmmo = ammo == 0;
    Transform& t = GetTransform();
    Vec3 p = t.GetPosition();
    // Replaces the height placed in the scene and keeps x and z. With the default floor of 10 this
    // is 15 m, below the 34.6 m hover of the default force, so the helicopter climbs by itself
    // after the start.
    p.y = MinHeightLimit + kStartLift;
    t.SetPosition(p);
    SetEngineForce(startEngineForce);
    started_ = true;
    IsOnGround = false;
    // Written after SetEngineForce, which has just set the rotors from the start force if
    // IsOnGround was still true. A start force of 20 would have given 1600; the spin is put at
    // 1200 whatever the force.
    const float spin = 15.0f * kRotorPerForce;
    if (RotorController* r = MainRotorController.Get()) r->_rotarSpeed = spin;
    if (RotorController* r = SubRotorController.Get()) r->_rotarSpeed = spin;
    if (AudioSource* s = HelicopterSound.Get()) s->SetPitch(1.2f);
}

// On the ground the rotors and the engine note follow the force; in the air they keep what the
// start gave them.
void HelicopterController::SetEngineForce(float v) {
    if (IsOnGround) {
        // The force itself is stored as given; only the spin and the sound are limited here.
        // ProcessingInputs does the limiting to 0..HeightLimit.
        const float spin = Clamp(v * kRotorPerForce, 0.0f, kMaxRotorSpeed);
        if (RotorController* r = MainRotorController.Get()) r->_rotarSpeed = spin;
        if (RotorController* r = SubRotorController.Get()) r->_rotarSpeed = spin;
        if (AudioSource* s = HelicopterSound.Get()) s->SetPitch(Clamp(v / 10.0f, 0.0f, 1.2f));
    }
    _engineForce = v;
}

RigidBody* HelicopterController::Body() const {
    return HelicopterModel.Get();
}

// The world y of the body, not the distance to the ground, so the floor and the height limit are
// absolute heights whatever lies below.
float HelicopterController::Height() const {
    const RigidBody* body = Body();
    return body ? body->GetTransform().GetPosition().y : GetTransform().GetPosition().y;
}

float HelicopterController::HoverHeight(float engineForce) const {
    const float g = Gravity(GetWorld());
    // A force no greater than gravity cannot hover at any height. The test also keeps a force of 0
    // out of the division.
    if (!(engineForce > g)) return 0.0f;
    // Solves force x (1 - h / HeightLimit) = g for h; mass cancels because the lift is scaled by
    // it. A force of 20 against 9.81 gives about 51 m with a limit of 100.
    return HeightLimit * (1.0f - g / engineForce);
}

float HelicopterController::HoverForce(float height) const {
    const float g = Gravity(GetWorld());
    // The inverse of HoverHeight: at 50 m of 100 the share is 0.5 and the force 19.62. At 95 m the
    // share is 0.05 and the 196 it would take is cut to HeightLimit, the greatest engine force. At
    // the limit itself the share is 0 and must not be divided by.
    const float share = 1.0f - Clamp(height, 0.0f, HeightLimit) / HeightLimit;
    return share > 0.0f ? std::min(g / share, HeightLimit) : HeightLimit;
}

// ============================================================================================
// [Step]
// ============================================================================================

void HelicopterController::FixedUpdate() {
    // Inputs come before the three force steps, so a change of power or stick acts in the same
    // step. When Active is off the last inputs and engine force stay and the forces still run, so
    // the helicopter does not simply drop.
    UpdateGroundDistance();
    if (Active) ProcessingInputs();
    LiftProcess();
    MoveProcess();
    TiltProcess();
    ZeroAmmo = ammo == 0;
}

void HelicopterController::UpdateGroundDistance() {
    const Transform& t = GetTransform();
    // The ray follows the helicopter's own down, so a tilted helicopter measures a slanted
    // distance.
    const Vec3 down = -t.Up();
    const auto hit = GetPhysics(GetWorld()).Raycast(t.GetPosition(), down, kProbeLength, GroundMaskLayer);
    // With no ground within 300 m the previous distance, point and dust position stay.
    if (!hit) return;
    distanceToGround = hit->distance;
    pointToGround = hit->point;
    if (GameObject* dust = Dust.Get()) {
        // The dust takes the height of the hit but stays directly under the helicopter, even if a
        // tilted ray struck off to one side.
        const Vec3 p = t.GetPosition();
        dust->GetTransform().SetPosition({p.x, hit->point.y, p.z});
    }
}

float HelicopterController::GetInput(const std::string& axis) const {
    if (const HeliPilot* p = Pilot()) {
        const HeliPilot::Controls& c = p->Last();
        if (axis == horizontalAxis) return c.turn;
        if (axis == verticalAxis) return c.forward;
        if (axis == jumpButton) return c.power;
        return 0.0f;
    }
    // The on-screen stick and buttons write the same axes as the keys and the pad, each as a
    // source of its own, so inputType changes nothing here.
    return sl::GetInput(GetWorld()).GetAxis(axis);
}

void HelicopterController::ProcessingInputs() {
    // Must come first: GetInput below reads the controls this call leaves in Last().
    if (HeliPilot* p = Pilot()) p->Decide(*this);
    if (!IsOnGround) hMove = {GetInput(horizontalAxis), GetInput(verticalAxis)};
    // Only the sign counts, so a power of 0.1 moves the force as much as 1.0.
    const float power = GetInput(jumpButton);
    const bool aboveFloor = Height() > MinHeightLimit;
    if (power > 0.0f) SetEngineForce(_engineForce + kPowerStep);
    if (power < 0.0f && aboveFloor) SetEngineForce(_engineForce - kPowerStep);
    if (!Pilot()) {
        // The namespace is spelled out because the member GetInput hides the free function of that
        // name.
        const Input& in = sl::GetInput(GetWorld());
        if (in.GetKey(Key::LeftShift)) SetEngineForce(_engineForce + kFinePowerStep);
        if (in.GetKey(Key::LeftControl) && aboveFloor) SetEngineForce(_engineForce - kFinePowerStep);
    }
    // The steps above may overshoot: 99.8 + 0.5 is brought back to 100 here, before the lift uses
    // it.
    SetEngineForce(Clamp(_engineForce, 0.0f, HeightLimit));
}

void HelicopterController::LiftProcess() {
    RigidBody* body = Body();
    if (!body) return;
    const Vec3 up = body->GetTransform().Up();
    const float h = Height();
    // Below the floor the push acts alone and returns, so engine force plays no part there. As an
    // acceleration it works the same for any mass.
    if (h < MinHeightLimit) {
        body->AddForce(up * kFloorPush, ForceMode::Acceleration);
        return;
    }
    // The lift fades with height. At 25 m of 100 the share is 0.75, so a force of 15 lifts with
    // 11.25 m/s2 and outdoes gravity; at 34.6 m the two balance, and at the limit nothing is left.
    const float f = Clamp01(h >= 0.0f ? 1.0f - std::min(h / HeightLimit, 1.0f) : 1.0f);
    // Directed along the body's up, so a tilted helicopter trades part of its lift for sideways or
    // braking force and sinks unless the engine force rises.
    body->AddForce(up * (body->GetMass() * _engineForce * f));
}

void HelicopterController::MoveProcess() {
    RigidBody* body = Body();
    if (!body) return;
    const float dt = GetTime().deltaTime;
    const float mx = hMove.x, my = hMove.y;
    const float straight = mx, moving = mx * (turnTiltForcePercent - std::abs(my));
    // Blends from the full turn when hovering to a weaker one in forward flight. With the defaults
    // and full turn input the target is 3 at rest and 1 x (1.5 - 1) x 3 = 1.5 at full forward.
    // Backward input counts as rest.
    const float target = TurnForce * (straight + (moving - straight) * Clamp01(my));
    // Closes a share of the gap each step, 6% at a step of 0.02 s and a TurnForce of 3. TurnForce
    // therefore sets both the strength and the quickness of the turn.
    hTurn += Clamp01(dt * TurnForce) * (target - hTurn);
    const Transform& t = body->GetTransform();
    body->AddTorque(t.Up() * (hTurn * body->GetMass()));
    // The max removes reverse thrust; backward input slows the helicopter only through the tilt it
    // causes.
    body->AddForce(t.Forward() * std::max(ForwardForce * my * body->GetMass(), 0.0f));
}

void HelicopterController::TiltProcess() {
    RigidBody* body = Body();
    if (!body) return;
    // The tilt eases at a rate of 1 a second: at a step of 0.02 s it closes 2% of the gap, about
    // 64% after one second.
    const float k = Clamp01(GetTime().deltaTime);
    hTilt.x += k * (hMove.x * TurnTiltForce - hTilt.x);
    hTilt.y += k * (hMove.y * ForwardTiltForce - hTilt.y);
    Transform& t = body->GetTransform();
    // The yaw is read back from the body because the torque turned it; pitch and roll are replaced
    // by the eased values.
    const float yaw = EulerAngles(t.GetLocalRotation()).y;
    t.SetLocalRotation(Euler(hTilt.y, yaw, -hTilt.x));
    // The attitude is written, so only the spin about the world's up is the body's own.
    body->SetAngularVelocity({0.0f, body->GetAngularVelocity().y, 0.0f});
}

// ============================================================================================
// [Other]
// ============================================================================================

void HelicopterController::OnCollisionExit(const Collision& c) {
    const GameObject* other = c.other.Get();
    if (other && (other->CompareTag("City") || other->CompareTag("Road"))) IsOnGround = false;
}

// A crate or a car under the hook is the load in reach while nothing hangs on it.
void HelicopterController::OnTriggerEnter(GameObject& other) {
    // While a load hangs, its own or other objects entering the trigger must not replace it, since
    // Dn releases whatever Cargo names.
    if (cargo) return;
    if (other.CompareTag("Cargo") || other.GetComponent<VehicleController>()) Cargo = &other;
}

void HelicopterController::OnTriggerExit(GameObject& other) {
    // Matches the stored load, so if crate B came into reach after crate A, A leaving does not
    // forget B.
    if (!cargo && other.CompareTag("Cargo") && Cargo.Get() == &other) Cargo = {};
}

void HelicopterController::Up() {
    GameObject* load = Cargo.Get();
    if (!load || cargo) return;
    RigidBody* rb = load->GetComponent<RigidBody>();
    if (!rb) rb = &load->AddComponent<RigidBody>();
    // Kinematic, so the load follows its parent instead of falling, and its colliders become
    // triggers so that it does not push against the helicopter.
    rb->SetKinematic(true);
    rb->SetConstraints(kFreezePositionY);
    for (Collider* c : load->GetComponentsInChildren<Collider>(true)) c->SetTrigger(true);
    load->SetParent(Player.Get());
    const GameObject* hook = TriggerCargo.Get();
    const Transform& at = hook ? hook->GetTransform() : GetTransform();
    // Position and rotation are set after the parenting; the local rotation would otherwise refer
    // to the old parent. Without a hook object the load hangs under the helicopter itself.
    load->GetTransform().SetPosition(at.GetPosition() - at.Up() * 1.0f);
    load->GetTransform().SetLocalRotation(Identity());
    cargo = true;
}

void HelicopterController::Dn() {
    Show(SetCargo, false);
    if (!cargo) return;
    cargo = false;
    // The load may have gone while it was carried; the flag and the reference are cleared all the
    // same.
    if (GameObject* load = Cargo.Get()) {
        if (RigidBody* rb = load->GetComponent<RigidBody>()) {
            rb->SetConstraints(kFreezeNone);
            rb->SetKinematic(false);
        }
        for (Collider* c : load->GetComponentsInChildren<Collider>(true)) c->SetTrigger(false);
        load->SetParent(nullptr);
    }
    // Forgotten after the drop, so Up does nothing until a load enters the trigger again.
    Cargo = {};
    Show(SetCargo, true);
}

void HelicopterController::Shoot() {
    if (type != 0 || IsOnGround) return;
    GetLog().Write("Fire");
    // One call fires every mount at once and takes a round for each: two mounts take 10 rounds
    // down to 8.
    for (const ObjectRef& mount : Weapons) {
        const GameObject* m = mount.Get();
        if (m && ammo > 0 && Bullet)
            GetWorld().Instantiate(Bullet, m->GetTransform().GetPosition(), m->GetTransform().GetRotation());
        ammo -= 1;
    }
}

void HelicopterController::Claim(HeliPilot& pilot) {
    // The latest claim replaces an earlier one without notice to it.
    pilot_ = &pilot;
}

void HelicopterController::Release(const HeliPilot& pilot) {
    // A pilot that no longer holds the claim cannot end the one that replaced it.
    if (pilot_.Get() == &pilot) pilot_ = {};
}

HeliPilot* HelicopterController::Pilot() const {
    HeliPilot* p = pilot_.Get();
    // A disabled pilot counts as none, so the player's inputs work again, but the claim stays and
    // resumes once it is enabled.
    return p && p->IsActiveAndEnabled() ? p : nullptr;
}

void HelicopterController::CheckReferences(ReferenceCheck& check) const {
    // The helicopter's own body satisfies this too, because Awake falls back to it.
    check.Require(HelicopterModel || GetGameObject().GetComponent<RigidBody>() != nullptr, "HelicopterModel");
    check.Require(MainRotorController, "MainRotorController");
    check.Require(SubRotorController, "SubRotorController");
}

}  // namespace sl
