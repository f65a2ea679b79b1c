#pragma once
// The effects every player car carries (the undercover player cop cars too): the EMP ring and
// the car's highlight, the stun a helicopter EMP gives the player, the cop car's roof lights and
// siren, the impound ring, the nitro boost effects with the camera's wider view, and the garage
// smoke.
//
// The stun (PlayerGotHit): the "SystemDisabled" notice, the hand brake on and control off, the
// hit effect and the cover over the driving controls; after HitTimer seconds control comes
// back and the hand brake is released. A stun gives the car back only while it still owns it:
// a later hit starts the stun over (the earlier one gives nothing back), and CancelStun (the
// end of a mission, which takes the car for its finish) ends it without giving anything back.
//
// ShowHighlight is the nitro boost effect: a full tank (above 90 %) gives the full boost with
// the flares hidden, the wing trails afterwards and the boost clip; otherwise the short boost.
// While one runs, another call does nothing.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSource;
class CarCamera;
class ParticleSystem;
class PoliceLightEffect;
class Text;
class VehicleController;

class GetBoostEffect : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    Ref<VehicleController> Player;  // taken at creation
    ObjectRef PlayerEffect;         // the car's highlight
    std::vector<ObjectRef> Flares;
    Ref<ParticleSystem> BoostParticleL, BoostParticleR;
    std::vector<Ref<ParticleSystem>> SmokeEffectForGarage;
    ObjectRef UIEffect, UISpeedEffect, UIColorEffect;
    Ref<CarCamera> cam;  // found at creation
    Ref<AudioSource> BoostSound;
    AudioClipRef BoostClip;
    Ref<ParticleSystem> WingsL, WingsR;
    ObjectRef EMPCircle;
    ObjectRef PlayerHitEffect;
    float HitTimer = 3.0f;
    ObjectRef UIDisabler;
    ObjectRef empNotificationUI;
    Ref<Text> empNotificationText;
    Ref<PoliceLightEffect> CopLights;  // optional: cop cars only
    Ref<AudioSource> CopSiren;         // optional
    ObjectRef ImpoundCircle;           // optional

    // ---- State -----------------------------------------------------------------------------
    bool once = false;
    float defaultFOV = 0.0f;
    float boostFOV = 0.0f;

    static constexpr float kFlashTime = 0.8f;
    static constexpr float kBoostTime = 0.5f;
    static constexpr float kWingsTime = 1.1f;
    static constexpr float kFullTank = 0.9f;
    static constexpr float kBoostFOVGain = 20.0f;

    void Awake() override;
    void OnDisable() override;

    void ShowGarageEffects();
    void HideGarageEffects();
    void ShowEMPEffect();
    void CopCarEMPShow();
    void CopCarEMPHide();
    void CopPersuitEffect();
    void CopPursuitEnd();
    void ImpoundEffect();
    void DeactiveImpoundEffect();
    void PlayerGotHit();
    void ShowHighlight();
    // Ends a running stun without giving control back (a mission's end holds the car itself).
    void CancelStun();
    bool IsStunned() const { return stunned_; }

private:
    Sequence EMPFlash(bool circleStays);
    Sequence Stun();
    Sequence FullBoost();
    Sequence ShortBoost();
    Sequence Wings();
    void SetFieldOfView(float fov);
    void EndStunEffects();

    SequenceHandle flash_{};
    SequenceHandle stun_{};
    bool stunned_ = false;
};

}  // namespace sl
