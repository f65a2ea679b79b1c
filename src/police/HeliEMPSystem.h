#pragma once
// The police helicopter's EMP. In distance mode a car that stays within empRadius of the
// helicopter for playerStayTime seconds draws a blast; in speed mode (CheckOnSpeed) a car slower
// than playerSpeedThreshold does. A blast (ActivateEMP) warns first ("EMP_INCOMING" for
// empActivationDelay seconds), then goes off at the ground marker under the helicopter
// (empPoint): the effect and the "Bounce" cue, one charge spent, and the first collider tagged
// "PlayerCar" on playerLayer within empRadius of the marker has its car hit (PlayerHit). Then
// empCooldown seconds of rest. With the last charge spent the helicopter leaves to refuel
// (RefuelHeli: its controller's EndHeliChase).
//
// Beyond the plain rules: neither mode starts a blast without a charge in stock or once the
// helicopter is leaving; and a helicopter that goes away takes its warning, marker and effect
// with it, so a blast cut short by the helicopter's going never leaves its warning on the HUD.

#include <functional>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/physics/PhysicsTypes.h"

namespace sl {

class AudioManager;
class DynamicHelicopterController;
class GameObject;
class Text;

class HeliEMPSystem : public Component {
public:
    ObjectRef player;                  // found: the object tagged "Player"
    ObjectRef empNotificationUI;       // optional: the warning before a blast
    Ref<Text> empNotificationText;     // optional
    ObjectRef empPoint;                // the ground marker, also the blast's centre
    ObjectRef empEffect;               // optional: the blast's effect
    float empCooldown = 5.0f;          // s after a blast
    float playerSpeedThreshold = 10.0f;  // km/h (speed mode)
    float empActivationDelay = 3.0f;   // s of warning
    float playerShockDuration = 3.0f;  // s the player counts as shocked
    float playerStayTime = 2.0f;       // s in reach before a blast (distance mode)
    float empRadius = 5.0f;            // m: reach of the distance test and of the blast
    LayerMask playerLayer = kAllLayers;  // what the blast searches
    int empStock = 3;                  // state: charges left
    int DefaultempStock = 3;           // charges when enabled
    bool empOnCooldown = false;        // state
    bool empActivated = false;         // state: a blast is under way (warning to end of rest)
    bool playerShocked = false;        // state
    bool playerInRadius = false;       // state
    float lastEmpActivationTime = 0.0f;  // state, s: the last hit
    float playerStayTimer = 0.0f;      // state
    float distanceToPlayer = 0.0f;     // state
    bool CheckOnSpeed = false;         // speed mode instead of distance mode
    Ref<AudioManager> audioManager;    // optional: the "Bounce" cue
    ObjectRef HeliStatus;              // optional: the HUD status panel
    Ref<Text> StockLebel;              // optional: the charges left, "3x"
    // A blast caught this car (the root of the collider it found). The hub sets it.
    std::function<void(GameObject& carRoot)> PlayerHit;

    static constexpr float kEffectSeconds = 1.2f;
    static constexpr const char* kBlastCue = "Bounce";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    // The blast's search: true when a car was caught.
    bool DetectPlayerWithEMP();
    void RefuelHeli();
    // Blasts that caught a car since the helicopter was built.
    int HitCount() const { return hits_; }

private:
    Sequence ActivateEMP();
    Sequence ShowEffect();
    GameObject* FindPlayer();
    bool Leaving() const;
    void StartBlast();
    void RefreshStock();

    Quat pointRotation_ = Identity();
    int hits_ = 0;
};

}  // namespace sl
