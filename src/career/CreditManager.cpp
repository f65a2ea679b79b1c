/*
 * Mirrors the stored money and style points into text labels and changes both balances in the
 * store. The store is the authority: each change reads it afresh, writes, saves and then refreshes
 * the fields and labels.
 */
#include "career/CreditManager.h"

#include <limits>
#include <string>

#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
// Money and points saturate instead of wrapping.
int32_t Add(int32_t a, int64_t b) {
    // The sum is taken in 64 bits so that it cannot wrap before the clamp: 2147483600 + 100 ends
    // at 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}
}  // namespace

void CreditManager::Update() {
    // Other screens (the shop, the results) write "Money" too: the labels follow the store.
    UpdateCredits();
}

void CreditManager::UpdateCredits() {
    TotalCredit = Prefs().GetInt(keys::Money);
    StylePoints = Prefs().GetInt(keys::TotalPoints);
    Draw();
}

void CreditManager::Draw() {
    // Update gets here every frame, so label text is rebuilt only on a change. The drawn values
    // start at -1, which lets balances of 0 be written the first time.
    if (TotalCredit == drawnCredit_ && StylePoints == drawnStyle_) return;
    drawnCredit_ = TotalCredit;
    drawnStyle_ = StylePoints;
    for (const Ref<Text>& label : MoneyLabels) SetText(label, "$ " + std::to_string(TotalCredit));
    for (const Ref<Text>& label : StyleLabels) SetText(label, std::to_string(StylePoints) + " SP");
}

void CreditManager::RewardPlayer(int32_t reward) {
    Prefs().SetInt(keys::Money, Add(Prefs().GetInt(keys::Money), reward));
    Prefs().Save();
    UpdateCredits();
}

void CreditManager::PurchaseWheel() {
    // Starts from the stored points, not the StylePoints field, which may be a frame old: 7200
    // becomes 2200.
    Prefs().SetInt(keys::TotalPoints, Add(Prefs().GetInt(keys::TotalPoints), -kWheelPrice));
    Prefs().Save();
    UpdateCredits();
}

void CreditManager::ShowNoAds() { Show(NoAds, true); }
void CreditManager::ShowRewardPrompt() { Show(ReawrdPrompt, true); }

}  // namespace sl
