/*
 * Adds two commands to the script runner for working the menus without a person: "drag" moves a
 * pointer across an object, and "slide" sets a slider's value. Each has a parser shared by the
 * command itself and by a second callback that only returns the parser's error, empty when the
 * arguments are well formed. A drag is spread over several calls and keeps its start and step
 * count between them, while a slide is finished in one.
 */
#include "menus/MenuScript.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptSyntax.h"
#include "platform/script/ScriptTargets.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace sl {

namespace {

constexpr int kDragSteps = 4;
// A pointer id of its own, so a scripted drag never meets the window's mouse.
constexpr int kScriptPointer = 90;

struct DragArgs {
    std::string name;
    Vec2 delta;
};

std::optional<DragArgs> ParseDrag(const std::string& args, std::string& error) {
    std::string_view rest = args;
    const auto name = NextWord(rest, &error);
    const auto dx = NextWord(rest, &error);
    const auto dy = NextWord(rest, &error);
    if (!name || !dx || !dy) {
        // The usage line is filled in only when NextWord gave no reason of its own, so its more
        // exact message is kept.
        if (error.empty()) error = "drag NAME DX DY";
        return std::nullopt;
    }
    const auto x = ParseFloat(*dx), y = ParseFloat(*dy);
    if (!x || !y) {
        error = "drag: DX and DY are numbers of pixels";
        return std::nullopt;
    }
    // Checked after the numbers: "Knob 10 abc" is told about DX and DY, "Knob 10 0 5" about too
    // many words.
    if (!TrimBlanks(rest).empty()) {
        error = "drag: too many words";
        return std::nullopt;
    }
    return DragArgs{*name, {*x, *y}};
}

struct SlideArgs {
    std::string name;
    float value;
};

std::optional<SlideArgs> ParseSlide(const std::string& args, std::string& error) {
    std::string_view rest = args;
    const auto name = NextWord(rest, &error);
    const auto v = NextWord(rest, &error);
    const auto value = v ? ParseFloat(*v) : std::nullopt;
    // A missing name, a bad number and a leftover word all end in the same usage line. "Volume
    // 0.5" passes, "Volume 0.5 x" does not.
    if (!name || !value || !TrimBlanks(rest).empty()) {
        if (error.empty()) error = "slide NAME VALUE";
        return std::nullopt;
    }
    return SlideArgs{*name, *value};
}

}  // namespace

void RegisterMenuScriptCommands(ScriptRunner& runner) {
    // The drag in progress: where it started and how many steps it has made.
    struct Drag {
        Vec2 from;
        int step = 0;
    };
    // Shared ownership keeps the state alive after this function returns, for as long as the
    // runner holds the command. There is one state for the command, so it can follow only one drag
    // at a time.
    auto state = std::make_shared<Drag>();
    runner.RegisterCommand(
        "drag",
        [state](World& world, const std::string& args, bool firstCall) -> ScriptResult {
            std::string error;
            // The arguments are parsed again on every call; only the start point and the step
            // count are carried over.
            const auto parsed = ParseDrag(args, error);
            if (!parsed) return ScriptResult::Malformed(error);
            EventSystem& events = GetEventSystem(world);
            if (firstCall) {
                // The target is looked up on the first call alone. The later moves start from the
                // stored point, so the drag goes on even if the object moves along with it.
                GameObject* target = ScriptTargets::FindOne(world, parsed->name, error);
                if (!target) return ScriptResult::Failed("drag " + parsed->name + ": " + error);
                const auto* rt = target->GetComponent<RectTransform>();
                const auto centre = rt ? rt->LocalToScreenPoint(rt->GetRect().Center()) : std::nullopt;
                if (!centre) return ScriptResult::Failed("drag " + parsed->name + ": not on a screen");
                state->from = *centre;
                state->step = 0;
                events.PointerDown(kScriptPointer, state->from);
                return ScriptResult::Again();
            }
            ++state->step;
            // From (400, 300) with a delta of (100, 0), the four steps reach x = 425, 450, 475 and
            // 500. The cast matters: in whole numbers 1 / 4 would be 0, and the pointer would stay
            // put until the last step.
            const Vec2 at = state->from + parsed->delta * (static_cast<float>(state->step) / kDragSteps);
            events.PointerMove(kScriptPointer, at);
            if (state->step < kDragSteps) return ScriptResult::Again();
            // Released at the last point moved to, so the fifth call ends the drag at exactly the
            // full delta.
            events.PointerUp(kScriptPointer, at);
            return ScriptResult::Done();
        },
        [](const std::string& args) {
            std::string error;
            ParseDrag(args, error);
            return error;
        });
    runner.RegisterCommand(
        "slide",
        [](World& world, const std::string& args, bool) -> ScriptResult {
            std::string error;
            const auto parsed = ParseSlide(args, error);
            if (!parsed) return ScriptResult::Malformed(error);
            GameObject* target = ScriptTargets::FindOne(world, parsed->name, error);
            if (!target) return ScriptResult::Failed("slide " + parsed->name + ": " + error);
            Slider* slider = target->GetComponent<Slider>();
            // A slider that does not respond fails the command, so a script cannot set a value
            // that a player could not.
            if (!slider || !slider->IsInteractable()) return ScriptResult::Failed("slide " + parsed->name + ": no slider that responds");
            slider->SetValue(parsed->value);
            return ScriptResult::Done();
        },
        [](const std::string& args) {
            std::string error;
            ParseSlide(args, error);
            return error;
        });
}

}  // namespace sl
