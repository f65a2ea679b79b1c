/*
 * Keeps one cop car's part in the shared bust meter up to date and handles the hits that take the
 * car out of the chase. Update compares the player's distance with the radius each frame and
 * reports only the changes to the meter, using isPlayerInRadius as the memory of what it last
 * reported. ShockByEMP and RamByPlayer both go through Hit, which stuns the car and either lets
 * the caller schedule a resume or ends the car's chase in DisableCopCar. OnEnable has to run
 * first, because it clears the state that a former chase left.
 */
#include "police/CopCarBust.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/IndicatorTarget.h"
#include "platform/vehicles/VehicleController.h"
#include "police/BustManager.h"
#include "police/PoliceChatter.h"

namespace sl {

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

void CopCarBust::CheckReferences(ReferenceCheck& check) const { check.Require(gameplayManager, "gameplayManager"); }

// Reuses the cached object while it is live and still carries the tag, and otherwise searches by
// tag. A failed search stores null, so the next call searches again; callers must accept null.
GameObject* CopCarBust::FindPlayer() {
    GameObject* p = player.Get();
    if (!p || !p->IsLive() || p->GetTag() != kPlayerTag) {
        p = GetWorld().FindWithTag(kPlayerTag);
        player = p;
    }
    return p;
}

void CopCarBust::SetStatus(const char* term) {
    if (Text* t = BustingText.Get()) t->SetText(GetLocalization(GetWorld()).Translate(term));
}

void CopCarBust::OnEnable() {
    World& world = GetWorld();
    FindPlayer();
    SetStatus("ChasedByCops");
    if (Image* image = bustTimerImage.Get()) image->SetFillAmount(0.0f);
    shockCount = 0;
    // Far enough in the past that a ram at game time 0 already passes the kRamGapSeconds test.
    lastRam_ = -1e9;
    stunnedUntil_ = 0;
    takenOut_ = false;
    isShocked = false;
    isPlayerInRadius = false;
    if (BustManager* meter = BustManager::Instance(world)) meter->StartBusting(bustTime);
    Show(empVFX, false);
    Show(BustingCircle, false);
    if (AudioSource* siren = copSiren.Get()) siren->Play();
    if (IndicatorTarget* marker = Indicator.Get()) {
        marker->onScreen.icon = CopIcon;
        marker->onScreen.color = DefaultColor;
        marker->offScreen.color = DefaultColor;
        marker->offScreen.enabled = true;
    }
}

// Clears this car's own flag and circle without telling the meter. A caller that still needs the
// count lowered calls CopCarExitedRadius itself.
void CopCarBust::ForgetPlayerInRadius() {
    isPlayerInRadius = false;
    Show(BustingCircle, false);
}

void CopCarBust::Update() {
    BustManager* meter = BustManager::Instance(GetWorld());
    if (!meter) return;
    GameObject* target = FindPlayer();
    // The flag is cleared on the first stunned frame, so the exit is reported once however long
    // the stun lasts. Returning here also keeps a stunned car from advancing the meter.
    if (isShocked) {
        if (isPlayerInRadius) {
            ForgetPlayerInRadius();
            meter->CopCarExitedRadius();
        }
        return;
    }
    const bool near = target && Distance(target->GetTransform().GetPosition(), GetTransform().GetPosition()) <= detectionRadius;
    // Enter and exit are reported on a change of the flag, not on every frame, so that this car
    // adds itself to the count once per visit.
    if (near && !isPlayerInRadius) {
        isPlayerInRadius = true;
        meter->CopCarEnteredRadius();
        SetStatus("Busting");
        if (PoliceChatter* chatter = policeChatter.Get()) chatter->OnPlayerBusting();
        Show(BustingCircle, true);
    } else if (!near && isPlayerInRadius) {
        ForgetPlayerInRadius();
        meter->CopCarExitedRadius();
        SetStatus("ChasedByCops");
    }
    meter->UpdateBustTimer(GetTime().deltaTime);
    // The fill is a share of this car's bustTime: 2 s on the meter with a bustTime of 5 gives 0.4.
    // A bustTime of 0 or less shows an empty image instead of dividing.
    if (Image* image = bustTimerImage.Get())
        image->SetFillAmount(bustTime > 0.0f ? meter->GetCurrentBustTime() / bustTime : 0.0f);
    if (meter->IsPlayerBusted()) {
        if (PoliceHost* host = gameplayManager.Get()) host->PlayerBusted();
        if (auto* driver = GetComponent<AIDriver>()) driver->ResetDriver();
    }
}

// The count goes up before the test, so with maxShocks at 3 the first two hits return true and the
// third calls DisableCopCar and returns false. Callers start a resume sequence only on true.
bool CopCarBust::Hit(const char* status, float stunSeconds) {
    ++shockCount;
    isShocked = true;
    // Keeps the later of the two ends. A shock at 10 s sets 15; a ram at 11 s with a 3 s stun
    // would end at 14, so 15 stays.
    stunnedUntil_ = std::max(stunnedUntil_, GetTime().time + stunSeconds);
    if (BustManager* meter = BustManager::Instance(GetWorld())) meter->PauseBusting();
    SetStatus(status);
    if (auto* car = GetComponent<VehicleController>()) car->SetCanControl(false);
    if (auto* driver = GetComponent<AIDriver>()) driver->SetEnabled(false);
    if (shockCount < maxShocks) return true;
    DisableCopCar();
    return false;
}

void CopCarBust::ShockByEMP() {
    if (takenOut_) return;
    Show(empVFX, true);
    // Written before Hit raises shockCount, hence the + 1.
    GetWorld().GetLog().Write("CopCarBust: " + GetGameObject().GetName() + " shocked, hit " +
                              std::to_string(shockCount + 1) + " of " + std::to_string(maxShocks));
    if (Hit("CopShocked", kShockSeconds)) StartSequence(ResumeAfterShock());
}

void CopCarBust::RamByPlayer() {
    const double now = GetTime().time;
    // The gap runs from the last ram that counted, not from the last contact. After a ram at 20.0
    // s a touch at 20.6 is dropped and does not extend the gap, and one at 21.0 counts.
    if (takenOut_ || now - lastRam_ < kRamGapSeconds) return;
    lastRam_ = now;
    GetWorld().GetLog().Write("CopCarBust: " + GetGameObject().GetName() + " rammed, hit " +
                              std::to_string(shockCount + 1) + " of " + std::to_string(maxShocks));
    if (Hit("CopRammed", ramStunSeconds)) StartSequence(ResumeAfterRam());
}

void CopCarBust::OnCollisionEnter(const Collision& c) {
    // The negated comparison also turns away a speed that is not a number. A closing speed of
    // exactly ramSpeed counts.
    if (c.contactCount < 1 || !(c.relativeSpeed >= ramSpeed)) return;
    const GameObject* other = c.other.Get();
    if (other && other->GetTag() == kPlayerTag) RamByPlayer();
}

// In the case of a shock until 15 s and a ram at 11 s, this wakes at 14, finds the stun unfinished
// and leaves the car alone. The 1e-3 absorbs rounding when the wait ends right at stunnedUntil_.
Sequence CopCarBust::ResumeAfterRam() {
    co_await WaitSeconds(ramStunSeconds);
    // A later hit, or a longer shock still running, brings it back later.
    if (GetTime().time + 1e-3 >= stunnedUntil_) ResumeBusting();
}

Sequence CopCarBust::ResumeAfterShock() {
    co_await WaitSeconds(kShockSeconds);
    ResumeBusting();
}

// Undoes what Hit switched off. If the player is near, the next Update counts the car in again,
// since the stunned branch there cleared isPlayerInRadius.
void CopCarBust::ResumeBusting() {
    if (takenOut_) return;  // a resume from before the car was taken out
    isShocked = false;
    if (BustManager* meter = BustManager::Instance(GetWorld())) meter->ResumeBusting();
    if (auto* car = GetComponent<VehicleController>()) car->SetCanControl(true);
    if (auto* driver = GetComponent<AIDriver>()) driver->SetEnabled(true);
    Show(empVFX, false);
}

void CopCarBust::DisableCopCar() {
    takenOut_ = true;
    if (auto* car = GetComponent<VehicleController>()) car->SetCanControl(false);
    if (auto* driver = GetComponent<AIDriver>()) driver->SetEnabled(false);
    // Update stops with this, so its stunned branch can no longer report the exit; the meter has
    // to be settled below.
    SetEnabled(false);
    if (IndicatorTarget* marker = Indicator.Get()) {
        marker->onScreen.icon = Cross;
        marker->onScreen.color = EliminatedColor;
        marker->offScreen.enabled = false;
    }
    Show(empVFX, true);
    if (AudioSource* siren = copSiren.Get(); siren && siren->IsPlaying()) siren->Stop();
    if (BustManager* meter = BustManager::Instance(GetWorld())) {
        // Hit has just paused the meter and no resume will follow for this car, so the pause is
        // lifted here.
        meter->ResumeBusting();
        // Must come before ForgetPlayerInRadius, which clears the flag this test reads.
        if (isPlayerInRadius) meter->CopCarExitedRadius();
    }
    ForgetPlayerInRadius();
    if (PoliceHost* host = gameplayManager.Get()) host->CopEliminated(copIndex);
}

}  // namespace sl
