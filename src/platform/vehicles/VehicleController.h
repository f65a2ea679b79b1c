#pragma once
// The car: our own component over Bullet's raycast vehicle. It needs a RigidBody on the same
// object (added at creation if missing) and builds its wheels from its tuning.
//
// Inputs. While control is on, throttle, brake, steer and boost come from the car's driver (an
// AI driver or the autopilot that claimed it with SetDriver and feeds SetDriverInputs), else from
// the player's input (unless the car is AI-driven: then nothing drives it). While control is
// off, the values set with the Set...Input calls hold. The handbrake set by code always holds,
// with control on or off (the game parks a driven car with it), on top of the driver's.
// Inputs are read once per physics step.
//
// Engine: stopped cars give no drive. RunEngineAtStart (on by default) starts the engine each
// time the car is enabled. Gears shift by themselves; GetRpm and GetGear feed engine sound.
// Speed: the limiter holds the car at its maximum speed (raised while boosting); holding the
// brake at a standstill drives backwards up to the reverse limit, as does a negative throttle.
// At rest with no drive the car holds itself still and goes to sleep (no creep).
// Nitro: the tank holds 0..100. Boosting drains it while it holds more than 5; after the refill
// delay without boosting it refills by consumption ÷ refill divisor per second up to 100.
// Damage: a collision with at least one contact and a relative speed of at least 5 m/s, when
// the damage layer mask is not empty and the car is not AI-driven, sends "GetDamage" to the
// car's own object with a whole number (as a float) drawn from 1 to 4.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicles/VehicleTuning.h"

namespace sl {

class RigidBody;
class World;

namespace vehicle_detail {
struct VehicleState;
}

struct VehicleInputs {
    float throttle = 0.0f;   // -1..1; negative drives backwards
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1 (left) .. 1 (right)
    float handbrake = 0.0f;  // 0..1
    float boost = 0.0f;      // 0..1, nitro
    bool operator==(const VehicleInputs&) const = default;
};

// Where the player's inputs come from: the input layer or a script sets this per world.
struct PlayerVehicleInput {
    std::function<VehicleInputs(World&)> read;
};
void SetPlayerVehicleInput(World& world, std::function<VehicleInputs(World&)> read);

// One wheel as the car sees it after the last step.
struct WheelState {
    Vec3 position{0, 0, 0};     // wheel centre, world
    Quat rotation{1, 0, 0, 0};  // steering and spin, world
    bool grounded = false;
    float suspensionCompression = 0.0f;  // 0 (extended) .. 1 (fully compressed)
    float skid = 0.0f;                   // 0 (gripping) .. 1 (sliding)
    float steerAngle = 0.0f;             // degrees
    float spinRpm = 0.0f;
};

class VehicleController : public Component {
public:
    VehicleController();
    explicit VehicleController(const VehicleTuning& tuning);
    ~VehicleController() override;

    // ---- Tuning --------------------------------------------------------------------------
    // Replaces the whole tuning (wheels rebuilt on the next step), the limits set below
    // included. A tuning without gear ratios drives on one fixed ratio; a wheel radius that is
    // not positive takes the default.
    void SetTuning(const VehicleTuning& tuning);
    const VehicleTuning& GetTuning() const { return tuning_; }

    // ---- Control and inputs --------------------------------------------------------------
    void SetCanControl(bool on);
    bool CanControl() const { return canControl_; }
    void SetThrottleInput(float v);
    void SetBrakeInput(float v);
    void SetSteerInput(float v);
    void SetHandbrakeInput(float v);
    void SetBoostInput(float v);
    // The values set by code (what holds while control is off).
    const VehicleInputs& GetCodeInputs() const { return codeInputs_; }
    // What drove the car in the last step.
    const VehicleInputs& GetAppliedInputs() const { return applied_; }

    // An AI driver or autopilot claims the car (null releases it back to the player). Its
    // inputs count while it is active and enabled and control is on.
    void SetDriver(Component* driver);
    Component* GetDriver() const;
    void SetDriverInputs(const VehicleInputs& in);
    // AI-driven cars never take the player's input and never send damage.
    void SetAIDriven(bool ai) { aiDriven_ = ai; }
    bool IsAIDriven() const { return aiDriven_; }

    // ---- Engine --------------------------------------------------------------------------
    void StartEngine();
    void StopEngine();
    bool IsEngineRunning() const { return engineRunning_; }
    void SetRunEngineAtStart(bool on) { runEngineAtStart_ = on; }
    bool GetRunEngineAtStart() const { return runEngineAtStart_; }
    void SetMaxEngineTorque(float nm);
    float GetMaxEngineTorque() const { return tuning_.maxEngineTorque; }
    // Top speed in km/h.
    void SetMaxSpeed(float kmh);
    float GetMaxSpeed() const { return tuning_.maxSpeed; }

    // ---- Nitro ---------------------------------------------------------------------------
    void SetUseNitro(bool on) { useNitro_ = on; }
    bool GetUseNitro() const { return useNitro_; }
    void SetNitroAmount(float v);  // clamped to 0..100
    float GetNitroAmount() const { return nitro_; }
    void SetNitroConsumption(float perSecond);
    void SetNitroRefillDelay(float seconds);  // the record's NosUpgradeTime
    float GetNitroRefillDelay() const { return tuning_.nitroRefillDelay; }
    void SetNitroRefillDivisor(float divisor);  // the record's NosSpeed
    float GetNitroRefillDivisor() const { return tuning_.nitroRefillDivisor; }
    bool IsBoosting() const { return boosting_; }

    // ---- Assists and behaviour -----------------------------------------------------------
    // Strength of the traction assists (the record's TractionValue, about 0..1).
    void SetTractionStrength(float v);
    float GetTractionStrength() const { return tuning_.traction; }
    void SetTractionControl(bool on) { tractionControl_ = on; }
    bool GetTractionControl() const { return tractionControl_; }
    void SetStabilityAssist(bool on) { stabilityAssist_ = on; }
    bool GetStabilityAssist() const { return stabilityAssist_; }
    void SetBrakeAssist(bool on) { brakeAssist_ = on; }
    bool GetBrakeAssist() const { return brakeAssist_; }
    // Driving-behaviour preset by index (4 is the drift preset); an unknown index logs a line
    // and keeps the current one. Also sets the three assist switches from the preset.
    void SetDrivingPreset(int index);
    int GetDrivingPreset() const { return preset_; }
    const DrivingPreset& GetPreset() const;

    // Collisions with objects on these layers send "GetDamage"; 0 sends nothing.
    void SetDamageLayerMask(LayerMask mask) { damageMask_ = mask; }
    LayerMask GetDamageLayerMask() const { return damageMask_; }

    // ---- Read-outs -----------------------------------------------------------------------
    float GetSpeed() const;                // km/h, always >= 0
    float GetForwardSpeed() const;         // km/h, negative when rolling backwards
    int GetGear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward
    float GetRpm() const { return rpm_; }
    float GetRpmNormalized() const;                // 0 at idle .. 1 at redline
    float GetEngineLoad() const { return load_; }  // 0..1 of the available drive used
    bool IsGrounded() const;                       // any wheel on the ground
    int WheelCount() const;
    WheelState GetWheel(int i) const;
    // Objects whose transforms follow the wheels (for drawing), in wheel order; optional.
    void SetWheelObject(int i, GameObject* obj);

    // ---- Placing -------------------------------------------------------------------------
    // Upright where it stands (yaw kept), lifted clear of the ground, at rest.
    void ResetCar();
    // At a pose, at rest, wheels settled, gear 1.
    void PlaceAtRest(const Vec3& position, const Quat& rotation);

    RigidBody* GetRigidBody() const;

    // ---- Component -----------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void PreStep(float dt);
    void PostStep(float dt);
    VehicleInputs ResolveInputs();

    std::unique_ptr<vehicle_detail::VehicleState> state_;
    VehicleTuning tuning_;
    VehicleInputs codeInputs_;
    VehicleInputs driverInputs_;
    VehicleInputs applied_;
    Ref<Component> driver_;
    bool canControl_ = false;
    bool aiDriven_ = false;
    bool engineRunning_ = false;
    bool runEngineAtStart_ = true;
    bool useNitro_ = true;
    bool boosting_ = false;
    float nitro_ = 100.0f;
    float sinceBoost_ = 0.0f;
    bool tractionControl_ = true;
    bool stabilityAssist_ = true;
    bool brakeAssist_ = true;
    int preset_ = 5;
    LayerMask damageMask_ = 0;
    int gear_ = 1;
    float rpm_ = 0.0f;
    float load_ = 0.0f;
    std::vector<ObjectRef> wheelObjects_;
};

}  // namespace sl
