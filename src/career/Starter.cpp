/*
 * Directs the start of a drag race from the camera object: AutoStart picks the cars and starts
 * Intro, Intro hands over to Countdown, and Countdown launches at zero through AutoLaunchCar. The
 * tutorial is a side path that Countdown opens and PassTut carries on, with the three pass flags
 * recording how far it got. Launch is a separate, manual way to release the cars. During the run
 * FixedUpdate compares the two fill bars and swings the camera between the cars.
 */
#include "career/Starter.h"

#include "career/CarActivator.h"
#include "career/GameManager.h"
#include "career/MyEngineAudio.h"
#include "career/RaceTimer.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Image.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// Takes two hops, from the car's MyEngineAudio to the object it names and from there to the
// AudioSource; a gap on the way gives null.
AudioSource* EngineOf(const ObjectRef& car) {
    const MyEngineAudio* e = car ? car->GetComponent<MyEngineAudio>() : nullptr;
    return e && e->myAudio ? e->myAudio->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void Starter::CheckReferences(ReferenceCheck& check) const {
    check.RequireAll(Players, "Players");
    check.RequireAll(Enemys, "Enemys");
    check.Require(!UIContents.empty() && UIContents[0], "UIContents");
    check.Require(myMeter, "myMeter");
    check.Require(UITimer, "UITimer");
    // Labels are indexed by the count itself, zero included, so a countMax of 3 needs 4 entries.
    check.Require(LabelsObjs.size() > static_cast<size_t>(countMax), "LabelsObjs");
    check.RequireEach(Tutorial, "Tutorial");
    check.Require(GetComponent<Animation>() != nullptr, "Animation");
}

void Starter::AutoStart() {
    World& world = GetWorld();
    const CarActivatorIndices& indices = GetCarIndices(world);
    PlayerIndex = indices.PlayerIndex;
    EnemyIndex = indices.EnemyIndex;
    isCop = GetGameManager(world).isCop;
    // A Player set beforehand is kept, and so is an Enemy below; the stored indices only fill
    // empty places.
    if (!Player) Player = At(Players, CheckedCarIndex(world, PlayerIndex, Players.size(), "PlayerIndex"));
    if (const MyEngineAudio* e = Player ? Player->GetComponent<MyEngineAudio>() : nullptr) {
        CamTarget = e->CamTarget;
        CamPivot = e->CamPivot;
    }
    if (!Enemy) Enemy = isCop && CopCar ? CopCar : At(Enemys, CheckedCarIndex(world, EnemyIndex, Enemys.size(), "EnemyIndex"));
    // Found before Intro is started, because Intro unmutes these two sources at its end.
    EngineAudio = EngineOf(Player);
    EnemyEngineAudio = EngineOf(Enemy);
    StartSequence(Intro());
    if (GameObject* cam = ReflectionCam.Get(); cam && Player) cam->SetParent(Player.Get(), false);
}

void Starter::MuteEngines(bool mute) {
    if (AudioSource* s = EngineAudio.Get()) s->mute = mute;
    if (AudioSource* s = EnemyEngineAudio.Get()) s->mute = mute;
}

Sequence Starter::Intro() {
    Animation* anim = GetComponent<Animation>();
    if (anim) anim->Play("CutSceneCam1");
    // The waits are multiples of the clip's length, so a clip of 2 seconds holds this shot for 8.
    // Without an Animation each wait is zero and the sequence goes straight on to the countdown.
    co_await WaitSeconds(4.0f * (anim ? anim->GetLength("CutSceneCam1") : 0.0f));
    if (anim) anim->Play("CutSceneCam2", 0.5f);
    co_await WaitSeconds(2.0f * (anim ? anim->GetLength("CutSceneCam2") : 0.0f));
    if (anim) anim->Play("CutSceneCam3", 0.5f);
    co_await WaitSeconds(2.0f * (anim ? anim->GetLength("CutSceneCam3") : 0.0f));
    if (anim) anim->Play("RaceCamIdle");
    MuteEngines(false);
    for (const ObjectRef& o : UIContents) Show(o, true);
    StartSequence(Countdown());
}

Sequence Starter::Countdown() {
    co_await WaitSeconds(1.5f);
    // Only the key's presence counts. It is written after the last panel, so a tutorial left
    // halfway comes back in the next race.
    if (!Prefs().HasKey(keys::ShowTut)) OpenTutorial();
    countDown = countMax;
    // With countMax at 3, labels 3, 2 and 1 stand for a second each, then 0 is shown and the
    // launch happens in that same pass. The count ends at -1.
    while (countDown >= 0) {
        Show(At(LabelsObjs, countDown), true);
        if (countDown > 0) {
            if (Animation* anim = GetComponent<Animation>()) anim->Play("CamStartFOV", 2.0f, 1);
        } else {
            // The meter hears of the launch before AutoLaunchCar enables the controls and hides
            // the pedal.
            if (GameObject* meter = myMeter.Get()) GetWorld().SendMessage(meter, "StarterLaunched");
            AutoLaunchCar();
        }
        co_await WaitSeconds(1.0f);
        Show(At(LabelsObjs, countDown), false);
        countDown -= 1;
    }
}

void Starter::OpenTutorial() {
    // No flag set gives panel 0, F_pass gives 1, and F_pass with S_pass gives 2.
    const size_t panel = !F_pass ? 0 : !S_pass ? 1 : 2;
    Show(Tutorial[panel], true);
    tutorialOpen_ = true;
    GetWorld().SetTimeScale(0.0f);
    GetAudio(GetWorld()).SetPaused(true);
}

void Starter::CloseTutorial(size_t panel) {
    Show(Tutorial[panel], false);
    tutorialOpen_ = false;
    GetWorld().SetTimeScale(1.0f);
    GetAudio(GetWorld()).SetPaused(false);
}

void Starter::PassTut() { StartSequence(PassTutorial()); }

Sequence Starter::PassTutorial() {
    if (!F_pass) {
        CloseTutorial(0);
        // The flag has to be set before OpenTutorial runs, since that picks its panel from the
        // flags. In between the game runs again for 4.2 seconds, so the player can act on the
        // first panel.
        F_pass = true;
        co_await WaitSeconds(4.2f);
        OpenTutorial();
    } else if (!S_pass) {
        CloseTutorial(1);
        S_pass = true;
        co_await WaitSeconds(2.2f);
        OpenTutorial();
    } else if (!T_pass) {
        CloseTutorial(2);
        T_pass = true;
        Prefs().SetString(keys::ShowTut, "Done");
        Prefs().Save();
    }
}

void Starter::AutoLaunchCar() {
    World& world = GetWorld();
    GetLog().Write("AutoLaunched");
    if (RaceTimer* t = UITimer.Get()) t->StartNow();
    Show(NosButton, true);
    Show(GearButton, true);
    Animation* anim = GetComponent<Animation>();
    if (anim) anim->Stop();
    if (Player) world.SendMessage(Player.Get(), "EnableControls");
    if (Enemy) world.SendMessage(Enemy.Get(), "EnableControls");
    if (GameObject* pedal = At(UIContents, 0)) {
        // Sent while the pedal is still active; the next line switches it off.
        world.SendMessage(pedal, "NoPress");
        pedal->SetActive(false);
    }
    if (AudioSource* own = GetComponent<AudioSource>()) own->mute = true;
    // The camera rides the car from here.
    if (anim) {
        if (AnimationState* s = anim->GetState("CamLookAt")) s->speed = 1.0f;
        anim->CrossFade("CamLookAt");
    }
    GameObject* target = CamTarget.Get();
    GameObject* pivot = CamPivot.Get();
    // Builds the chain target, pivot, camera. The pivot is moved to the target's origin before the
    // camera is attached to it, because a camera already under the pivot would be dragged along by
    // that move.
    if (target && pivot) {
        GetGameObject().SetParent(target, true);
        pivot->SetParent(target, false);
        pivot->GetTransform().SetLocalPosition({0, 0, 0});
        pivot->GetTransform().SetLocalRotation(Identity());
        GetGameObject().SetParent(pivot, true);
        if (Animation* pivotAnim = pivot->GetComponent<Animation>()) {
            pivotAnim->SetEnabled(true);
            pivotAnim->Play();
        }
    }
    if (anim) {
        if (AnimationState* s = anim->GetState("CamToCar")) s->speed = 0.8f;
        anim->CrossFade("CamToCar");
    }
    // Lets FixedUpdate turn to the opponent again from the launch on.
    fillCheck = false;
}

void Starter::FixedUpdate() {
    const Image* pf = PlayerFill.Get();
    const Image* ef = EnemyFill.Get();
    Animation* anim = GetComponent<Animation>();
    if (!pf || !ef || !anim) return;
    const float P = pf->GetFillAmount(), E = ef->GetFillAmount();
    // The opponent must lead by more than 0.02: at P = 0.40, an E of 0.43 turns the camera and
    // 0.41 turns it back. The flags make each fade start once instead of on every step. From P =
    // 0.75 on neither branch runs, so the camera keeps the view it has.
    if (E > P + 0.02f && P < 0.75f && !fillCheck) {
        if (AnimationState* s = anim->GetState("CamOnEnemy")) s->speed = 0.8f;
        anim->CrossFade("CamOnEnemy");
        fillCheck = leadcheck = true;
    } else if (E < P + 0.02f && P < 0.75f && leadcheck) {
        if (AnimationState* s = anim->GetState("CamOnEnemy")) {
            // The way back is the same clip played in reverse, so it has to start from its end.
            s->SetNormalizedTime(1.0f);
            s->speed = -0.8f;
        }
        anim->CrossFade("CamOnEnemy");
        fillCheck = leadcheck = false;
    }
}

void Starter::Launch() { StartSequence(ManualLaunch()); }

// Frees both cars at once but brings in the two buttons 1.1 seconds later, where AutoLaunchCar
// shows them immediately. It neither starts the race timer nor attaches the camera to the car.
Sequence Starter::ManualLaunch() {
    World& world = GetWorld();
    GetLog().Write("UserLaunched");
    Launched = true;
    if (Player) world.SendMessage(Player.Get(), "EnableControls");
    if (Enemy) world.SendMessage(Enemy.Get(), "EnableControls");
    Show(At(UIContents, 0), false);
    if (Animation* anim = GetComponent<Animation>()) anim->Stop();
    if (AudioSource* own = GetComponent<AudioSource>()) own->mute = true;
    co_await WaitSeconds(1.1f);
    Show(NosButton, true);
    Show(GearButton, true);
}

}  // namespace sl
