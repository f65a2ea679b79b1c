/*
 * Connects the scene's reward controller to the garage: Start hands over a callback, and calling
 * it runs Grant as a sequence on this component.
 */
#include "garage/SignatureGrant.h"

#include "ads/OWReward.h"
#include "audio/AudioManager.h"
#include "garage/GarageManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "progression/RewardGrants.h"

namespace sl {

void SignatureGrant::Start() {
    OWReward* reward = GetWorld().FindComponent<OWReward>();
    if (!reward) {
        GetLog().Write("SignatureGrant: no reward controller in the scene; signature videos pay nothing");
        return;
    }
    if (!notices) notices = GetWorld().FindComponent<RewardGrants>();
    // The callback may outlive this component, so it holds a handle instead of a raw pointer; once
    // the handle resolves to null, the call does nothing.
    const Ref<SignatureGrant> self(this);
    reward->SetGrant(RewardKind::Signature, [self](int cardIndex) {
        if (SignatureGrant* g = self.Get()) g->StartSequence(g->Grant(cardIndex));
    });
}

Sequence SignatureGrant::Grant(int cardIndex) {
    co_await NextFrame{};
    if (GarageManager* garage = garageManager.Get())
        garage->SignatureAdded(cardIndex);
    else
        GetLog().Write("SignatureGrant: no garage; the signature step is lost");
    // Started without being awaited, so the cue below does not wait for the notice.
    if (RewardGrants* n = notices.Get()) n->StartSequence(n->ShowGrantNotification("SignatureReward"));
    if (!audioManager) audioManager = GetWorld().FindComponent<AudioManager>();
    if (AudioManager* audio = audioManager.Get()) audio->Play("Bounce");
}

}  // namespace sl
