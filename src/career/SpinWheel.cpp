/*
 * Runs the prize wheel's screen for spins bought with points and spins earned by a video. Both
 * entry points end in Spin, which gives the wheel two handlers and then starts it; charging,
 * paying out and the button states all happen inside those handlers. RecheckCredits closes each
 * handler, so the spin button and the count of spins left follow the new balance.
 */
#include "career/SpinWheel.h"

#include <string>

#include "audio/AudioManager.h"
#include "career/CreditManager.h"
#include "career/GameManager.h"
#include "career/PickerWheel.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

void SetTerm(Text* label, const char* term, World& world) {
    if (!label) return;
    // A label with its own LocalizedText gets the term itself; a plain label gets the translated
    // text.
    if (auto* localized = label->GetComponent<LocalizedText>())
        localized->SetTerm(term);
    else
        label->SetText(GetLocalization(world).Translate(term));
}

void SetInteractable(const Ref<Button>& b, bool on) {
    if (Button* button = b.Get()) button->interactable = on;
}

}  // namespace

bool SpinWheel::CanBuySpin() {
    // Reads the points afresh on each call, so a charge made elsewhere counts at once. Having
    // exactly the price is enough.
    StylePoints = Prefs().GetInt(keys::TotalPoints);
    const PickerWheel* wheel = pickerWheel.Get();
    return StylePoints > CreditManager::kWheelPrice - 1 && GetGameManager(GetWorld()).SpinsAvailable > 0 &&
           !(wheel && wheel->IsSpinning());
}

void SpinWheel::RecheckCredits() {
    SetInteractable(SpinButton, CanBuySpin());
    if (Text* label = SpinsLabel.Get())
        label->SetText(GetLocalization(GetWorld()).Translate("WheelFreeSpins") + " " +
                       std::to_string(GetGameManager(GetWorld()).SpinsAvailable));
}

void SpinWheel::StartSpin() {
    // The button is the first guard; a spin that is not affordable is refused here too, so the
    // points can never be charged below zero.
    if (!CanBuySpin()) return;
    Spin(true);
}

// A video spin needs neither points nor a spin left, so a turning wheel is the only thing that
// refuses it here.
void SpinWheel::StartAdSpin() {
    const PickerWheel* wheel = pickerWheel.Get();
    if (wheel && wheel->IsSpinning()) return;
    Spin(false);
}

void SpinWheel::Spin(bool paid) {
    PickerWheel* wheel = pickerWheel.Get();
    if (!wheel) {
        GetLog().Write("SpinWheel: no wheel on the screen; the spin is skipped");
        return;
    }
    World& world = GetWorld();
    Ref<SpinWheel> self(this);
    // The handlers must be in place before the wheel starts. They hold a Ref and test it, so a
    // screen that has gone by then is left alone.
    wheel->SetHandlers(
        [self, paid, &world] {
            SpinWheel* s = self.Get();
            if (!s) return;
            if (paid) {
                if (CreditManager* credits = s->creditManager.Get()) credits->PurchaseWheel();
                GetGameManager(world).SpinsAvailable -= 1;
            }
            SetInteractable(s->SpinButton, false);
            SetInteractable(s->WatchAdButton, false);
            SetTerm(s->ButtonLabel.Get(), "WheelSpinning", world);
            // Comes after the charge, so the label shows the reduced count, and CanBuySpin, with
            // its test for a turning wheel, has the last word on SpinButton.
            s->RecheckCredits();
        },
        [self, &world](const WheelPiece& piece) {
            SpinWheel* s = self.Get();
            if (!s) return;
            if (CreditManager* credits = s->creditManager.Get())
                credits->RewardPlayer(piece.Amount);
            else
                world.GetLog().Write("SpinWheel: no balance on the screen; the prize is not paid");
            world.GetLog().Write("SpinWheel: landed on " + piece.Label + ", paid " + std::to_string(piece.Amount));
            SetInteractable(s->WatchAdButton, true);
            SetTerm(s->ButtonLabel.Get(), "WheelSpin", world);
            if (AudioManager* cues = world.FindComponent<AudioManager>()) cues->Play(s->WheelSound);
            s->RecheckCredits();
        });
    wheel->Spin();
}

// The labels and WatchAdButton are not required, because each use of them tests for null.
void SpinWheel::CheckReferences(ReferenceCheck& check) const {
    check.Require(pickerWheel, "pickerWheel");
    check.Require(creditManager, "creditManager");
    check.Require(SpinButton, "SpinButton");
}

}  // namespace sl
