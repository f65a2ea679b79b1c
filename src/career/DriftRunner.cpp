/*
 * Connects a drift race simulation to the scene. On each frame Update gathers the input or the
 * autopilot's decision, steps the run once, then copies the result onto the cars, the smoke, the
 * camera and the HUD. UI button presses wait in two flags until the next Update. Awake has to come
 * first, because the later steps use run_ without checking it. Ad and scene requests raised by the
 * run are served last in the frame.
 */
#include "career/DriftRunner.h"

#include <cmath>

#include "ads/AdManager.h"
#include "career/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/SplineFollower.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
// Indexed by the Tick value on the score board, so ticks must stay within 0 to 3. The drift button
// and the gauge share the amber, green and red entries at 1, 2 and 3, so reordering the list
// changes all three displays.
const Color kTickColours[] = {Color{0.3f, 0.3f, 0.33f, 0.9f}, Color{1, 0.78f, 0.1f, 1}, Color{0.2f, 0.9f, 0.3f, 1},
                              Color{0.95f, 0.2f, 0.15f, 1}};
}

// setup and seed are handed to the run here, so they need their values before Awake.
void DriftRunner::Awake() {
    World& w = GetWorld();
    run_ = std::make_unique<DriftRun>(setup, seed, &Prefs(), &GetGameManager(w), &GetLoadingLevel(w));
}

// Stores the flag at once, then resumes through the same latch as ResumeGame, so the run sees it
// on the next Update.
void DriftRunner::DisableTut() {
    Prefs().SetString(keys::DriftTut, "Done");
    Prefs().Save();
    resume_ = true;
}

// Turns course distance into a spline share: 300 on a course of length 1200 gives 0.25. A zero
// length gives 0 instead of dividing by it, and the clamp holds a car that runs past the end at 1.
void DriftRunner::Place(const ObjectRef& car, float distance, float) {
    GameObject* o = car.Get();
    if (!o) return;
    if (auto* f = o->GetComponent<SplineFollower>()) {
        const float share = run_->course.length > 0 ? distance / run_->course.length : 0;
        f->SetPercent(std::clamp(static_cast<double>(share), 0.0, 1.0));
    }
}

// Offsets are built from the car's own forward and right axes, so each view turns with the car.
// This runs after Place in Update, so it follows this frame's position. Camera numbers without a
// case, such as 3, keep the chase view set up before the switch: 7 behind and 2.8 up.
void DriftRunner::PoseCamera() {
    GameObject* cam = Camera.Get();
    GameObject* car = PlayerCar.Get();
    if (!cam || !car) return;
    const Transform& t = car->GetTransform();
    const Vec3 p = t.GetPosition(), f = t.Forward(), r = t.Right();
    Vec3 at = p - f * 7.0f + kUp * 2.8f, look = p + f * 4.0f + kUp * 0.8f;
    switch (run_->camera) {
        case 0: at = p + r * 6.0f + f * 4.0f + kUp * 1.5f, look = p + kUp * 0.6f; break;
        case 1: at = p - r * 6.0f + f * 1.0f + kUp * 2.0f, look = p + kUp * 0.6f; break;
        case 2: at = p - f * 5.5f + kUp * 1.6f, look = p + f * 6.0f + kUp * 0.8f; break;
        case 4: {
            const float side = run_->isLeft ? 1.0f : -1.0f;  // out of the turn
            at = p - f * 6.0f + r * (3.5f * side) + kUp * 2.4f;
            look = p + f * 3.0f;
            break;
        }
        case 5: at = p + f * 9.0f + kUp * 2.2f, look = p + kUp * 0.8f; break;
        case 6: at = p + f * 7.0f + r * 5.0f + kUp * 2.0f, look = p + kUp * 0.6f; break;
        default: break;
    }
    // Position goes first, because the look direction depends on where the camera stands.
    cam->GetTransform().SetPosition(at);
    cam->GetTransform().LookAt(look);
}

void DriftRunner::Update() {
    World& w = GetWorld();
    Input& input = GetInput(w);
    DriftInput in;
    in.handbrakeTap = input.GetActionDown(InputAction::Handbrake);
    in.driftTap = input.GetActionDown(InputAction::ShiftGear);
    in.driftHeld = input.GetActionHeld(InputAction::ShiftGear);
    in.pedalHeld = input.GetActionHeld(InputAction::Throttle);
    // The pilot replaces the whole input, not single buttons. The UI latches are merged in
    // afterwards, so Retry and ResumeGame still work while it drives.
    if (autopilot) in = autopilot->Decide(*run_);
    in.resumeTap = in.resumeTap || resume_;
    in.retryTap = in.retryTap || retry_;
    // Cleared before the step, so one press reaches the run in one frame only.
    resume_ = retry_ = false;
    // Unscaled time keeps the run advancing whatever the time scale is. Everything below reads the
    // state this step leaves behind.
    run_->Step(GetTime().unscaledDeltaTime, in);

    Place(PlayerCar, run_->player.distance, -1);
    Place(EnemyCar, run_->enemy.distance, 1);
    // The body swings out of the turn by the drift value; the wheels turn with the speed.
    auto swing = [](const std::vector<ObjectRef>& bodies, const DriftCar& c) {
        // Left turns the body negative, right positive, and left wins if both are set. The yaw is
        // 22 degrees per unit of drift, capped at 1.4: a value of 1 gives 22 degrees, a value of 2
        // gives 30.8.
        const float side = c.canDriftLeft ? -1.0f : c.canDriftRight ? 1.0f : 0.0f;
        for (const ObjectRef& b : bodies)
            if (GameObject* o = b.Get()) o->GetTransform().SetLocalEulerAngles({0, side * 22.0f * std::min(c.DriftValue, 1.4f), 0});
    };
    swing(PlayerBody, run_->player);
    swing(EnemyBody, run_->enemy);
    for (const ObjectRef& s : PlayerSmoke) Show(s, run_->player.smoke);
    for (const ObjectRef& s : EnemySmoke) Show(s, run_->enemy.smoke);
    Show(SpeedFx, run_->player.SpeedFx);
    if (GameObject* e = EngineAudio.Get())
        if (auto* src = e->GetComponent<AudioSource>()) src->mute = !run_->uiShown;
    PoseCamera();
    ShowHud();

    // The run keeps a growing count and this remembers the last one served. Several requests in
    // one step show one ad, and a request is used up even when no ad object is found.
    if (run_->interstitialRequests > interstitials_) {
        interstitials_ = run_->interstitialRequests;
        if (GameObject* ad = w.Find("Interstitial Ad"))
            if (AdManager* m = ad->GetComponent<AdManager>()) m->ShowOvraAd();
    }
    if (!run_->loadScene.empty()) {
        GetLoadingLevel(w).Level = run_->loadLevel;
        // The name is copied before the field is cleared. Clearing it stops the next Update from
        // asking for the same load again, and the copy still names the scene for Load.
        const std::string scene = run_->loadScene;
        run_->loadScene.clear();
        w.Scenes().Load(scene);
    }
}

void DriftRunner::ShowHud() {
    const DriftRun& r = *run_;
    // Gates the driving controls and the corner strip, so they vanish on a failure or finish even
    // while the HUD group itself stays up.
    const bool racing = r.uiShown && !r.failed && !r.finished;
    Show(HudGroup, r.uiShown);
    Show(StartHint, r.uiShown && !r.launched && !r.falsestart && !r.counting);
    Show(HandbrakeButton, r.handbrakeShown);
    Show(PedalButton, r.pedalShown && r.pedalArmed);
    Show(TrafficLight, r.lightShown && r.handbrakeOnce);
    if (Image* l = LightImage.Get()) l->color = r.green ? Color{0.2f, 0.9f, 0.3f, 1} : r.counting ? Color{0.95f, 0.2f, 0.15f, 1} : Color{0.3f, 0.3f, 0.3f, 1};
    if (Text* c = CountLabel.Get()) {
        c->SetText(r.counting && r.countDown > 0 ? std::to_string(r.countDown) : "");
    }
    Show(DriftButton, r.buttonShown && racing);
    if (Image* b = DriftButtonImage.Get()) {
        // A negative tint means no verdict colour and gives blue. Tints 0 to 2 map to entries 1 to
        // 3, skipping the grey one, so a tint of 3 would read past the array.
        Color c = r.tint >= 0 ? kTickColours[r.tint + 1] : Color{0.25f, 0.45f, 0.95f, 0.95f};
        if (!r.interactable) c.a = 0.45f;
        b->color = c;
    }
    Show(DriftPedal, r.gauge.shown && racing);
    Show(GaugeObj, r.gauge.shown && racing);
    if (Image* g = GaugeFill.Get()) {
        g->SetFillAmount(r.gauge.Fill());
        const float f = r.gauge.Fill();
        // Tested from the top down: a fill of 0.8 is red, 0.6 green and 0.5 amber.
        g->color = f > 0.71f ? kTickColours[3] : f > 0.54f ? kTickColours[2] : kTickColours[1];
    }
    SetText(GaugePoints, r.gauge.PointsLabel());
    if (Image* m = RevFill.Get()) {
        m->SetFillAmount(r.player.meter.Fill());
        m->color = r.player.meter.fillColour;
    }
    SetText(GearLabel, std::to_string(std::max(1, r.player.currentgear)));
    SetText(PointsLabel, std::to_string(r.player.meter.StylePoints));
    SetText(TimerLabel, r.TimerText());
    // The label is an index, so at most one element of each trio shows; a value outside 0 to 2
    // hides them all.
    for (size_t i = 0; i < 3; ++i) {
        Show(EntryElements[i], r.entryLabel == static_cast<int32_t>(i) && !r.failed);
        Show(ExitElements[i], r.exitLabel == static_cast<int32_t>(i) && !r.failed);
    }
    // Stops at the shorter of the two lists. EntryImages and ExitImages are read with the same
    // index, so they must be at least as long as ScoreImages.
    for (size_t c = 0; c < BoardImages.size() && c < r.board.ScoreImages.size(); ++c) {
        const Tick ticks[] = {r.board.EntryImages[c], r.board.ExitImages[c], r.board.ScoreImages[c]};
        for (size_t k = 0; k < 3; ++k)
            if (Image* im = BoardImages[c][k].Get()) im->color = kTickColours[static_cast<int>(ticks[k])];
    }
    // The corner strip: the current corner's windows and where the car is in them.
    const int32_t corner = r.board.CurrentCorner;
    const bool inCorner = r.interactable || r.isEntered;
    Show(StripObj, racing && inCorner);
    if (inCorner && corner >= 0 && static_cast<size_t>(corner) < r.course.cornerSpans.size()) {
        const auto [from, to] = r.course.cornerSpans[static_cast<size_t>(corner)];
        const float begin = from - 70.0f;  // the warning zone before the mode switch
        if (Image* m = StripMarker.Get()) {
            // With a span of 500 to 630, begin is 430 and the width 200, so a car at 530 has share
            // 0.5 and the marker sits at x = 0. The ends are -380 and 380. The span must end after
            // begin for the division to hold.
            const float share = std::clamp((r.player.distance - begin) / (to - begin), 0.0f, 1.0f);
            m->GetRectTransform()->anchoredPosition.x = share * 760.0f - 380.0f;
        }
    }
    // An empty cue means there is nothing to tell the player, and it hides the label below.
    const char* cue = "";
    if (r.interactable && !r.isEntered) cue = r.entry == Entry::Perfect ? "DriftCueNow" : "DriftCueEnter";
    if (r.isEntered) cue = r.exit == Exit::Perfect ? "DriftCueNow" : r.exit == Exit::Early ? "DriftCueExit" : "DriftCueHold";
    if (Text* t = CueLabel.Get()) {
        t->GetGameObject().SetActive(racing && *cue);
        // The term is set only when it differs, so an unchanged cue does not set it again every
        // frame.
        if (*cue)
            if (auto* term = t->GetGameObject().GetComponent<LocalizedText>(); term && term->GetTerm() != cue) term->SetTerm(cue);
    }
    Show(WinSprite, r.winShown);
    Show(LoseSprite, r.loseShown);
    Show(FalseDrift, r.failed && !r.promptShown);
    Show(FalseStartUI, r.falsestart);
    Show(Prompt, r.promptShown);
    Show(Tutorial, r.tutorialShown);
}

}  // namespace sl
