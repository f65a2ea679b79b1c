#pragma once
// A cop car's busting: while the player is within detectionRadius of the car it counts itself
// into the shared bust meter (BustManager) and advances the meter every frame; a full meter
// busts the player through the hub. An EMP shock stuns the car for 5 s and pauses the meter;
// the shock that reaches maxShocks takes the car out for good: no AI, no control, a cross for a
// marker, no more busting. Showing the car again (enabling this component) starts it afresh.
//
// Ramming: the player's car running into it at ramSpeed or more (closing speed) is a hit that
// counts toward maxShocks like a shock, with its own stun (ramStunSeconds) and no EMP effect. A
// stunned car can be rammed again, but contacts within kRamGapSeconds of the last ram are the
// same crash bouncing and count once. A ram's stun never ends a longer stun early: the car
// comes back when the last of its stuns is over.
//
// Beyond the plain rules: a stunned car leaves the meter's count only if it was counted; a car
// taken out is never shocked again, and a resume scheduled by an earlier shock leaves it out.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "police/PoliceHost.h"

namespace sl {

class AudioSource;
class BustManager;
class Image;
class IndicatorTarget;
class PoliceChatter;
class Text;

class CopCarBust : public Component {
public:
    InterfaceRef<PoliceHost> gameplayManager;  // the hub
    Ref<PoliceChatter> policeChatter;          // optional
    ObjectRef player;                          // found: the object tagged "Player"
    float detectionRadius = 10.0f;             // metres
    float bustTime = 5.0f;                     // given to the meter when enabled
    Ref<Image> bustTimerImage;                 // optional: this car's meter display
    Ref<Text> BustingText;                     // optional: the status line under the meter
    ObjectRef empVFX;                          // optional
    Ref<AudioSource> copSiren;                 // optional
    bool isPlayerInRadius = false;             // state: counted in the meter
    int shockCount = 0;                        // state
    bool isShocked = false;                    // state
    int maxShocks = 3;
    Ref<IndicatorTarget> Indicator;            // optional: the marker over the car and its arrow
    std::string Cross = "Cross";
    std::string CopIcon = "CopIcon";
    Vec4 EliminatedColor{0.5f, 0.5f, 0.5f, 1};
    Vec4 DefaultColor{0.25f, 0.45f, 1, 1};
    int copIndex = 0;
    ObjectRef BustingCircle;                   // optional
    float ramSpeed = 8.0f;                     // m/s of closing speed that makes a crash a ram
    float ramStunSeconds = 3.0f;

    static constexpr float kShockSeconds = 5.0f;
    static constexpr float kRamGapSeconds = 1.0f;

    void OnEnable() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void ShockByEMP();
    // A ram by the player's car: a hit toward maxShocks, stunned for ramStunSeconds.
    void RamByPlayer();
    void OnCollisionEnter(const Collision& c) override;
    bool IsTakenOut() const { return takenOut_; }
    // The meter's reset: this car is no longer counted.
    void ForgetPlayerInRadius();

private:
    Sequence ResumeAfterShock();
    Sequence ResumeAfterRam();
    // The common part of a shock and a ram, stunning for that long: true while the car is still
    // in the chase after it.
    bool Hit(const char* status, float stunSeconds);
    void ResumeBusting();
    void DisableCopCar();
    void SetStatus(const char* term);
    GameObject* FindPlayer();

    bool takenOut_ = false;
    double lastRam_ = -1e9;     // game time of the last ram that counted
    double stunnedUntil_ = 0;   // game time the longest running stun ends
};

}  // namespace sl
