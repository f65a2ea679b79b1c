/*
 * Teaches the script runner the `career` and `web` commands and wraps the autopilot's "mission"
 * mode in three layers. Each layer keeps the mode it was given: the drift and drag layers claim
 * the call when their own kind of scene is open, and the hub layer claims it when an event is
 * named. The hub layer walks from menu to results and lends the inner drivers the race itself.
 * Commands run once per step, with `first` true on the opening call, and return Again until they
 * finish. Progress between calls therefore lives in shared state captured by the lambdas, not in
 * locals.
 */
#include "career/CareerScript.h"

#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "career/CareerHub.h"
#include "career/CopSmashManager.h"
#include "career/DriftPilot.h"
#include "career/DriftRunner.h"
#include "career/GameManager.h"
#include "career/MeterScript.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/ads/AdsSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIQuery.h"
#include "platform/net/WebRequest.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"
#include "platform/script/ScriptRunner.h"

namespace sl {

namespace {

// "KEY VALUE": the key is the first word, the value the rest of the line.
std::pair<std::string, std::string> Split(const std::string& args) {
    // Spaces before the key and between key and value are dropped, while those inside or after the
    // value stay: "  ok  two words" gives "ok" and "two words". A lone key gives an empty value,
    // and blank input gives two empty strings.
    const size_t start = args.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const size_t end = args.find(' ', start);
    if (end == std::string::npos) return {args.substr(start), {}};
    const size_t value = args.find_first_not_of(' ', end);
    return {args.substr(start, end - start), value == std::string::npos ? std::string() : args.substr(value)};
}

// An empty return means the line is valid. "ok" must have text after it, while "empty" and "down"
// must stand alone, so "down now" is an error.
std::string WebArgsError(const std::string& args) {
    const auto [how, text] = Split(args);
    if ((how == "ok" && !text.empty()) || ((how == "empty" || how == "down") && text.empty())) return {};
    return "web takes ok TEXT, empty or down, not \"" + args + "\"";
}

}  // namespace

// Each command registers a runner and a validator. The validator gets only the text, without a
// World, so a bad line can be reported with nothing changed; the runner turns an error string into
// a Malformed result.
void RegisterCareerScriptCommands(ScriptRunner& runner) {
    runner.RegisterCommand(
        "career",
        [](World& world, const std::string& args, bool) {
            const auto [key, value] = Split(args);
            const std::string error = SetCareerSetting(world, key, value);
            return error.empty() ? ScriptResult::Done() : ScriptResult::Malformed(error);
        },
        [](const std::string& args) {
            const auto [key, value] = Split(args);
            // An empty key is caught here so that the message shows the expected form.
            if (key.empty()) return std::string("career needs KEY VALUE");
            return CheckCareerSetting(key, value);
        });
    runner.RegisterCommand(
        "web",
        [](World& world, const std::string& args, bool) {
            const std::string error = SetSimulatedWeb(world, args);
            return error.empty() ? ScriptResult::Done() : ScriptResult::Malformed(error);
        },
        [](const std::string& args) { return WebArgsError(args); });
}

std::string SetSimulatedWeb(World& world, const std::string& args) {
    // Checking first means a bad line leaves the current simulation untouched, and it narrows the
    // last branch below to "down".
    if (std::string error = WebArgsError(args); !error.empty()) return error;
    const auto [how, text] = Split(args);
    WebClient& web = GetWeb(world);
    if (how == "ok" && !text.empty()) {
        // The text is copied into the closure because the reply is built long after `args` is
        // gone. The string passed to the reply is ignored, so each request gets the same answer
        // until another `web` line replaces it.
        web.simulate = [body = text](const std::string&) {
            WebResult r;
            r.status = WebStatus::Success;
            r.httpCode = 200;
            r.body = body;
            return r;
        };
    } else if (how == "empty") {
        // Still a success with code 200, but the body stays empty, which differs from the failed
        // connection below.
        web.simulate = [](const std::string&) {
            WebResult r;
            r.status = WebStatus::Success;
            r.httpCode = 200;
            return r;
        };
    } else {
        web.simulate = [](const std::string&) {
            WebResult r;
            r.status = WebStatus::ConnectionError;
            r.error = "refused";
            return r;
        };
    }
    return {};
}

// Replaces "mission" with a version that plays drift runs and falls back to the earlier one. The
// earlier command and validator are taken out before the entry is overwritten; without an earlier
// mode both stay empty, so the command is tested before it is called.
AutopilotModes WithDriftRuns(AutopilotModes modes) {
    auto it = modes.find("mission");
    ScriptCommand missions = it == modes.end() ? ScriptCommand{} : it->second.run;
    ScriptValidator validate = it == modes.end() ? ScriptValidator{} : it->second.validate;
    // A shared pointer, because the command object may be copied and all copies must see the same
    // run.
    auto state = std::make_shared<std::string>();  // the scene of the run being played
    modes["mission"] = AutopilotMode{
        [missions, state](World& world, const std::string& args, bool first) {
            DriftRunner* runner = world.FindComponent<DriftRunner>();
            // A DriftRunner in the scene, not the scene's name, decides whether this layer takes
            // the run.
            if (first && !runner) {
                if (missions) return missions(world, args, first);
                return ScriptResult::Failed("autopilot mission: no mission here");
            }
            if (first) {
                *state = world.Scenes().ActiveName();
                runner->autopilot = std::make_unique<DriftPilot>(DriftStyle::Perfect);
                world.GetLog().Write("Autopilot: drift run in " + *state + " started");
                return ScriptResult::Again();
            }
            // An empty scene name means this layer did not take the first call, so the later ones
            // belong to the earlier mode as well.
            if (state->empty()) return missions ? missions(world, args, first) : ScriptResult::Done();
            if (runner && world.Scenes().ActiveName() == *state) {
                // While the scene and its runner remain, only a failed run whose prompt is already
                // up ends the wait. Otherwise the end is seen by the scene changing.
                if (!runner->Run()->failed || !runner->Run()->promptShown) return ScriptResult::Again();
            }
            const DriftRun* run = runner ? runner->Run() : nullptr;
            const bool won = world.Prefs().GetString(keys::WinStatus) == "Win";
            // Failure is tested before the stored result, so a "Win" left in the preferences
            // cannot make a failed run read as won.
            const char* how = run && run->failed ? "failed" : won ? "won" : "lost";
            world.GetLog().Write(std::string("Autopilot: drift run ") + how + "; autopilot off");
            // Hands later calls back to the earlier mode.
            state->clear();
            return ScriptResult::Done();
        },
        validate};
    return modes;
}

namespace {

// The needle parked in the middle of the Perfect launch band, and a tap in the Perfect shift band.
constexpr float kLaunchAim = 0.555f;
// Both bounds are exclusive: a fill of 0.72 taps shift, 0.73 does not.
constexpr float kShiftFrom = 0.712f;
constexpr float kShiftTo = 0.73f;

// What the driver remembers between frames. `throttle` and `shifting` mirror the inputs it is
// holding, so that Hold and Release are sent only on a change.
struct DragDrive {
    std::string scene;  // the strip being raced; empty when no race is played
    bool throttle = false;
    bool shifting = false;
};

// One frame of the driver: hold the gas before the launch, then tap shift in the band.
void DriveDrag(World& world, DragDrive& d, const MeterScript& m) {
    Input& input = GetInput(world);
    // A shift is a tap: held in one frame and let go at the start of the next. Without this
    // release the button would stay down and the next gear would get no fresh press.
    if (d.shifting) {
        input.Release(InputAction::ShiftGear);
        d.shifting = false;
    }
    if (!m.launched) {
        // Gas on below the aim and off at or above it, which keeps the needle hovering there: at
        // 0.50 it holds, at 0.56 it lets go.
        const bool want = m.Fill() < kLaunchAim;
        if (want != d.throttle) {
            if (want)
                input.Hold(InputAction::Throttle);
            else
                input.Release(InputAction::Throttle);
            d.throttle = want;
        }
        // No shifting before the launch, even if the needle passes through the shift band.
        return;
    }
    // The gas may still be held from the frame before the launch; it is let go once and not used
    // again in this race.
    if (d.throttle) {
        input.Release(InputAction::Throttle);
        d.throttle = false;
    }
    // The changingGear test stops a second tap while the last shift is still under way and the
    // needle is still in the band.
    if (!m.changingGear && m.Fill() > kShiftFrom && m.Fill() < kShiftTo) {
        input.Hold(InputAction::ShiftGear);
        d.shifting = true;
    }
}

}  // namespace

// The same wrapping as WithDriftRuns, but this layer goes by scene name, since the meter may not
// exist yet when the race begins.
AutopilotModes WithDragRaces(AutopilotModes modes) {
    auto it = modes.find("mission");
    ScriptCommand missions = it == modes.end() ? ScriptCommand{} : it->second.run;
    ScriptValidator validate = it == modes.end() ? ScriptValidator{} : it->second.validate;
    auto drive = std::make_shared<DragDrive>();
    modes["mission"] = AutopilotMode{
        [missions, drive](World& world, const std::string& args, bool first) {
            const MeterScript* meter = world.FindComponent<MeterScript>();
            const std::string& scene = world.Scenes().ActiveName();
            // On any scene but the two strips the first call goes to the earlier mode, which may
            // be the drift layer.
            if (first) {
                if (scene != "Runway" && scene != "Track1") {
                    if (missions) return missions(world, args, first);
                    return ScriptResult::Failed("autopilot mission: no mission here");
                }
                *drive = DragDrive{scene};
                world.GetLog().Write("Autopilot: drag race in " + scene + " started");
                // Drives this very frame if the meter is already there; otherwise the later calls
                // pick it up.
                if (meter) DriveDrag(world, *drive, *meter);
                return ScriptResult::Again();
            }
            if (drive->scene.empty()) return missions ? missions(world, args, first) : ScriptResult::Done();
            if (scene == drive->scene) {
                // The meter wakes when the strip's intro has played.
                if (meter) DriveDrag(world, *drive, *meter);
                return ScriptResult::Again();
            }
            // The scene can change in the middle of a press, so both inputs are let go here;
            // otherwise they would stay held in the scenes that follow.
            Input& input = GetInput(world);
            input.Release(InputAction::Throttle);
            input.Release(InputAction::ShiftGear);
            // Read after the strip has been left. Any stored value other than "Win" counts as
            // lost.
            const bool won = world.Prefs().GetString(keys::WinStatus) == "Win";
            world.GetLog().Write(std::string("Autopilot: drag race ") + (won ? "won" : "lost") + "; autopilot off");
            drive->scene.clear();
            return ScriptResult::Done();
        },
        validate};
    return modes;
}

}  // namespace sl

namespace sl {

namespace {

// A career event chosen on the hub: which, and how far the run has come.
struct HubEvent {
    // A drag or drift event goes Launching, Playing, Results, Leaving and back to Idle; the police
    // race puts ToPolice before Launching. Results can return to Playing when the event is run
    // again.
    enum class Phase { Idle, ToPolice, Launching, Playing, Results, Leaving } phase = Phase::Idle;
    std::string what;   // "drag 2", "drift 1", "police"
    int line = -1;      // 0 drag, 1 drift; -1 the police race
    int card = 0;       // from 0
    double since = 0;   // unscaled time the phase began
    bool won = false;
};

// Seconds of unscaled time a phase may take: the loads, the event with its intro, the results.
constexpr double kPhaseLimit = 180.0;

std::optional<HubEvent> ParseHubEvent(const std::string& args, std::string& error) {
    std::istringstream in(args);
    std::string word, extra;
    int card = 0;
    in >> word;
    HubEvent e;
    if (word == "police") {
        if (in >> extra) error = "autopilot mission police takes nothing after it";
        e.what = "police race";
        return error.empty() ? std::optional(e) : std::nullopt;
    }
    // Cards count from 1, so "drag 0" fails, as do a missing number and anything after it: "drag
    // 2x" reads the 2 and then trips over the "x".
    if ((word == "drag" || word == "drift") && (in >> card) && card >= 1 && !(in >> extra)) {
        e.line = word == "drift" ? 1 : 0;
        e.card = card - 1;
        e.what = word + " event " + std::to_string(card);
        return e;
    }
    error = "autopilot mission takes nothing, drag N, drift N or police, not \"" + args + "\"";
    return std::nullopt;
}

bool IsEventScene(const std::string& scene) {
    return scene == "Runway" || scene == "Track1" || scene == "DriftRunway" || scene == "DriftLondon";
}

// Clicks only when exactly one control matches and it can be used. False usually means "not yet",
// and the callers simply try again on the next call.
bool ClickIfThere(World& world, const char* key) {
    const auto found = UIQuery::FindClickables(world, key);
    if (found.size() != 1 || !found.front()->IsInteractable()) return false;
    return UIQuery::Click(*found.front());
}

}  // namespace

// Outermost layer: with arguments it runs a whole career event, without them it passes the call
// inward. It must wrap the drag and drift layers, because it uses `inner` to drive the race once
// the event's scene is open.
AutopilotModes WithCareerHub(AutopilotModes modes) {
    auto it = modes.find("mission");
    ScriptCommand inner = it == modes.end() ? ScriptCommand{} : it->second.run;
    ScriptValidator validate = it == modes.end() ? ScriptValidator{} : it->second.validate;
    auto run = std::make_shared<HubEvent>();
    modes["mission"] = AutopilotMode{
        [inner, run](World& world, const std::string& args, bool first) -> ScriptResult {
            Log& log = world.GetLog();
            const std::string scene = world.Scenes().ActiveName();
            const double now = world.GetTime().unscaledTime;
            // Phase and start time change together, so each phase gets its own full time limit.
            const auto next = [&](HubEvent::Phase p) {
                run->phase = p;
                run->since = now;
            };
            if (first) {
                if (args.empty()) {
                    // Drops any career event left unfinished, so that the later calls of this
                    // plain mission go to the inner mode too.
                    run->phase = HubEvent::Phase::Idle;
                    return inner ? inner(world, args, first) : ScriptResult::Failed("autopilot mission: no mission here");
                }
                std::string error;
                std::optional<HubEvent> chosen = ParseHubEvent(args, error);
                if (!chosen) return ScriptResult::Malformed(error);
                *run = *chosen;
                run->since = now;
                // Already on the police screen: no return here, so the ToPolice case below handles
                // it in this same call.
                if (run->line < 0 && scene == CopSmashManager::kScene) {
                    next(HubEvent::Phase::ToPolice);
                } else if (scene != CareerHub::kScene) {
                    run->phase = HubEvent::Phase::Idle;
                    return ScriptResult::Failed("autopilot mission " + args + ": the career hub is not open (" + scene + ")");
                } else if (run->line < 0) {
                    CareerHub* hub = world.FindComponent<CareerHub>();
                    if (hub) hub->GoPoliceRaces();
                    next(HubEvent::Phase::ToPolice);
                    return ScriptResult::Again();
                } else {
                    CareerHub* hub = world.FindComponent<CareerHub>();
                    const auto& events = hub ? hub->Lines.Line(run->line == 1) : std::vector<CareerEvent>{};
                    if (!hub || run->card >= static_cast<int>(events.size()))
                        return ScriptResult::Failed("autopilot mission " + args + ": the line has no such card");
                    // PlayCard and CardLocked take only a line, so the wanted card has to be put
                    // on show before either is called.
                    hub->Views[static_cast<size_t>(run->line)].Shown = run->card;
                    hub->ShowCard(run->line);
                    if (hub->CardLocked(run->line)) {
                        run->phase = HubEvent::Phase::Idle;
                        return ScriptResult::Failed("autopilot mission " + args + ": the card is locked");
                    }
                    hub->PlayCard(run->line);
                    // Not favoured: the offer's race button starts it as it is.
                    if (hub->WinPoup && hub->WinPoup->IsLive()) hub->WaitAndLoad();
                    log.Write("Autopilot: career " + run->what + " launched");
                    next(HubEvent::Phase::Launching);
                    return ScriptResult::Again();
                }
            }
            // Idle on a later call means that a plain mission is being played, or none.
            if (run->phase == HubEvent::Phase::Idle) return inner ? inner(world, args, first) : ScriptResult::Done();
            // Unscaled time keeps running when the game is paused or slowed, so a stuck screen
            // still ends. The check comes before the switch and so covers the inner driver as
            // well.
            if (now - run->since > kPhaseLimit) {
                run->phase = HubEvent::Phase::Idle;
                return ScriptResult::Failed("autopilot mission: the career " + run->what + " took too long (" + scene + ")");
            }
            switch (run->phase) {
                case HubEvent::Phase::ToPolice: {
                    if (scene != CopSmashManager::kScene) return ScriptResult::Again();
                    CopSmashManager* screen = world.FindComponent<CopSmashManager>();
                    // The screen's component may not be found yet although its scene is active;
                    // wait for it.
                    if (!screen) return ScriptResult::Again();
                    // Busted is named first when both hold. Neither is something the script pays
                    // or waits for, so the command ends as Done, not as a failure.
                    const char* why = screen->isBusted ? "busted" : screen->isWaiting ? "the wait is on" : nullptr;
                    if (why) {
                        log.Write(std::string("Autopilot: career police race is a dead end: ") + why + "; autopilot off");
                        run->phase = HubEvent::Phase::Idle;
                        return ScriptResult::Done();
                    }
                    screen->PlayOpenRace();
                    log.Write("Autopilot: career police race " + std::to_string(screen->CopSmashIndex + 1) + " launched");
                    next(HubEvent::Phase::Launching);
                    return ScriptResult::Again();
                }
                case HubEvent::Phase::Launching:
                    // "Loading" and other scenes on the way are waited out here.
                    if (!IsEventScene(scene)) return ScriptResult::Again();
                    next(HubEvent::Phase::Playing);
                    // The inner mode starts afresh with no arguments: it picks its driver by the
                    // open scene and never sees "drag 2".
                    return inner ? inner(world, {}, true) : ScriptResult::Failed("autopilot mission: no driver");
                case HubEvent::Phase::Playing: {
                    const ScriptResult r = inner(world, {}, false);
                    // Again and failures pass straight through; only Done moves on to the results.
                    if (r.kind != ScriptResult::Kind::Done) return r;
                    next(HubEvent::Phase::Results);
                    return ScriptResult::Again();
                }
                case HubEvent::Phase::Results:
                    // An event that hands over to itself (a false start, a failed drift) is
                    // played again.
                    if (IsEventScene(scene)) {
                        next(HubEvent::Phase::Playing);
                        return inner(world, {}, true);
                    }
                    if (scene != "Stats") return ScriptResult::Again();
                    // The ad over the results must go first. Its close button is tried by itself,
                    // and while an ad is still showing nothing below is touched.
                    if (ClickIfThere(world, "AdCloseButton")) return ScriptResult::Again();
                    if (GetAds(world).Showing()) return ScriptResult::Again();
                    // Kept now because the closing log line is written only after the results have
                    // been left.
                    run->won = world.Prefs().GetString(keys::WinStatus) == "Win";
                    // If Continue is missing or not yet usable, the phase stays and the next call
                    // tries again.
                    if (!ClickIfThere(world, "Continue")) return ScriptResult::Again();
                    next(HubEvent::Phase::Leaving);
                    return ScriptResult::Again();
                case HubEvent::Phase::Leaving:
                    if (scene == "Stats" || scene == "Loading") return ScriptResult::Again();
                    // The results lead on through the career garage: its Continue goes back to the hub.
                    if (scene == "Garage") {
                        // The click's result is not needed: while the garage stays open, the next
                        // call clicks again.
                        ClickIfThere(world, "ToHub");
                        return ScriptResult::Again();
                    }
                    log.Write("Autopilot: career " + run->what + (run->won ? " won" : " lost") + "; continued; autopilot off");
                    run->phase = HubEvent::Phase::Idle;
                    return ScriptResult::Done();
                // Idle has already returned above the switch; the case only completes the list of
                // phases.
                case HubEvent::Phase::Idle:
                    break;
            }
            return ScriptResult::Done();
        },
        [validate](const std::string& rest) {
            // Without arguments the inner validator decides. Anything else must parse as a career
            // event, and the parsed event itself is dropped since only the error matters here.
            if (rest.empty()) return validate ? validate(rest) : std::string();
            std::string error;
            ParseHubEvent(rest, error);
            return error;
        }};
    return modes;
}

}  // namespace sl
