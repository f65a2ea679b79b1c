// Index:
//   [Lifecycle]   Awake, OnEnable, Update
//   [Racer mode]  the press, the reach and the cooldown
//   [Cop mode]    the press, the field and its end
//   [Stock]       the popup and its refills

#include "police/EMPSystem.h"

#include <algorithm>
#include <string>

#include "ads/OWReward.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/input/Input.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "police/AICarBust.h"
#include "police/CopCarBust.h"
#include "police/GetBoostEffect.h"
#include "police/PoliceChatter.h"
#include "progression/OWCreditManager.h"
#include "world/HudNotice.h"

namespace sl {

namespace {

constexpr const char* kPlayerTag = "Player";
// Compared with the tag of a collider's root object, so a collider on a child part counts for its
// whole car.
constexpr const char* kTargetTag = "Enemy";

}  // namespace

// ============================================================================================
// [Lifecycle]
// ============================================================================================

void EMPSystem::CheckReferences(ReferenceCheck& check) const {
    check.Require(miniNotification, "miniNotification");
    check.Require(notificationText, "notificationText");
    check.Require(cooldownFillBar, "cooldownFillBar");
    check.Require(EMPPopup, "EMPPopup");
    check.Require(PaidButton, "PaidButton");
    check.Require(creditManager, "creditManager");
    check.Require(rewardManager, "rewardManager");
    // An empty mask is reported like a missing reference, because the range searches find nothing
    // with it.
    check.Require(copCarLayer != 0, "copCarLayer");
}

void EMPSystem::Awake() {
    // The bar divides by the cooldown times: a time that is not positive is refused here, and
    // the bar stays empty instead.
    Log& log = GetLog();
    // Written as a negated comparison so that a value that is not a number is reported along with
    // 0 and negatives. The cooldown itself still runs: from 0 the next update takes the timer to
    // or below 0 and ends it.
    if (!(racerCooldownTime > 0.0f)) log.Write("EMPSystem: racerCooldownTime must be positive; the cooldown bar stays empty");
    if (!(copCooldownTime > 0.0f)) log.Write("EMPSystem: copCooldownTime must be positive; the cooldown bar stays empty");
    // The video refill pays through the reward controller.
    if (OWReward* reward = rewardManager.Get())
        reward->SetGrant(RewardKind::Emp, [ref = Ref<EMPSystem>(this)](int) {
            // Holds a Ref instead of this, so a grant that arrives after the component is gone
            // does nothing. The amount passed in is ignored in favour of kRefillCharges.
            if (EMPSystem* emp = ref.Get()) emp->PickupEMP(kRefillCharges);
        });
}

void EMPSystem::OnEnable() {
    // Every showing of the button starts with a full stock.
    FindAndSetPlayer();
    currentEMPCount = kStartStock;
    UpdateEMPStockUI();
    Show(empUI, false);
    Show(empTagUI, false);
    ShowBar(false);
    // Ends a cooldown that was running when the button was last hidden. empActive needs no reset
    // here, since CopUpdate applies the field only while a cooldown runs as well.
    isCooldownActive = false;
    cooldownTimer = 0.0f;
    SetInteractable(true);
}

// A failed search is logged and leaves the earlier player in place.
void EMPSystem::FindAndSetPlayer() {
    if (GameObject* p = GetWorld().FindWithTag(kPlayerTag))
        player = p;
    else
        GetLog().Write("Player car not found!");
}

GameObject* EMPSystem::LivePlayer() {
    // The tag moves with the car the player drives (a delivery hands him another one).
    GameObject* p = player.Get();
    // If the cached car has lost the tag but no tagged object is found, the cached one is still
    // returned while it is live. Callers get null only when neither is usable.
    if (!p || !p->IsLive() || p->GetTag() != kPlayerTag) {
        if (GameObject* found = GetWorld().FindWithTag(kPlayerTag)) player = found;
        p = player.Get();
    }
    return p && p->IsLive() ? p : nullptr;
}

// Looked up on each call because the player can change cars. Null when there is no live player or
// his car has no such component.
GetBoostEffect* EMPSystem::PlayerEffects() {
    GameObject* p = LivePlayer();
    return p ? p->GetComponent<GetBoostEffect>() : nullptr;
}

void EMPSystem::Update() {
    const float dt = GetTime().deltaTime;
    // The EMP key and pad button press the button as a tap would; not while the popup asks.
    const GameObject* popup = EMPPopup.Get();
    // A missing popup counts as closed, so the key still works without one.
    if (GetInput(GetWorld()).GetActionDown(InputAction::Emp) && !(popup && popup->IsLive()))
        if (auto* button = GetComponent<Button>()) button->Click();
    if (isCopPlayerMode)
        CopUpdate(dt);
    else
        RacerUpdate(dt);
}

// ============================================================================================
// [Racer mode]
// ============================================================================================

std::vector<Collider*> EMPSystem::TargetsInRange(float radius) {
    std::vector<Collider*> out;
    GameObject* p = LivePlayer();
    // With no player there is no centre to search from, and an empty mask selects no layer; both
    // give an empty list.
    if (!p || copCarLayer == 0) return out;
    for (Collider* c : GetPhysics(GetWorld()).OverlapSphere(p->GetTransform().GetPosition(), radius, copCarLayer))
        if (c->GetGameObject().GetRoot().GetTag() == kTargetTag) out.push_back(c);
    return out;
}

bool EMPSystem::CheckForCopsInRange(float radius) { return !TargetsInRange(radius).empty(); }

void EMPSystem::RacerUpdate(float dt) {
    // Searched before the cooldown test, so copsInRange stays current during a cooldown even
    // though the prompt is hidden then.
    copsInRange = CheckForCopsInRange(racerEMPRadius);
    if (!isCooldownActive) {
        Show(empUI, copsInRange);
        return;
    }
    cooldownTimer -= dt;
    SetBarFill(racerCooldownTime);
    Show(empUI, false);
    // Once the timer has run out the button is freed and the bar hidden; the prompt comes back on
    // the next update if a target is in range.
    if (cooldownTimer <= 0.0f) {
        isCooldownActive = false;
        SetInteractable(true);
        ShowBar(false);
    }
}

// The button's action. An empty stock opens the refill popup and fires nothing; otherwise the mode
// decides which press runs, and each of them takes one charge.
void EMPSystem::ActivateEMP() {
    if (currentEMPCount <= 0) {
        ShowEMPPopup();
        return;
    }
    if (isCopPlayerMode)
        CopPress();
    else
        RacerPress();
}

void EMPSystem::RacerPress() {
    // The charge is spent before the search, so a press that hits nobody still costs one. Both
    // wasted paths return before the cooldown starts, which leaves the button ready for the next
    // press.
    currentEMPCount = std::max(0, currentEMPCount - 1);
    if (currentEMPCount <= 0) Show(empTagUI, true);
    if (GetBoostEffect* effects = PlayerEffects()) effects->ShowEMPEffect();
    UpdateEMPStockUI();

    GameObject* p = LivePlayer();
    // Searches without the tag filter of TargetsInRange, so that an empty area can be logged apart
    // from one holding only other objects. The player is told the same thing in both cases.
    const std::vector<Collider*> all = p && copCarLayer != 0
                                           ? GetPhysics(GetWorld()).OverlapSphere(p->GetTransform().GetPosition(),
                                                                                  racerEMPRadius, copCarLayer)
                                           : std::vector<Collider*>{};
    if (all.empty()) {
        GetLog().Write("No Cops Affected");
        Notify("EMPWasted");
        return;
    }
    bool hitAny = false;
    for (Collider* c : all) {
        GameObject& root = c->GetGameObject().GetRoot();
        if (root.GetTag() != kTargetTag) continue;
        // The tag alone makes it a hit: a tagged root without a CopCarBust still starts the
        // cooldown, though nothing is shocked.
        hitAny = true;
        if (auto* cop = root.GetComponent<CopCarBust>()) cop->ShockByEMP();
    }
    if (!hitAny) {
        // Only colliders of other things on the layer: as wasted as no collider at all.
        Notify("EMPWasted");
        return;
    }
    Notify("EMPHit");
    if (PoliceChatter* chatter = policeChatter.Get()) chatter->OnPlayerHit();
    // Locks the button until RacerUpdate has counted the timer down, and fills the bar at once
    // instead of waiting for the next update.
    isCooldownActive = true;
    cooldownTimer = racerCooldownTime;
    SetInteractable(false);
    ShowBar(true);
    SetBarFill(racerCooldownTime);
}

// ============================================================================================
// [Cop mode]
// ============================================================================================

void EMPSystem::CopPress() {
    Show(empUI, false);
    currentEMPCount = std::max(0, currentEMPCount - 1);
    UpdateEMPStockUI();
    if (GetBoostEffect* effects = PlayerEffects()) effects->CopCarEMPShow();
    if (PoliceHost* hub = gameplayManager.Get()) hub->CopEMPActivated();
    // The impound button is usable while the field lasts; DeactivateEMPCopMode turns it off again.
    if (Button* impound = ImpundButton.Get()) impound->interactable = true;
    ActivateEMPCopMode();
}

void EMPSystem::ActivateEMPCopMode() {
    // A field that is already running is neither restarted nor extended.
    if (isCooldownActive) return;
    empActive = true;
    cooldownTimer = copCooldownTime;
    isCooldownActive = true;
    ShowBar(true);
    SetBarFill(copCooldownTime);
    SetInteractable(false);
}

void EMPSystem::CopUpdate(float dt) {
    // The field is applied before the timer is lowered, so it still acts on the frame that ends
    // it. In this mode copCooldownTime is both the length of the field and the time the button
    // stays locked.
    if (empActive && isCooldownActive) CheckAndApplyEMPToEnemies();
    if (!isCooldownActive) return;
    cooldownTimer -= dt;
    SetBarFill(copCooldownTime);
    if (cooldownTimer <= 0.0f) DeactivateEMPCopMode();
}

// Runs every frame of the field, so a car that drives into range later is affected too. The
// colliders hit are passed on so that the restoring step can leave them out.
void EMPSystem::CheckAndApplyEMPToEnemies() {
    std::vector<Collider*> hit;
    for (Collider* c : TargetsInRange(copEMPRadius)) {
        auto* target = c->GetGameObject().GetRoot().GetComponent<AICarBust>();
        if (!target) continue;
        CarBust = target;
        target->ApplyEMPEffect();
        hit.push_back(c);
    }
    DisableEMPForEnemiesOutOfRange(hit);
}

void EMPSystem::DisableEMPForEnemiesOutOfRange(const std::vector<Collider*>& hit) {
    // Searches again at a radius scaled by kRestoreReach and resets the cars whose colliders were
    // not hit this frame, so a car gets its speed back after leaving the field without waiting for
    // the field to end.
    for (Collider* c : TargetsInRange(copEMPRadius * kRestoreReach)) {
        if (std::find(hit.begin(), hit.end(), c) != hit.end()) continue;
        if (auto* target = c->GetGameObject().GetRoot().GetComponent<AICarBust>()) target->ResetSpeed();
    }
}

// The field's end, on its own time or when the run lets go of the target: nothing of the
// field is left behind.
void EMPSystem::DeactivateEMPCopMode() {
    // Clearing both flags first stops CopUpdate from applying the field again, whichever caller
    // ended it. What follows takes back what CopPress and ActivateEMPCopMode switched on.
    isCooldownActive = false;
    empActive = false;
    cooldownTimer = 0.0f;
    ShowBar(false);
    SetInteractable(true);
    if (GetBoostEffect* effects = PlayerEffects()) effects->CopCarEMPHide();
    if (AICarBust* target = CarBust.Get()) target->ResetSpeed();
    if (Button* impound = ImpundButton.Get()) {
        impound->interactable = false;
        if (auto* anim = impound->GetComponent<Animation>()) anim->Stop();
    }
    for (const ObjectRef& cue : ImpoundAnims) Show(cue, false);
    if (ImpoundPulseControl* pulse = impoundPulse.Get(); pulse && pulse->IsImpoundPulseActive())
        pulse->DeactivateImpoundPulse();
}

// ============================================================================================
// [Stock]
// ============================================================================================

void EMPSystem::UpdateEMPStockUI() { SetText(empStockText, std::to_string(currentEMPCount)); }

void EMPSystem::ShowEMPPopup() {
    // A PaidCount of 1 means a paid refill has been used, so the button is greyed out until AdEMP
    // sets it back to 0.
    if (Button* paid = PaidButton.Get()) paid->interactable = PaidCount != 1;
    Show(EMPPopup, true);
    // Time and sound stay stopped until ClosePopup or PopupNo restores them, so each way out of
    // the popup has to go through one of them.
    GetWorld().SetTimeScale(0.0f);
    GetAudio(GetWorld()).SetPaused(true);
}

Sequence EMPSystem::ResumeAfterVideo() {
    co_await WaitWhile([this] { return GetAds(GetWorld()).Showing() != nullptr; });
    // Restores time and sound only if the popup is not up. If it was opened again in the meantime,
    // its own stop has to hold.
    if (!EMPPopup.Get() || !EMPPopup.Get()->IsLive()) ClosePopup();
}

void EMPSystem::ClosePopup() {
    Show(EMPPopup, false);
    GetWorld().SetTimeScale(1.0f);
    GetAudio(GetWorld()).SetPaused(false);
}

void EMPSystem::PaidEMP() {
    // One paid refill until a video refill: the button says so, and so does the operation.
    if (PaidCount == 1) {
        GetLog().Write("EMPSystem: a paid refill waits for a video refill first");
        return;
    }
    OWCreditManager* credits = creditManager.Get();
    // Called ahead of the comparison so that the check reads TotalMoney as this call leaves it.
    if (credits) credits->UpdateCredits();
    // Having exactly kPaidPrice is enough. With less, or without a credit manager, the popup
    // closes before the notice appears, and no money is taken.
    if (!credits || credits->TotalMoney < kPaidPrice) {
        ClosePopup();
        Notify("LowMoney");
        return;
    }
    credits->MinusMoney(kPaidPrice);
    PickupEMP(kRefillCharges);
    // Blocks another paid refill, both here and in the button's state the next time the popup
    // opens.
    PaidCount = 1;
}

// Only asks for the video. The charges arrive through the grant registered in Awake, which calls
// PickupEMP.
void EMPSystem::AdEMP() {
    if (OWReward* reward = rewardManager.Get()) reward->ShowEMPAd();
    PaidCount = 0;
}

// Restores time and sound but does not touch the popup object itself.
void EMPSystem::PopupNo() {
    GetWorld().SetTimeScale(1.0f);
    GetAudio(GetWorld()).SetPaused(false);
}

void EMPSystem::PickupEMP(int emp) {
    // A video refill pays while the video still holds the screen, and closing it puts back the
    // time and sound it found (the popup's stop): they come back once the video has gone.
    if (GetAds(GetWorld()).Showing()) {
        // The popup must be hidden at this point, because ResumeAfterVideo takes a visible popup
        // as a sign that the stop should remain.
        Show(EMPPopup, false);
        StartSequence(ResumeAfterVideo());
    } else {
        ClosePopup();
    }
    // The floor of 0 matters for a negative amount: 1 charge and an emp of -3 gives 0, not -2.
    currentEMPCount = std::max(0, currentEMPCount + emp);
    UpdateEMPStockUI();
    Notify("EMPAdded");
    Show(empTagUI, false);
}

// ============================================================================================
// [Helpers]
// ============================================================================================

void EMPSystem::Notify(const char* term) {
    const std::string text = GetLocalization(GetWorld()).Translate(term);
    // A panel with a HudNotice takes care of showing the text. Without one the text is written
    // first, so the panel does not appear with the previous message.
    GameObject* panel = miniNotification.Get();
    if (HudNotice* notice = panel ? panel->GetComponent<HudNotice>() : nullptr) {
        notice->Show(text);
        return;
    }
    SetText(notificationText, text);
    Show(panel, true);
}

void EMPSystem::SetInteractable(bool on) {
    if (auto* button = GetComponent<Button>()) button->interactable = on;
}

void EMPSystem::ShowBar(bool on) {
    if (Image* bar = cooldownFillBar.Get()) bar->GetGameObject().SetActive(on);
}

// Shows the time left as a share of the full cooldown: 4 s left of 10 gives 0.4. The clamp covers
// the last frame, when the timer can be slightly below 0, and a divisor that is not positive gives
// an empty bar.
void EMPSystem::SetBarFill(float divisor) {
    if (Image* bar = cooldownFillBar.Get())
        bar->SetFillAmount(divisor > 0.0f ? std::clamp(cooldownTimer / divisor, 0.0f, 1.0f) : 0.0f);
}

}  // namespace sl
