/*
 * Runs the police side of a race from the shared isCop flag and the text of the lap label.
 * EnableCops sets itself up once in Awake, then Update polls the label and swaps the sets;
 * triggers reach its radio lines through messages sent by name, so the names registered here and
 * those in Msg have to match.
 */
#include "career/CareerCops.h"

#include "career/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"

namespace sl {

bool EnableCops::Active() const { return GetGameManager(GetWorld()).isCop; }

void EnableCops::Awake() {
    if (!Active()) {
        // Returning here also leaves the three message handlers unregistered and the first line
        // unscheduled.
        SetEnabled(false);
        return;
    }
    for (const ObjectRef& o : CopCases) Show(o, true);
    for (const ObjectRef& o : TriggerGo) Show(o, true);
    // The radio voice for cop messages sent by name ("LowRoadBlocks" from a trigger).
    OnMessage("LowRoadBlocks", [this](const MessageArg&) { LowRoadBlocks(); });
    OnMessage("RequestRoadBlock", [this](const MessageArg&) { RequestRoadBlock(); });
    OnMessage("SecChatterCall", [this](const MessageArg&) { SecChatterCall(); });
    StartSequence(FirstLine());
    GetLog().Write("EnableCops: the police are out");
}

Sequence EnableCops::FirstLine() {
    co_await WaitSeconds(firstChatterDelay);
    SayFirst();
}

void EnableCops::Say(const AudioClipRef& clip) {
    if (AudioSource* voice = Voice.Get(); voice && clip) voice->PlayOneShot(clip);
}

void EnableCops::SayFirst() {
    // An empty list has no index to draw; otherwise the upper bound is exclusive, so 3 clips draw
    // 0..2.
    if (FirstChatter.empty()) return;
    Say(FirstChatter[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(FirstChatter.size())))]);
}

void EnableCops::ResetAll(const std::vector<ObjectRef>& cases) {
    for (const ObjectRef& o : cases)
        if (GameObject* c = o.Get()) GetWorld().SendMessage(c, "ResetNow");
}

void EnableCops::Update() {
    const Text* label = LapLabel.Get();
    if (!label) return;
    const std::string& lap = label->GetText();
    // The label keeps its text for many frames, so ResetIt makes each change happen once: false
    // until "2 /3" sets it, then true until "3 /3" clears it. The text has to match exactly, space
    // included.
    if (lap == "2 /3" && !ResetIt) {
        ResetAll(CopCases);
        SayFirst();
        for (const ObjectRef& o : Lap2Cases) Show(o, true);
        for (const ObjectRef& o : Lap2TriggerGo) Show(o, true);
        ResetIt = true;
    } else if (lap == "3 /3" && ResetIt) {
        ResetAll(Lap2Cases);
        SayFirst();
        for (const ObjectRef& o : Lap3Cases) Show(o, true);
        for (const ObjectRef& o : Lap3TriggerGo) Show(o, true);
        ResetIt = false;
    }
}

void msgToCopManager::OnTriggerEnter(GameObject& other) {
    if (sent_ || other.GetTag() != "PlayerCar") return;
    // Set before the wait, because the object stays for another second and the car could enter it
    // again.
    sent_ = true;
    if (GameObject* manager = copManager.Get()) GetWorld().SendMessage(manager, Msg);
    StartSequence(RemoveSoon());
}

Sequence msgToCopManager::RemoveSoon() {
    co_await WaitSeconds(1.0f);
    GetWorld().Destroy(&GetGameObject());
}

void CopCheck::OnEnable() {
    if (!GetGameManager(GetWorld()).isCop) return;
    if (auto* anim = GetComponent<Animation>()) anim->Play(Anim);
}

}  // namespace sl
