#pragma once
// The player's helicopter: a flight model on its physics body, run every physics step.
//
//   lift     an upward force along the body's up of mass x engine force x (1 - height /
//            HeightLimit), so the helicopter hovers where that equals gravity: at HeightLimit x
//            (1 - g / engine force), 34.6 m at the start force of 15 and 90.2 m at the most, 100;
//            below MinHeightLimit a push of 20 m/s2 lifts it back instead
//   power    the power axis moves the engine force by 0.5 a step (left Shift and Control by
//            0.1), never below the floor and never beyond 0..HeightLimit
//   turn     a torque about the body's up, eased toward TurnForce x the turn input
//   thrust   ForwardForce x mass along the body's forward for forward input; none backward
//   tilt     nose and roll ease toward the inputs and are written as the body's pitch and roll
//            under the yaw that physics turned it to
//
// The tilt is the controller's to set: after writing it the body keeps only its spin about the
// world's up, so the yaw is exactly what the torque made of it (spin about a tilted axis would
// otherwise be lost to the next write, and the rate would wander).
//
// Inputs are read only while Active: from a pilot that has claimed the helicopter (the script's
// flying verb), else the input axes; the on-screen stick and up/down buttons write the same
// axes as the keyboard and the gamepad.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace sl {

class AudioSource;
class HeliPilot;
class RigidBody;
class RotorController;

class HelicopterController : public Component {
public:
    // ---- Scene references and values -----------------------------------------------------
    bool Active = false;
    ObjectRef Player;                  // the helicopter root, parent of carried cargo
    Ref<AudioSource> HelicopterSound;  // optional
    Ref<RigidBody> HelicopterModel;    // the body that takes the forces; own body when unset
    Ref<RotorController> MainRotorController;
    Ref<RotorController> SubRotorController;
    int type = 0;       // 0 armed, 1 cargo
    int inputType = 0;  // 1: the on-screen joystick (it writes the same axes)
    std::string horizontalAxis{"Horizontal"};
    std::string verticalAxis{"Vertical"};
    std::string jumpButton{"Power"};
    uint32_t GroundMaskLayer = 1;
    float TurnForce = 3.0f;
    float ForwardForce = 10.0f;
    float ForwardTiltForce = 20.0f;  // degrees
    float TurnTiltForce = 30.0f;     // degrees
    float HeightLimit = 100.0f;      // m; also the greatest engine force
    float MinHeightLimit = 10.0f;    // m
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;  // not read
    // The engine force set at start; the scene may raise it so the start hover clears the city.
    float startEngineForce = 15.0f;
    ObjectRef Dust;  // rotor wash, kept on the ground below; optional
    float EffectDistance = 5.0f;
    float DustRate = 2.5f;
    float WindRadius = 25.0f;
    // The cargo hook of a cargo helicopter: the trigger under it that finds a load, the mark
    // shown while nothing hangs on it, the load in reach or carried.
    ObjectRef SetCargo;
    ObjectRef TriggerCargo;
    ObjectRef Cargo;
    bool cargo = false;
    // Guns of an armed helicopter.
    std::vector<ObjectRef> Weapons;
    Template Bullet;
    int ammo = 0;

    // ---- State ----------------------------------------------------------------------------
    float Engine_Force = 0.0f;  // mirrors the engine force each frame
    Vec2 hMove{0, 0};           // x turn input, y forward input
    Vec2 hTilt{0, 0};           // roll (x) and pitch (y), degrees
    float hTurn = 0.0f;
    bool IsOnGround = true;
    bool ZeroAmmo = false;
    float distanceToGround = 0.0f;
    Vec3 pointToGround{0, 0, 0};

    // ---- Operations -------------------------------------------------------------------------
    float EngineForce() const { return _engineForce; }
    void SetEngineForce(float v);
    float DistanceToGround() const { return distanceToGround; }
    Vec3 PointToGround() const { return pointToGround; }
    float GetInput(const std::string& axis) const;
    void Shoot();
    // Picks up the load in reach (it hangs 1 m under the hook) / drops what it carries.
    void Up();
    void Dn();

    // The body the forces act on (null before creation or when it is gone).
    RigidBody* Body() const;
    // The height the lift rule holds for an engine force: HeightLimit x (1 - g / force), or
    // below the floor when the force cannot carry the helicopter.
    float HoverHeight(float engineForce) const;
    // The engine force whose lift holds the helicopter at a height.
    float HoverForce(float height) const;
    // The engine force it has, or the one it will start with before its start.
    float ForceNow() const { return started_ ? _engineForce : startEngineForce; }

    // A pilot flies it instead of the player while claimed; Release hands it back.
    void Claim(HeliPilot& pilot);
    void Release(const HeliPilot& pilot);
    HeliPilot* Pilot() const;

    // ---- Steps (every physics step, in this order) --------------------------------------------
    void UpdateGroundDistance();
    void ProcessingInputs();
    void LiftProcess();
    void MoveProcess();
    void TiltProcess();

    // ---- Component ---------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override { Engine_Force = _engineForce; }
    void OnCollisionExit(const Collision& c) override;
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    float Height() const;

    float _engineForce = 0.0f;
    bool started_ = false;
    Ref<HeliPilot> pilot_;
};

}  // namespace sl
