// Index:
//   [Creation]   the controller, the camera, the field of view
//   [EMP]        the ring and highlight, the cop car's lights, the impound ring
//   [Stun]       PlayerGotHit, CancelStun
//   [Boost]      ShowHighlight, the wing trails
//   [Garage]     the smoke

#include "police/GetBoostEffect.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/PoliceLightEffect.h"

namespace sl {

namespace {

// Does nothing for an empty reference, so optional systems need no check at the call. Turning
// emission on also starts a system that is not playing; turning it off only clears the flag.
void Emit(const Ref<ParticleSystem>& ps, bool on) {
    if (ParticleSystem* p = ps.Get()) {
        p->emissionEnabled = on;
        if (on && !p->IsPlaying()) p->Play();
    }
}

}  // namespace

// ============================================================================================
// [Creation]
// ============================================================================================

void GetBoostEffect::Awake() {
    // The hub shows the garage smoke by message, so a car without this component has none.
    OnMessage("ShowGarageEffects", [this](const MessageArg&) { ShowGarageEffects(); });
    OnMessage("HideGarageEffects", [this](const MessageArg&) { HideGarageEffects(); });
    if (!Player) Player = GetComponent<VehicleController>();
    if (!cam) cam = GetWorld().FindComponent<CarCamera>();
    if (CarCamera* c = cam.Get()) {
        // The boosted view is counted from the camera's own maximum, so 60 becomes 80. Without a
        // camera both values stay 0, which SetFieldOfView refuses.
        defaultFOV = c->maximumFieldOfView;
        boostFOV = defaultFOV + kBoostFOVGain;
    }
}

void GetBoostEffect::OnDisable() {
    // Hiding the car stops its sequences; the shared cover over the controls must not stay.
    if (stunned_) EndStunEffects();
    // A boost cut short never reaches its own last steps. Without this the view would stay wide,
    // and once would stay set, so ShowHighlight would return early from then on.
    if (once) {
        once = false;
        SetFieldOfView(defaultFOV);
    }
}

void GetBoostEffect::SetFieldOfView(float fov) {
    if (CarCamera* c = cam.Get(); c && fov > 0.0f) c->maximumFieldOfView = fov;
}

// ============================================================================================
// [EMP]
// ============================================================================================

void GetBoostEffect::ShowEMPEffect() {
    // Without the stop, the earlier flash would hide the new one too soon: started at 0 s and
    // again at 0.5 s, it would go dark at 0.8 s instead of 1.3 s.
    if (flash_) StopSequence(flash_);
    flash_ = StartSequence(EMPFlash(false));
}

void GetBoostEffect::CopCarEMPShow() {
    // Shares flash_ with ShowEMPEffect, so whichever is called last decides whether the ring
    // stays.
    if (flash_) StopSequence(flash_);
    flash_ = StartSequence(EMPFlash(true));
}

// Takes down the ring that CopCarEMPShow leaves up. The highlight needs no step here, as EMPFlash
// hides it after kFlashTime.
void GetBoostEffect::CopCarEMPHide() { Show(EMPCircle, false); }

Sequence GetBoostEffect::EMPFlash(bool circleStays) {
    Show(EMPCircle, true);
    Show(PlayerEffect, true);
    co_await WaitSeconds(kFlashTime);
    Show(PlayerEffect, false);
    if (!circleStays) Show(EMPCircle, false);
}

void GetBoostEffect::CopPersuitEffect() {
    if (PoliceLightEffect* lights = CopLights.Get()) lights->SetEnabled(true);
    if (AudioSource* siren = CopSiren.Get()) {
        // Enabled before Play, since CopPursuitEnd leaves the source disabled. A second call while
        // the siren sounds does not restart it.
        siren->SetEnabled(true);
        if (!siren->IsPlaying()) siren->Play();
    }
}

void GetBoostEffect::CopPursuitEnd() {
    if (PoliceLightEffect* lights = CopLights.Get()) lights->SetEnabled(false);
    if (AudioSource* siren = CopSiren.Get()) {
        siren->Stop();
        siren->SetEnabled(false);
    }
}

void GetBoostEffect::ImpoundEffect() { Show(ImpoundCircle, true); }
void GetBoostEffect::DeactiveImpoundEffect() { Show(ImpoundCircle, false); }

// ============================================================================================
// [Stun]
// ============================================================================================

void GetBoostEffect::PlayerGotHit() {
    // A hit during a stun starts it over: the earlier stun never gives the car back.
    if (stun_) StopSequence(stun_);
    stun_ = StartSequence(Stun());
}

// Holds the car in two waits that add up to HitTimer: with 3.0 s, the highlight goes after 0.8 s
// and the stun ends 2.2 s later. A HitTimer below kFlashTime gives a second wait of 0, so a stun
// left to run lasts at least 0.8 s.
Sequence GetBoostEffect::Stun() {
    stunned_ = true;
    SetText(empNotificationText, Translate(GetWorld(), "SystemDisabled"));
    Show(empNotificationUI, true);
    if (VehicleController* car = Player.Get()) {
        car->SetHandbrakeInput(1.0f);
        car->SetCanControl(false);
    }
    Show(PlayerHitEffect, true);
    Show(UIDisabler, true);
    Show(PlayerEffect, true);
    co_await WaitSeconds(kFlashTime);
    Show(PlayerEffect, false);
    co_await WaitSeconds(std::max(0.0f, HitTimer - kFlashTime));
    EndStunEffects();
    // Control goes back only to the car the player still drives; a car taken for a finish or
    // swapped out in the meantime is someone else's to hand back.
    VehicleController* car = Player.Get();
    if (car && VehicleSceneManager::GetPlayerVehicle(GetWorld()) == car) {
        car->SetCanControl(true);
        car->SetHandbrakeInput(0.0f);
    }
}

// Shared by the stun's normal end, CancelStun and OnDisable. It leaves the hand brake and control
// alone, because only Stun gives them back, and only after checking which car the player drives.
void GetBoostEffect::EndStunEffects() {
    stunned_ = false;
    Show(PlayerHitEffect, false);
    Show(UIDisabler, false);
    Show(empNotificationUI, false);
}

void GetBoostEffect::CancelStun() {
    // Without this check, a call with no stun running would hide a highlight that a flash or a
    // boost is still showing.
    if (!stunned_) return;
    if (stun_) StopSequence(stun_);
    stun_ = {};
    // The stun may have been stopped inside its first 0.8 s, before it hid the highlight itself.
    Show(PlayerEffect, false);
    EndStunEffects();
}

// ============================================================================================
// [Boost]
// ============================================================================================

void GetBoostEffect::ShowHighlight() {
    if (once) return;
    once = true;
    const VehicleController* car = Player.Get();
    // The amount is on a scale of 100: 95 gives 0.95 and the full boost, while exactly 90 does not
    // pass and gives the short one, as does a missing car.
    if (car && car->GetNitroAmount() / 100.0f > kFullTank) {
        if (AudioSource* sound = BoostSound.Get(); sound && !sound->IsPlaying() && BoostClip)
            sound->PlayOneShot(BoostClip, 1.0f);
        StartSequence(FullBoost());
    } else {
        StartSequence(ShortBoost());
    }
}

Sequence GetBoostEffect::FullBoost() {
    for (const ObjectRef& flare : Flares) Show(flare, false);
    Emit(BoostParticleL, true);
    Emit(BoostParticleR, true);
    Show(PlayerEffect, true);
    Show(UIEffect, true);
    Show(UISpeedEffect, true);
    Show(UIColorEffect, true);
    SetFieldOfView(boostFOV);
    co_await WaitSeconds(kBoostTime);
    Show(PlayerEffect, false);
    Emit(BoostParticleL, false);
    Emit(BoostParticleR, false);
    Show(UIEffect, false);
    Show(UISpeedEffect, false);
    Show(UIColorEffect, false);
    SetFieldOfView(defaultFOV);
    // The trails run as their own sequence, from 0.5 s to 1.6 s after the boost began, so once is
    // cleared at 0.5 s without waiting for them.
    StartSequence(Wings());
    for (const ObjectRef& flare : Flares) Show(flare, true);
    once = false;
}

Sequence GetBoostEffect::ShortBoost() {
    Emit(BoostParticleL, true);
    Emit(BoostParticleR, true);
    Show(UISpeedEffect, true);
    Show(UIColorEffect, true);
    SetFieldOfView(boostFOV);
    co_await WaitSeconds(kBoostTime);
    Emit(BoostParticleL, false);
    Emit(BoostParticleR, false);
    Show(UISpeedEffect, false);
    Show(UIColorEffect, false);
    SetFieldOfView(defaultFOV);
    // Cuts off a clip that an earlier full boost may have left playing; FullBoost itself does not
    // stop the sound.
    if (AudioSource* sound = BoostSound.Get()) sound->Stop();
    once = false;
}

Sequence GetBoostEffect::Wings() {
    Emit(WingsL, true);
    Emit(WingsR, true);
    co_await WaitSeconds(kWingsTime);
    Emit(WingsL, false);
    Emit(WingsR, false);
}

// ============================================================================================
// [Garage]
// ============================================================================================

void GetBoostEffect::ShowGarageEffects() {
    for (const Ref<ParticleSystem>& smoke : SmokeEffectForGarage) Emit(smoke, true);
}

void GetBoostEffect::HideGarageEffects() {
    for (const Ref<ParticleSystem>& smoke : SmokeEffectForGarage) Emit(smoke, false);
}

}  // namespace sl
