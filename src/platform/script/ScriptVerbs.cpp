// The built-in verbs of the script language. Each verb has one parser, used both by the
// up-front check (its error is the malformed message) and by the run, so a line that passed
// the check always parses the same way when it runs.
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptTargets.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIQuery.h"

namespace sl {

namespace {

constexpr float kFloatPrefTolerance = 1e-4f;

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Takes a required word; sets error naming what was missing.
bool TakeWord(std::string_view& rest, const char* what, std::string& out, std::string& error) {
    // error must come in empty: a message already in it would replace the "missing" one below.
    // When NextWord sets its own, such as for an unterminated quote, that more exact message is
    // kept.
    auto w = NextWord(rest, &error);
    if (!w) {
        if (error.empty()) error = std::string("missing ") + what;
        return false;
    }
    out = std::move(*w);
    return true;
}

// Called once a parser has taken its words. For "click Start Game" the name is Start, "Game" is
// left over and the line is malformed, which is why the message suggests quotes.
std::string NothingMore(std::string_view rest) {
    rest = TrimBlanks(rest);
    if (rest.empty()) return {};
    return "unexpected " + Quoted(rest) + " (quote names that contain spaces)";
}

// ---- Parsers ------------------------------------------------------------------------------

std::string ParseSeconds(std::string_view args, const char* verb, float& seconds) {
    std::string word, error;
    if (!TakeWord(args, "seconds", word, error)) return error;
    const auto v = ParseFloat(word);
    // Zero passes, so "wait 0" and "timescale 0" are valid lines. Infinity and NaN have already
    // been refused by ParseFloat.
    if (!v || *v < 0)
        return std::string(verb) + " needs a number of seconds >= 0, not " + Quoted(word);
    // Stored before the check for trailing text, so the output may have changed even when an error
    // is returned; callers go by the returned string.
    seconds = *v;
    return NothingMore(args);
}

std::string ParseFrames(std::string_view args, int64_t& frames) {
    std::string word, error;
    if (!TakeWord(args, "frame count", word, error)) return error;
    const auto v = ParseInt64(word);
    // Only whole numbers pass: "2.5" leaves ".5" unread in the number parser and is refused.
    if (!v || *v < 0) return "frames needs a whole number >= 0, not " + Quoted(word);
    frames = *v;
    return NothingMore(args);
}

// The defaults are what the run uses when a word is left out, so each parse must start from a
// fresh UntilArgs.
struct UntilArgs {
    std::string name;
    bool shown = true;
    float timeout = ScriptRunner::kDefaultUntilTimeout;
};

std::string ParseUntil(std::string_view args, UntilArgs& u) {
    std::string state, error;
    if (!TakeWord(args, "NAME", u.name, error)) return error;
    if (!TakeWord(args, "shown or hidden", state, error)) return error;
    if (state != "shown" && state != "hidden")
        return "until needs 'shown' or 'hidden', not " + Quoted(state);
    u.shown = state == "shown";
    // No word and no error means the time-out was left out and the default stands; no word with an
    // error means a broken quote, which must not pass as an omission.
    if (auto t = NextWord(args, &error)) {
        const auto v = ParseFloat(*t);
        // Zero is refused here, unlike for wait.
        if (!v || *v <= 0) return "until needs a time-out in seconds > 0, not " + Quoted(*t);
        u.timeout = *v;
    } else if (!error.empty()) {
        return error;
    }
    return NothingMore(args);
}

// The word named by what appears only in the "missing" message, so dump and load can ask for FILE
// or SCENE.
std::string ParseName(std::string_view args, std::string& name, const char* what = "NAME") {
    std::string error;
    if (!TakeWord(args, what, name, error)) return error;
    return NothingMore(args);
}

// Drops the parsed name and keeps the error, which gives ParseName the shape of a validator.
std::string CheckName(const std::string& args) {
    std::string name;
    return ParseName(args, name);
}

// NAME then the rest of the line as text (which may be empty).
std::string ParseNameAndText(std::string_view args, std::string& name, std::string& text) {
    std::string error;
    if (!TakeWord(args, "NAME", name, error)) return error;
    // The text is taken as it stands, not as a word: inner blanks stay, and quotes around it
    // become part of it, so type Name "Bob" enters the quotes too.
    text = std::string(TrimBlanks(args));
    return {};
}

struct HoldArgs {
    InputAction action = InputAction::Throttle;
    float value = 1.0f;
};

// Takes args by reference, unlike the parsers of whole lines, so that the caller goes on after the
// action: ParseHold with a value, ParseRelease with the check for leftovers.
std::string ParseAction(std::string_view& args, InputAction& action) {
    std::string word, error;
    if (!TakeWord(args, "ACTION", word, error)) return error;
    const auto a = ActionFromName(word);
    if (!a) {
        std::string known;
        // Lists the known actions by walking the enum from 0, which needs its values to run
        // without gaps up to kInputActionCount.
        for (int i = 0; i < kInputActionCount; ++i)
            known += (i ? ", " : "") + std::string(ActionName(static_cast<InputAction>(i)));
        return "no input action is called " + Quoted(word) + " (actions: " + known + ")";
    }
    action = *a;
    return {};
}

std::string ParseHold(std::string_view args, HoldArgs& h) {
    std::string error = ParseAction(args, h.action);
    if (!error.empty()) return error;
    if (auto v = NextWord(args, &error)) {
        const auto f = ParseFloat(*v);
        // Zero is refused as a held value; "release" is the verb for letting go.
        if (!f || *f <= 0.0f || *f > 1.0f)
            return "hold needs a value above 0 and at most 1, not " + Quoted(*v);
        h.value = *f;
    } else if (!error.empty()) {
        return error;
    }
    return NothingMore(args);
}

std::string ParseRelease(std::string_view args, InputAction& action) {
    std::string error = ParseAction(args, action);
    return error.empty() ? NothingMore(args) : error;
}

// The type held in value carries the type word of the line to the run, where it picks the setter.
struct SetPrefArgs {
    std::string key;
    PrefValue value;
};

std::string ParseSetPref(std::string_view args, SetPrefArgs& s) {
    std::string what, type, error;
    if (!TakeWord(args, "'pref'", what, error)) return error;
    if (what != "pref") return "set knows only 'set pref', not " + Quoted(what);
    if (!TakeWord(args, "KEY", s.key, error)) return error;
    if (!TakeWord(args, "int, float or string", type, error)) return error;
    const std::string_view value = TrimBlanks(args);
    if (type == "string") {
        // A string takes the rest of the line unquoted and may be empty, so this returns before
        // the check for a missing value. The numbers need no check for leftovers, since the
        // parsers refuse text with anything after the number.
        s.value = std::string(value);
        return {};
    }
    if (value.empty()) return "missing VALUE";
    if (type == "int") {
        const auto v = ParseInt(value);
        if (!v) return "not a 32-bit int: " + Quoted(value);
        s.value = *v;
    } else if (type == "float") {
        const auto v = ParseFloat(value);
        if (!v) return "not a float: " + Quoted(value);
        s.value = *v;
    } else {
        return "set pref needs int, float or string, not " + Quoted(type);
    }
    return {};
}

// The expected pref value stays text because the line gives no type; it is read according to the
// stored type when the line runs.
struct ExpectArgs {
    enum class Kind { Shown, Hidden, Text, Pref, NoPref, Log } kind = Kind::Shown;
    std::string name;  // object name or pref key
    std::string text;  // expected text, pref value or log fragment
};

std::string ParseExpect(std::string_view args, ExpectArgs& e) {
    using K = ExpectArgs::Kind;
    std::string what, error;
    if (!TakeWord(args, "shown, hidden, text, pref, nopref or log", what, error)) return error;
    if (what == "shown" || what == "hidden") {
        e.kind = what == "shown" ? K::Shown : K::Hidden;
        return ParseName(args, e.name);
    }
    if (what == "text") {
        e.kind = K::Text;
        return ParseNameAndText(args, e.name, e.text);
    }
    if (what == "pref") {
        e.kind = K::Pref;
        if (!TakeWord(args, "KEY", e.name, error)) return error;
        e.text = std::string(TrimBlanks(args));
        // An empty value is malformed here, whereas "expect text NAME" with nothing after it is
        // valid and demands that the object show an empty text.
        return e.text.empty() ? "missing VALUE" : "";
    }
    if (what == "nopref") {
        e.kind = K::NoPref;
        if (!TakeWord(args, "KEY", e.name, error)) return error;
        return NothingMore(args);
    }
    if (what == "log") {
        e.kind = K::Log;
        e.text = std::string(TrimBlanks(args));
        return e.text.empty() ? "missing TEXT" : "";
    }
    return "expect shown, hidden, text, pref, nopref or log, not " + Quoted(what);
}

// Runs a verb's parser as the check does; the run re-parses (it cannot fail then).
template <class Args, class Parse>
std::function<std::string(const std::string&)> Validator(Parse parse) {
    // Parses into a throwaway Args and keeps the error. Args{} gives plain types such as float a
    // defined zero start and structs their defaults.
    return [parse](const std::string& a) {
        Args args{};
        return parse(a, args);
    };
}

// ---- Checks used by several verbs ---------------------------------------------------------

// Empty when NAME is shown (exactly one live match); else what was found.
std::string ShownProblem(const World& world, const std::string& name) {
    // Two live matches are a problem as well, so "shown" holds for an unambiguous name only, and
    // the text returned then lists the matches.
    std::string error;
    return ScriptTargets::FindOne(world, name, error) ? std::string() : error;
}

// Empty when nothing live matches NAME; else the matches.
std::string HiddenProblem(const World& world, const std::string& name) {
    // Every match must be gone for a name to count as hidden. Find falls back to operation names,
    // so a live button bound to an operation of that name also counts as shown.
    const auto found = ScriptTargets::Find(world, name);
    return found.empty() ? std::string() : ScriptTargets::Paths(found) + " is shown";
}

std::string Describe(const PrefValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) {
        char buf[48];
        // Nine significant digits tell any two floats apart, so a mismatch never prints as two
        // equal numbers; 0.1f shows as 0.100000001.
        std::snprintf(buf, sizeof buf, "float %.9g", static_cast<double>(*f));
        return buf;
    }
    return "string " + Quoted(std::get<std::string>(v));
}

// The stored type decides how want is read. An int pref of 3 matches "3" or "+3" but not "3.0",
// which ParseInt refuses; a string pref must equal want exactly.
std::string PrefProblem(const Preferences& prefs, const std::string& key, const std::string& want) {
    const auto it = prefs.All().find(key);
    if (it == prefs.All().end()) return key + " is not set (expected " + Quoted(want) + ")";
    const PrefValue& have = it->second;
    bool same = false;
    if (const auto* i = std::get_if<int32_t>(&have)) {
        // Text that is no number of the stored type leaves same false, so it is reported as a
        // mismatch and not as a parse error.
        const auto w = ParseInt(want);
        same = w && *w == *i;
    } else if (const auto* f = std::get_if<float>(&have)) {
        const auto w = ParseFloat(want);
        same = w && std::fabs(*w - *f) <= kFloatPrefTolerance;
    } else {
        same = std::get<std::string>(have) == want;
    }
    return same ? std::string() : key + " is " + Describe(have) + ", expected " + Quoted(want);
}

}  // namespace

// Registers each verb as a run function plus a validator over the same parser. State a command
// needs across frames lives in its mutable closure, and one closure serves all lines of its verb,
// so a waiting verb must set that state anew on firstCall or a second line would inherit the end
// of the first.
void ScriptRunner::RegisterBuiltins() {
    using R = ScriptResult;

    // wait SECONDS: unscaled, so a paused game (time scale 0) still lets a wait end.
    RegisterCommand(
        "wait",
        [end = 0.0](World& w, const std::string& a, bool first) mutable {
            // The end time is fixed on the first call; later calls only compare against it, so
            // args are not parsed again.
            if (first) {
                float s = 0;
                ParseSeconds(a, "wait", s);
                end = w.GetTime().unscaledTime + s;
            }
            // The small slack keeps rounding in the summed time from costing one frame more. With
            // a clock that gains 1/64 s a frame, "wait 0.5" ends after 32 frames; "wait 0" ends on
            // its first call.
            return w.GetTime().unscaledTime + 1e-9 >= end ? R::Done() : R::Again();
        },
        Validator<float>([](std::string_view a, float& s) { return ParseSeconds(a, "wait", s); }));

    RegisterCommand(
        "frames",
        [left = int64_t{0}](World&, const std::string& a, bool first) mutable {
            // The first call comes before a frame has been stepped, so it counts nothing. "frames
            // 3" sees 3, 2, 1 and 0 over four calls, with three frames between them; "frames 0" is
            // done at once.
            if (first)
                ParseFrames(a, left);
            else
                --left;
            return left <= 0 ? R::Done() : R::Again();
        },
        Validator<int64_t>(ParseFrames));

    // until NAME shown|hidden [TIMEOUT]: the time-out counts game time, and real time while the
    // game is frozen, so a paused game fails the line instead of hanging the run.
    RegisterCommand(
        "until",
        [elapsed = 0.0](World& w, const std::string& a, bool first) mutable {
            // Parsed again on every call, since only the elapsed time is kept between frames.
            UntilArgs u;
            ParseUntil(a, u);
            if (first)
                elapsed = 0;
            else
                elapsed += w.GetTime().timeScale > 0 ? w.GetTime().deltaTime
                                                     : w.GetTime().unscaledDeltaTime;
            const std::string problem =
                u.shown ? ShownProblem(w, u.name) : HiddenProblem(w, u.name);
            // Tested before the time-out, so a condition that comes true on the very frame the
            // time runs out still passes.
            if (problem.empty()) return R::Done();
            // The slack works against waiting here: rounding just below the limit counts as having
            // reached it. Even a tiny time-out gets its first check before this line.
            if (elapsed + 1e-9 < u.timeout) return R::Again();
            char secs[32];
            std::snprintf(secs, sizeof secs, "%g", static_cast<double>(u.timeout));
            return R::Failed(u.name + " not " + (u.shown ? "shown" : "hidden") + " after " + secs +
                             " s: " + problem);
        },
        Validator<UntilArgs>(ParseUntil));

    RegisterCommand(
        "click",
        [](World& w, const std::string& a, bool) {
            std::string name, error;
            ParseName(a, name);
            // A name that is hidden, unknown or ambiguous gives null with the reason in error, so
            // a click never picks one of several matches.
            GameObject* obj = ScriptTargets::FindOne(w, name, error);
            if (!obj) return R::Failed("cannot click " + name + ": " + error);
            if (!ScriptTargets::Click(*obj, error))
                return R::Failed("cannot click " + name + ": " + error);
            return R::Done();
        },
        CheckName);

    // poke: clicks one live control that responds, picked at random (soak runs); nothing when
    // there is none. Its own generator, so the game's random numbers stay as they were.
    RegisterCommand(
        "poke",
        [rng = std::mt19937(20260101)](World& w, const std::string&, bool) mutable {
            // Narrowed to controls that respond, so that a pick is not wasted on a disabled one.
            std::vector<Selectable*> live;
            for (Selectable* s : UIQuery::LiveClickables(w))
                if (s->IsInteractable()) live.push_back(s);
            // Besides making an empty screen a pass, this guards the range below: size() - 1 would
            // wrap round on an empty list.
            if (live.empty()) return R::Done();
            // The generator lives in the closure and is not reseeded per line, so successive pokes
            // go on through one fixed sequence and a rerun with the same live controls picks the
            // same ones.
            Selectable* pick = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)];
            // Copied before the click, which may destroy the control and its object.
            const std::string path = pick->GetGameObject().Path();
            UIQuery::Click(*pick);
            // Done with a message, so the result can name what was clicked; R::Done() carries
            // none.
            return ScriptResult{ScriptResult::Kind::Done, "poked " + path};
        },
        [](const std::string& a) { return a.empty() ? std::string() : "poke takes no argument"; });

    RegisterCommand(
        "type",
        [](World& w, const std::string& a, bool) {
            std::string name, text, error;
            ParseNameAndText(a, name, text);
            GameObject* obj = ScriptTargets::FindOne(w, name, error);
            // The order matters: Type runs only with an object in hand, and error holds the reason
            // of whichever step failed.
            if (!obj || !ScriptTargets::Type(*obj, text, error))
                return R::Failed("cannot type into " + name + ": " + error);
            return R::Done();
        },
        [](const std::string& a) {
            // The name alone can be malformed; any text is accepted, and an empty one is passed to
            // the field as empty.
            std::string name, text;
            return ParseNameAndText(a, name, text);
        });

    // hold / release: as the front end holds a key; the game sees it from the next frame's sample.
    RegisterCommand(
        "hold",
        [](World& w, const std::string& a, bool) {
            // Without a value on the line the default of 1 applies, the largest that ParseHold
            // accepts.
            HoldArgs h;
            ParseHold(a, h);
            GetInput(w).Hold(h.action, h.value);
            return R::Done();
        },
        Validator<HoldArgs>(ParseHold));

    RegisterCommand(
        "release",
        [](World& w, const std::string& a, bool) {
            InputAction action{};
            ParseRelease(a, action);
            GetInput(w).Release(action);
            return R::Done();
        },
        Validator<InputAction>(ParseRelease));

    RegisterCommand(
        "set",
        [](World& w, const std::string& a, bool) {
            SetPrefArgs s;
            ParseSetPref(a, s);
            // The type word on the line, not the look of the value, chooses the setter: "set pref
            // k float 3" stores a float and "set pref k string 3" a string. PrefProblem later
            // compares by that stored type.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int32_t>)
                        w.Prefs().SetInt(s.key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        w.Prefs().SetFloat(s.key, v);
                    else
                        w.Prefs().SetString(s.key, v);
                },
                s.value);
            return R::Done();
        },
        Validator<SetPrefArgs>(ParseSetPref));

    RegisterCommand(
        "expect",
        [](World& w, const std::string& a, bool) {
            using K = ExpectArgs::Kind;
            ExpectArgs e;
            ParseExpect(a, e);
            // Stays empty while the expectation holds. The verb never returns Again, so it judges
            // the state as it is now; a script that must wait for a state puts an "until" line
            // before it.
            std::string problem;
            switch (e.kind) {
                case K::Shown:
                    problem = ShownProblem(w, e.name);
                    if (!problem.empty()) problem = e.name + " is not shown: " + problem;
                    break;
                case K::Hidden:
                    // Needs no prefix, as HiddenProblem already returns a full sentence with the
                    // paths found.
                    problem = HiddenProblem(w, e.name);
                    break;
                case K::Text: {
                    // Serves two steps: FindOne explains a missing object in it, and TextOf
                    // explains an object with no text or several. The comparison after them is
                    // exact, including case and inner blanks.
                    std::string error;
                    GameObject* obj = ScriptTargets::FindOne(w, e.name, error);
                    if (!obj) {
                        problem = "no text " + e.name + ": " + error;
                        break;
                    }
                    const auto text = ScriptTargets::TextOf(*obj, &error);
                    if (!text)
                        problem = error;
                    else if (*text != e.text)
                        problem = obj->Path() + " shows " + Quoted(*text) + ", expected " +
                                  Quoted(e.text);
                    break;
                }
                case K::Pref:
                    problem = PrefProblem(w.Prefs(), e.name, e.text);
                    break;
                case K::NoPref:
                    // The lookup is made for the message alone, to show the type and value that
                    // were found.
                    if (w.Prefs().HasKey(e.name)) {
                        const auto it = w.Prefs().All().find(e.name);
                        problem = e.name + " is set: " + Describe(it->second);
                    }
                    break;
                case K::Log: {
                    // The line count and last line go into the failure to show how far the run
                    // got; the empty check keeps back() off an empty list.
                    const auto& lines = w.GetLog().Lines();
                    if (!w.GetLog().Contains(e.text))
                        problem = "no log line contains " + Quoted(e.text) + " (" +
                                  std::to_string(lines.size()) + " lines; last: " +
                                  (lines.empty() ? std::string("none") : Quoted(lines.back())) +
                                  ")";
                    break;
                }
            }
            return problem.empty() ? R::Done() : R::Failed(problem);
        },
        Validator<ExpectArgs>(ParseExpect));

    // Captures this because the dump covers runner state as well as the world. The closure sits in
    // the runner's own command table and the runner cannot be copied, so the pointer stays good as
    // long as the table does.
    RegisterCommand(
        "dump",
        [this](World&, const std::string& a, bool) {
            std::string file;
            ParseName(a, file);
            if (!WriteDump(file)) return R::Failed("cannot write " + file);
            return ScriptResult{ScriptResult::Kind::Done, "dumped to " + file};
        },
        [](const std::string& a) {
            std::string file;
            return ParseName(a, file, "FILE");
        });

    RegisterCommand(
        "load",
        [](World& w, const std::string& a, bool) {
            std::string scene;
            ParseName(a, scene);
            // The name was checked against the world's scenes when the script was loaded, so it is
            // not checked again here.
            w.Scenes().Load(scene);
            return R::Done();
        },
        [this](const std::string& a) {
            std::string scene;
            std::string error = ParseName(a, scene, "SCENE");
            if (!error.empty()) return error;
            // A validator receives no World, hence the captured runner and its world_. Scenes must
            // therefore be known to the world before ScriptRunner::Load, or the line is malformed.
            if (!world_.Scenes().Has(scene)) return "no scene is called " + Quoted(scene);
            return std::string();
        });

    RegisterCommand(
        "timescale",
        [](World& w, const std::string& a, bool) {
            float s = 1;
            // Borrows the seconds parser for its number >= 0. A scale of 0 freezes game time;
            // "wait" still ends, and "until" switches to unscaled time.
            ParseSeconds(a, "timescale", s);
            w.SetTimeScale(s);
            return R::Done();
        },
        [](const std::string& a) {
            float s = 1;
            std::string error = ParseSeconds(a, "timescale", s);
            // Any parser error, trailing text included, is replaced by this wording, since the
            // parser's own may speak of seconds.
            return error.empty() ? error : "timescale needs a number >= 0";
        });
}

}  // namespace sl
