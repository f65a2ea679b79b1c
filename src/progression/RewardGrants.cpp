/*
 * Ties each kind of reward to what it pays. Awake registers one callback per kind with the
 * OWReward on the same object; when called, it pays through the credit manager, the reward host or
 * the daily claim and then plays a cue. The money and gold grants also start a short notice. Start
 * fills in references the scene left unset.
 */
#include "progression/RewardGrants.h"

#include "ads/OWReward.h"
#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "progression/DailyClaim.h"
#include "progression/OWCreditManager.h"
#include "progression/RewardHost.h"
#include "world/HudNotice.h"

namespace sl {

void RewardGrants::Awake() {
    if (OWReward* reward = GetComponent<OWReward>())
        RegisterGrants(*reward);
    else
        GetLog().Write("RewardGrants: no reward controller on " + GetGameObject().GetName());
}

// The hub's notice and the cue player are other objects of the scene: every one is awake by
// now.
void RewardGrants::Start() {
    if (!audioManager) audioManager = GetWorld().FindComponent<AudioManager>();
    if (RewardHost* hub = gameplayManager.Get()) {
        if (!MiniNotification) MiniNotification = hub->MiniNotice();
        if (!NotificationText) NotificationText = hub->MiniNoticeText();
    }
}

void RewardGrants::RegisterGrants(OWReward& reward) {
    // The callbacks are kept by the reward controller and may run after this component is gone, so
    // they hold a Ref and test it instead of capturing this.
    const Ref<RewardGrants> self(this);
    reward.SetGrant(RewardKind::Coins, [self](int coins) {
        RewardGrants* g = self.Get();
        if (!g) return;
        if (OWCreditManager* credits = g->Credits()) credits->AddMoney(coins);
        g->StartSequence(g->ShowGrantNotification("CashReward"));
        g->PlayCue("BuyClip");
    });
    reward.SetGrant(RewardKind::Double, [self](int coins) {
        RewardGrants* g = self.Get();
        if (!g) return;
        RewardHost* hub = g->gameplayManager.Get();
        // Tested before paying, so a closed offer gives no money, notice or cue. The host is told
        // of the receipt only after the payment; with no host there is no offer to test.
        if (hub && !hub->DoubleRewardOffered()) {
            g->GetLog().Write("RewardGrants: the double-reward offer is closed; nothing is paid again");
            return;
        }
        if (OWCreditManager* credits = g->Credits()) credits->AddMoney(coins);
        g->StartSequence(g->ShowGrantNotification("DoubleReward"));
        g->PlayCue("BuyClip");
        if (hub) hub->DoubleRewardReceived();
    });
    reward.SetGrant(RewardKind::Gold, [self](int gold) {
        RewardGrants* g = self.Get();
        if (!g) return;
        if (OWCreditManager* credits = g->Credits()) credits->AddGold(gold);
        g->StartSequence(g->ShowGrantNotification("GoldReward"));
        g->PlayCue("BuyClip");
    });
    reward.SetGrant(RewardKind::Repair, [self](int) {
        RewardGrants* g = self.Get();
        if (!g) return;
        if (RewardHost* hub = g->gameplayManager.Get()) hub->RepairCar();
        g->PlayCue("BuyClip");
    });
    // The amount is ignored, because DailyClaim works out itself what the doubled day pays.
    reward.SetGrant(RewardKind::DailyDouble, [self](int) {
        RewardGrants* g = self.Get();
        if (!g) return;
        if (DailyClaim* daily = g->dailyClaim.Get()) daily->ClaimDailyDouble();
        g->PlayCue("BuyClip");
    });
}

// The term is taken by value because the sequence resumes a frame later, when a reference to the
// caller's temporary string would no longer be valid.
Sequence RewardGrants::ShowGrantNotification(std::string term) {
    co_await NextFrame{};
    const std::string text = GetLocalization(GetWorld()).Translate(term);
    GameObject* panel = MiniNotification.Get();
    // A notice already up starts over with the new text.
    if (HudNotice* notice = panel ? panel->GetComponent<HudNotice>() : nullptr) {
        notice->Show(text);
        co_return;
    }
    if (Text* label = NotificationText.Get()) label->SetText(text);
    if (panel) panel->SetActive(true);
}

void RewardGrants::PlayCue(const char* cue) {
    if (AudioManager* audio = audioManager.Get()) audio->Play(cue);
}

// The manager found is kept for later grants; while there is none, each call searches again.
// Callers must test the result for null.
OWCreditManager* RewardGrants::Credits() {
    if (!creditManager) creditManager = OWCreditManager::Find(GetWorld());
    OWCreditManager* credits = creditManager.Get();
    if (!credits) GetLog().Write("RewardGrants: no credit manager; the grant is lost");
    return credits;
}

}  // namespace sl
