/*
 * Runs a text script against a World, one line at a time, and writes the world's state out as
 * JSON. Commands are registered by verb first; Load then checks every line against them and
 * refuses the whole script if one is bad, and Run carries the lines out, stepping the world
 * whenever a command asks to be called again. Load, LoadFile and Run share loaded_, exitCode_ and
 * failedLine_, which hold the outcome, and what they report is also kept in messages_. The dump
 * only reads the world, so it does not depend on a script having run.
 */
#include "platform/script/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/World.h"
#include "platform/script/ScriptTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

namespace sl {

namespace {

// A float pref printed through double shows float noise (0.1f -> 0.10000000149011612); the
// shortest decimal that reads back as the same float is what the game wrote.
double ShortestDouble(float v) {
    char buf[32];
    // Without a format to_chars writes the shortest text that reads back as the same float. That
    // fits well within 32 bytes, leaving room for the terminator strtod needs.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// A tenth of a pixel is finer than anything a layout check needs and keeps the bytes stable.
nlohmann::json PixelBox(const Rect& r, float scale) {
    // Canvas units become pixels before rounding: 12.34 at scale 1 goes to 123.4, then 123, then
    // 12.3.
    auto tenth = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    return {tenth(r.x * scale), tenth(r.y * scale), tenth(r.width * scale), tenth(r.height * scale)};
}

}  // namespace

// The built-in commands go in before a caller can add any, so a later RegisterCommand with the
// same verb replaces the earlier entry.
ScriptRunner::ScriptRunner(World& world) : world_(world) {
    RegisterBuiltins();
}

ScriptRunner::~ScriptRunner() = default;

// validate may be empty, and Load then accepts any arguments for the verb. Register before Load,
// which reports verbs it does not find as malformed.
void ScriptRunner::RegisterCommand(const std::string& verb, ScriptCommand run,
                                   std::function<std::string(const std::string& args)> validate) {
    commands_[verb] = Entry{std::move(run), std::move(validate)};
}

void ScriptRunner::SetPlayerProbe(std::function<std::optional<PlayerProbe>(World&)> probe) {
    probe_ = std::move(probe);
}

void ScriptRunner::SetFrameLength(float seconds) {
    // A length out of range, or NaN, leaves the previous one in place without a report.
    if (seconds > 0 && seconds <= world_.GetTime().maximumDeltaTime) frameLength_ = seconds;
}

void ScriptRunner::Report(std::FILE* stream, int line, const std::string& message) {
    // Line 0: about the script as a whole.
    std::string text = (line > 0 ? "script:" + std::to_string(line) + ": " : "script: ") + message;
    // A null stream silences the output only; the message is still kept below.
    if (stream) {
        std::fprintf(stream, "%s\n", text.c_str());
        std::fflush(stream);
    }
    messages_.push_back(std::move(text));
}

// ---- Loading and the up-front check -------------------------------------------------------

bool ScriptRunner::Load(std::string_view text) {
    // The outcome starts afresh with each load, while messages_ and framesRun_ carry on from
    // before.
    lines_ = SplitScript(text);
    exitCode_ = kPassed;
    failedLine_ = 0;
    loaded_ = false;
    int malformed = 0;
    for (const ScriptLine& line : lines_) {
        std::string problem;
        auto it = commands_.find(line.verb);
        if (it == commands_.end())
            problem = "unknown verb '" + line.verb + "'";
        else if (it->second.validate)
            problem = it->second.validate(line.args);
        if (problem.empty()) continue;
        Report(err_, line.number, problem);
        if (exitCode_ == kPassed) failedLine_ = line.number;
        exitCode_ = kMalformed;
        ++malformed;
    }
    if (exitCode_ == kMalformed) {
        Report(err_, 0,
               std::to_string(malformed) + (malformed == 1 ? " line is" : " lines are") +
                   " malformed; nothing was run");
        return false;
    }
    loaded_ = true;
    return true;
}

bool ScriptRunner::LoadFile(const std::filesystem::path& path) {
    // Drops any script loaded earlier, so that Run cannot carry out the old one after a failed
    // read.
    auto unreadable = [&](const std::string& why) {
        lines_.clear();
        loaded_ = false;
        exitCode_ = kMalformed;
        failedLine_ = 0;
        Report(err_, 0, "cannot read " + path.string() + ": " + why);
        return false;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, because a missing file may set ec as well and would then get the system's
    // wording.
    if (status.type() == std::filesystem::file_type::not_found) return unreadable("no such file");
    if (ec) return unreadable(ec.message());
    if (std::filesystem::is_directory(status)) return unreadable("it is a folder");
    // Read in pieces up to the cap, so a pipe works and a device that never ends does not
    // grow until memory runs out.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return unreadable(std::error_code(errno, std::generic_category()).message());
    std::string text;
    char buf[16384];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Checked before the append, so text never grows past the cap; a script of exactly
        // kMaxScriptBytes still loads.
        if (text.size() + n > kMaxScriptBytes) {
            std::fclose(f);
            return unreadable("more than the " + std::to_string(kMaxScriptBytes) + " bytes a script may have");
        }
        text.append(buf, n);
    }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. It has to
    // be asked before fclose ends the stream.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return unreadable("the read failed");
    return Load(text);
}

// ---- Running ------------------------------------------------------------------------------

int ScriptRunner::Run() {
    if (!loaded_) {
        // After a failed load or run the earlier code is returned again without a second report.
        // After a run that passed, or with nothing loaded, this becomes a malformed result.
        if (exitCode_ == kPassed) {
            exitCode_ = kMalformed;
            Report(err_, 0, "no script loaded");
        }
        return exitCode_;
    }
    loaded_ = false;  // a script runs once
    for (const ScriptLine& line : lines_) {
        // at() finds the verb because Load has looked up each one.
        const Entry& cmd = commands_.at(line.verb);
        // Calls one command until it is done, with first true on the first call only. A command
        // that answers Again twice and then Done is called three times over two frames. No frame
        // passes between one line's Done and the next line's first call.
        for (bool first = true;; first = false) {
            // Asked before each call, so a quit during a step fails the line still waiting. A quit
            // requested by the last line as it finishes does not fail the run.
            if (world_.QuitRequested()) {
                exitCode_ = kFailed;
                failedLine_ = line.number;
                Report(err_, line.number, "the game quit before this line could run");
                Finish();
                return exitCode_;
            }
            const ScriptResult r = cmd.run(world_, line.args, first);
            if (r.kind == ScriptResult::Kind::Done) {
                if (!r.message.empty()) Report(out_, line.number, r.message);
                break;
            }
            if (r.kind == ScriptResult::Kind::Again) {
                // A stepper, when set, takes the place of World::Step and has to advance the world
                // itself, or a waiting command may never finish.
                if (stepper_)
                    stepper_(frameLength_);
                else
                    world_.Step(frameLength_);
                ++framesRun_;
                continue;
            }
            // Any kind other than Done, Again and Failed counts as malformed: a fault in the line
            // that came to light only as it ran.
            exitCode_ = r.kind == ScriptResult::Kind::Failed ? kFailed : kMalformed;
            failedLine_ = line.number;
            Report(err_, line.number, r.message.empty() ? std::string("failed") : r.message);
            Finish();
            return exitCode_;
        }
    }
    Finish();
    char summary[160];
    std::snprintf(summary, sizeof summary, "passed: %zu lines, %llu frames, %.3f s", lines_.size(),
                  static_cast<unsigned long long>(framesRun_), world_.GetTime().unscaledTime);
    Report(out_, 0, summary);
    return exitCode_;
}

void ScriptRunner::Finish() {
    // Whatever the outcome, what the run wrote to the profile is on disk when it returns.
    world_.Prefs().Save();
}

// ---- Dump ---------------------------------------------------------------------------------

nlohmann::json ScriptRunner::Dump() const {
    using nlohmann::json;
    json prefs = json::object();
    for (const auto& [key, value] : world_.Prefs().All()) {
        if (const auto* i = std::get_if<int32_t>(&value))
            prefs[key] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            prefs[key] = ShortestDouble(*f);
        else
            prefs[key] = std::get<std::string>(value);
    }
    json objects = json::array();
    for (const GameObject* o : world_.Objects())
        if (o->IsLive()) objects.push_back(o->Path());
    json texts = json::object();
    for (const auto& [path, text] : ScriptTargets::AllTexts(world_)) {
        // Two live siblings may share a name; keep both rather than lose one.
        std::string key = path;
        // Three texts at HUD/Label become HUD/Label, HUD/Label#2 and HUD/Label#3.
        for (int n = 2; texts.contains(key); ++n) key = path + "#" + std::to_string(n);
        texts[key] = text;
    }
    // Stays null when no probe is set or the probe finds no player, so the key is present either
    // way.
    json player = nullptr;
    if (probe_) {
        if (const auto p = probe_(world_)) {
            player = json{{"position",
                           {ShortestDouble(p->position.x), ShortestDouble(p->position.y),
                            ShortestDouble(p->position.z)}},
                          {"speedKmh", ShortestDouble(p->speedKmh)}};
        }
    }
    return json{{"prefs", prefs},
                {"objects", objects},
                {"texts", texts},
                {"rects", UiRects(world_)},
                {"player", player},
                {"log", world_.GetLog().Lines()},
                {"scene", world_.Scenes().ActiveName()},
                {"frame", world_.GetTime().frameCount}};
}

nlohmann::json ScriptRunner::UiRects(World& world) {
    using nlohmann::json;
    json rects = json::object();
    // Counts on across canvases, so numbers from different canvases can be compared.
    int order = 0;
    for (Canvas* canvas : Canvas::InDrawOrder(world)) {
        const float scale = canvas->ScaleFactor();
        for (RectTransform* rt : canvas->Elements()) {
            const GameObject& obj = rt->GetGameObject();
            // The JSON object sorts its keys by name, so the drawing order would be lost without
            // this field.
            json e{{"rect", PixelBox(rt->GetCanvasRect(), scale)}, {"order", order++}};
            const float alpha = CanvasGroup::EffectiveAlpha(obj);
            // The flags below are written only when true; a reader must take a missing key as
            // false.
            if (const auto* img = obj.GetComponent<Image>();
                img && img->IsEnabled() && img->EffectiveAlpha() >= 0.95f)
                e["opaque"] = true;
            if (const auto* text = obj.GetComponent<Text>();
                text && text->IsEnabled() && text->EffectiveAlpha() > 0.001f) {
                // The extent of the text itself, which can differ from the element's rect. Text
                // with no width gets no entry.
                const Rect ink = TextExtent(*text);
                if (ink.width > 0) e["text"] = PixelBox(ink, scale);
            }
            if (const auto* button = obj.GetComponent<Button>();
                button && button->IsEnabled() && alpha > 0.001f)
                e["button"] = true;
            std::string key = obj.Path();
            for (int n = 2; rects.contains(key); ++n) key = obj.Path() + "#" + std::to_string(n);
            rects[key] = std::move(e);
        }
    }
    return rects;
}

std::string ScriptRunner::DumpText() const {
    // Typed or logged bytes need not be UTF-8; a dump must never throw over them.
    return Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool ScriptRunner::WriteDump(const std::filesystem::path& path) const {
    // ec is not looked at: if the folder could not be made, opening the file fails and the result
    // is false. A bare file name has no parent and skips this.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << DumpText();
    // Closing flushes the buffer, so a full disk may show only here. The stream's state is
    // therefore read after it.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace sl
