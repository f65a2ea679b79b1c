/*
 * Decides the race when a car enters the trigger. The opponent's crossing only brakes it and may
 * record a loss; the player's crossing closes the race, sets both meters falling and sends the
 * outcome on as messages. RaceResult leaves "NoResult" once, which is what makes the first
 * crossing count. Two sequences then finish the display and sound.
 */
#include "career/FinishLine.h"

#include "career/EnemyMeterScript.h"
#include "career/MeterScript.h"
#include "career/Qz_DragAIController.h"
#include "career/Qz_DragCarController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/physics/Physics.h"

namespace sl {

void FinishLine::Awake() {
    OnMessage("SetPlayer", [this](const MessageArg& a) {
        if (const ObjectRef* car = ArgAs<ObjectRef>(a)) SetPlayer(car->Get());
    });
    // A pivot that is already assigned wins over the tag search.
    if (!CamPivot) CamPivot = GetWorld().FindWithTag("CamPivot");
}

void FinishLine::CheckReferences(ReferenceCheck& check) const {
    // The camera-only instance returns before it touches a meter, so it needs just the camera.
    if (camTrigger) {
        check.Require(FinishCam, "FinishCam");
        return;
    }
    check.Require(myMeter, "myMeter");
    check.Require(EnemyMeter, "EnemyMeter");
}

void FinishLine::OnTriggerEnter(GameObject& other) {
    World& world = GetWorld();
    const bool enemy = HasTagInColliders(other, "EnemyCar");
    const bool player = HasTagInColliders(other, "PlayerCar");
    GetLog().Write(std::string("Triggered ") + (enemy ? "EnemyCar" : player ? "PlayerCar" : other.GetTag()));
    if (enemy && !camTrigger) {
        if (Qz_DragAIController* ai = other.GetComponent<Qz_DragAIController>()) ai->StopCar();
        // The player has not crossed yet, so a loss is recorded without ending anything; the
        // player drives on to the line.
        if (RaceResult == "NoResult") {
            win = false;
            RaceResult = "Lose";
        }
        return;
    }
    if (!player) return;
    Show(FinishCam, true);  // the engine has no listener to move: the finish camera only shows
    // The camera-only instance stops here. For the finish itself, playerDone_ keeps a second
    // trigger entry from sending the result and starting the sequences again.
    if (camTrigger || playerDone_) return;
    playerDone_ = true;

    if (Qz_DragCarController* car = other.GetComponent<Qz_DragCarController>()) car->StopCar();
    if (MeterScript* m = myMeter.Get()) {
        m->isAccel = false;
        m->RaceEnded = true;
        m->isTriggered = false;
        m->MeterSpeed = MeterSpeed;
    }
    if (EnemyMeterScript* m = EnemyMeter.Get()) {
        // RaceEnded sends the enemy meter's Update into its falling branch, now at this
        // MeterSpeed, 120 by default.
        m->RaceEnded = true;
        m->MeterSpeed = MeterSpeed;
    }
    for (const ObjectRef& o : UIContents)
        if (o && o->IsActiveSelf()) o->SetActive(false);
    StartSequence(HideMeters());
    if (AudioSource* s = GetComponent<AudioSource>()) s->Play();

    if (RaceResult == "NoResult") {
        win = true;
        Show(WinSprite, true);
        RaceResult = "Win";
        // Points are picked up only on a win; after a loss the field's own value, 0 by default, is
        // sent.
        if (const MeterScript* m = myMeter.Get()) StylePoints = m->StylePoints;
    } else {
        win = false;
        Show(LoseSprite, true);
    }
    // Points go before the result, so they are in place when the finish begins. The names and the
    // int and string payloads must match what FinishGame listens for.
    world.SendMessage(&GetGameObject(), "GetPoints", StylePoints);
    world.SendMessage(&GetGameObject(), "FinishIt", RaceResult);
    StartSequence(ResultSound());
    if (Animation* a = CamPivot ? CamPivot->GetComponent<Animation>() : nullptr) a->Stop();
}

// Timed from the player's crossing: the background and the engine mute at 1 second, the result
// sound at 1.5, and FinishGame moves on at 2.
Sequence FinishLine::HideMeters() {
    co_await WaitSeconds(1.0f);
    Show(FinishBackground, true);
    if (GameObject* engine = GetWorld().FindWithTag("EngineAudio")) {
        if (AudioSource* s = engine->GetComponent<AudioSource>()) s->mute = true;
    }
}

Sequence FinishLine::ResultSound() {
    co_await WaitSeconds(1.5f);
    AudioSource* s = GetComponent<AudioSource>();
    if (!s) co_return;
    // win can be read this late because a later opponent crossing finds RaceResult already
    // decided.
    if (AudioClipRef clip = GetAudio(GetWorld()).Clips().Find(win ? WinClip : LoseClip)) s->PlayOneShot(clip);
}

}  // namespace sl
