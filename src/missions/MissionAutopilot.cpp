/*
 * Plays one mission from offer to finish screen as a state machine advanced one step at a time.
 * Each step looks the mission calls and their host up again in the world, acts on what it finds,
 * and answers again, done or failed. The phases run from offer to race point to playing to finish,
 * though a mission that is already active goes straight to playing. What must outlast a step sits
 * in one Run record, which the first step of a line resets. The code acts through the UI controls,
 * the map and the Autopilot, and leaves what is drivable to the mission kind.
 */
#include "missions/MissionAutopilot.h"

#include <memory>
#include <string>

#include "missions/CampaignProgress.h"
#include "missions/MapMission.h"
#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/UIQuery.h"
#include "platform/vehicles/Autopilot.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// Seconds of real (simulated) time each phase may take before the line fails: an offer comes
// within a call's length, the longest course takes a few minutes.
constexpr double kOfferWait = 120.0;
constexpr double kDriveWait = 240.0;
constexpr double kMissionWait = 420.0;
constexpr double kFinishWait = 60.0;

// The phases only move forward. ToPoint is skipped when the mission was already active or was
// taken on the map.
enum class Phase { Offer, ToPoint, Playing, Finish };

// The progress of one script line. The mission number and kind are kept for the log lines and are
// refreshed while the offer is awaited.
struct Run {
    Phase phase = Phase::Offer;
    double since = 0.0;
    int32_t mission = 0;
    std::string kind;
    bool rang = false;  // a call rang while the verb waited for an offer
    bool mapOpened = false;  // the map was opened to take the campaign's next mission
};

std::string Label(const Run& r) { return "mission " + std::to_string(r.mission) + " (" + r.kind + ")"; }

// Clicks the one live control of that name or operation; false when there is none yet.
bool ClickOne(World& world, const char* key) {
    const auto found = UIQuery::FindClickables(world, key);
    // Exactly one match is required: with none the size test keeps front() off an empty list, and
    // with two or more nothing is clicked rather than a guess made. Callers in the waiting phases
    // simply try again on the next step.
    return found.size() == 1 && UIQuery::Click(*found.front());
}

// Ends the line as done, not failed, because the mission offers nothing to play. Failed is kept
// for timeouts, a scene without mission calls and an autopilot that cannot be engaged.
ScriptResult DeadEnd(World& world, const Run& r, const std::string& why) {
    Autopilot::Disengage(world);
    world.GetLog().Write("Autopilot: " + Label(r) + " is a dead end: " + why + "; autopilot off");
    return ScriptResult::Done();
}

class MissionPlayer {
public:
    ScriptResult Step(World& world, bool first) {
        const double now = world.GetTime().unscaledTime;
        // The player object outlives a script line, so the first step must replace the whole
        // record. A leftover rang or mapOpened would otherwise make a new line give up early or
        // skip opening the map.
        if (first) run_ = Run{Phase::Offer, now, 0, {}, false};
        OWMissionManager* calls = world.FindComponent<OWMissionManager>();
        MissionHost* host = calls ? calls->gameplayManager.Get() : nullptr;
        if (!calls || !host) return ScriptResult::Failed("autopilot mission: no mission calls in this scene");
        const double waited = now - run_.since;
        // Changing phase also restarts the wait, so each limit counts from the entry into its own
        // phase. A mission that starts playing at second 300 times out after second 720, not 420.
        const auto next = [&](Phase p) {
            run_.phase = p;
            run_.since = now;
        };

        switch (run_.phase) {
            case Phase::Offer: {
                // A mission already under way (a side mission taken at its point) is played
                // from where it stands.
                if (host->Mission().MissionActivated) {
                    run_.mission = calls->CurrentMission;
                    run_.kind = MissionKindText(world, host->CurrentMissionType());
                    world.GetLog().Write("Autopilot: " + Label(run_) + " under way; playing it");
                    next(Phase::Playing);
                    return ScriptResult::Again();
                }
                if (!calls->MissionShown) {
                    // Latches that a call has been seen, so that its end can be told from the
                    // silence before it. With no mission shown, silence first gives rang false and
                    // the wait goes on; a call sets it; silence after that means the call ended
                    // without an offer.
                    run_.rang |= calls->CallActivated;
                    // A call that ends without a race point (a message step) offers nothing
                    // to drive: its kind says why.
                    if (run_.rang && !calls->CallActivated) {
                        run_.mission = calls->CurrentMission;
                        run_.kind = MissionKindText(world, calls->missionType);
                        const MissionKind* kind = FindMissionKind(world, calls->missionType);
                        const AutopilotTurn turn = kind ? kind->AutopilotPlay(*host) : AutopilotTurn{};
                        return DeadEnd(world, run_, turn.deadEnd.empty() ? "its call ended without an offer" : turn.deadEnd);
                    }
                    // Once the map is open the calls stop: the next mission is taken on the
                    // map, as the player takes it: the campaign button, its popup, yes.
                    if (world.Prefs().HasKey(keys::AutoMission) && !calls->CallActivated &&
                        !world.Prefs().HasKey(keys::StoryMode)) {
                        // No call has loaded the mission in this branch, so its number comes from
                        // the saved campaign progress.
                        run_.mission = ReadCampaignIndex(world.Prefs(), calls->Missions);
                        run_.kind = "campaign";
                        // The map is opened once, and the step ends there, so its controller is
                        // looked for only on the next step.
                        if (!run_.mapOpened) {
                            run_.mapOpened = true;
                            if (!ClickOne(world, "ShowMap")) return DeadEnd(world, run_, "the map does not open");
                            return ScriptResult::Again();
                        }
                        MapMissionManager* map = world.FindComponent<MapMissionManager>();
                        if (!map) return DeadEnd(world, run_, "the map did not open");
                        MapMission* button = map->CampaignButton();
                        const bool shown = button && button->GetGameObject().IsLive();
                        if (!shown || !button->isAvailable) {
                            // Despite its name this closes the map, so a dead end does not leave
                            // the player on it.
                            map->ShowIndicators();
                            return DeadEnd(world, run_, shown ? "the map's campaign mission asks for more than the player has"
                                                              : "the map offers no campaign mission now");
                        }
                        // The popup must come first: it selects what the yes then starts. The
                        // phase stays Offer, and a later step that finds the mission activated
                        // moves on to playing and replaces the "campaign" label with the real
                        // kind.
                        button->DisplayPopup();
                        map->YesButton();
                        world.GetLog().Write("Autopilot: " + Label(run_) + " taken on the map");
                        return ScriptResult::Again();
                    }
                    // The completed campaign's last mission comes back only by call; with the
                    // calls off the map shows no campaign mission any more.
                    if (world.Prefs().HasKey(keys::StoryMode) && world.Prefs().HasKey(keys::AutoMission) &&
                        !calls->CallActivated) {
                        run_.mission = calls->CurrentMission;
                        run_.kind = "campaign";
                        return DeadEnd(world, run_, "the campaign is complete and the calls are off; its last mission rings again once they are on");
                    }
                    if (waited > kOfferWait) return ScriptResult::Failed("autopilot mission: no mission was offered");
                    return ScriptResult::Again();
                }
                run_.mission = calls->CurrentMission;
                run_.kind = MissionKindText(world, calls->missionType);
                const MissionKind* kind = FindMissionKind(world, calls->missionType);
                GameObject* point = calls->CurrentRacePoint();
                // Without a live race point there is nowhere to drive, so the kind is asked for
                // its reason and a general one stands in when it gives none.
                if (!kind || !point || !point->IsLive()) {
                    const AutopilotTurn turn = kind ? kind->AutopilotPlay(*host) : AutopilotTurn{};
                    return DeadEnd(world, run_, turn.deadEnd.empty() ? "its offer has no race point to drive to" : turn.deadEnd);
                }
                std::string error;
                if (!Autopilot::EngageTo(world, *point, &error)) return ScriptResult::Failed("autopilot mission: " + error);
                world.GetLog().Write("Autopilot: " + Label(run_) + " offered at " + point->GetName());
                next(Phase::ToPoint);
                return ScriptResult::Again();
            }
            case Phase::ToPoint: {
                // Checked before the accept box, since a mission that is already active needs no
                // click.
                if (host->Mission().MissionActivated) {
                    next(Phase::Playing);
                    return ScriptResult::Again();
                }
                if (world.Find("AcceptButton") && ClickOne(world, "AcceptMission")) {
                    world.GetLog().Write("Autopilot: " + Label(run_) + " accepted");
                    next(Phase::Playing);
                    return ScriptResult::Again();
                }
                if (waited > kDriveWait)
                    return ScriptResult::Failed("autopilot mission: never reached the race point of " + Label(run_));
                return ScriptResult::Again();
            }
            case Phase::Playing: {
                // Looked at before the driving below, so that the autopilot is not engaged again
                // once the finish screen is up.
                if (const GameObject* screen = host->Mission().FinishScreen.Get(); screen && screen->IsLive()) {
                    next(Phase::Finish);
                    return ScriptResult::Again();
                }
                const MissionKind* kind = FindMissionKind(world, host->CurrentMissionType());
                const AutopilotTurn turn = kind ? kind->AutopilotPlay(*host) : AutopilotTurn{};
                if (!turn.drives) return DeadEnd(world, run_, turn.deadEnd);
                // On arrival from the race point the autopilot may still hold that point as its
                // goal, so it is switched to the mission's objective here. The test runs on each
                // step, which also engages it again if it is gone or was given another goal.
                if (Autopilot* ap = Autopilot::Find(world); !ap || ap->GetGoal() != Autopilot::Goal::Objective) {
                    std::string error;
                    if (!Autopilot::Engage(world, &error)) return ScriptResult::Failed("autopilot mission: " + error);
                }
                if (waited > kMissionWait)
                    return ScriptResult::Failed("autopilot mission: " + Label(run_) + " was never finished");
                return ScriptResult::Again();
            }
            case Phase::Finish: {
                // An ad over the finish screen is closed as soon as it lets itself be.
                if (GetAds(world).Showing()) {
                    ClickOne(world, "AdCloseButton");
                } else {
                    // Read before the click, because continuing may change the mission state that
                    // the log line reports.
                    const bool won = host->Mission().isWin;
                    if (ClickOne(world, "FinishScreenContinue")) {
                        Autopilot::Disengage(world);
                        world.GetLog().Write("Autopilot: " + Label(run_) + (won ? " won" : " lost") +
                                             "; continued; autopilot off");
                        return ScriptResult::Done();
                    }
                }
                // Time spent under an ad counts too: the limit runs from the moment the finish
                // screen was noticed.
                if (waited > kFinishWait)
                    return ScriptResult::Failed("autopilot mission: the finish screen of " + Label(run_) +
                                                " could not be continued");
                return ScriptResult::Again();
            }
        }
        return ScriptResult::Again();
    }

private:
    Run run_;
};

}  // namespace

AutopilotModes MissionAutopilotModes() {
    // Shared ownership keeps one player alive for as long as a copy of the step function exists,
    // so copies of the mode carry on the same run.
    auto player = std::make_shared<MissionPlayer>();
    return {{"mission",
             AutopilotMode{[player](World& world, const std::string&, bool first) { return player->Step(world, first); },
                           [](const std::string& rest) {
                               // An empty answer means the words after the verb are accepted; any
                               // other text is the complaint.
                               return rest.empty() ? std::string()
                                                   : "autopilot mission takes nothing after it, not \"" + rest + "\"";
                           }}}};
}

}  // namespace sl
