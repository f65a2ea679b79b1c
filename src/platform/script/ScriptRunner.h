#pragma once
// The headless script runner: executes a line-based script against a World, one fixed-length
// frame at a time, so the same script and seed always end in the same state.
//
//   ScriptRunner runner(world);
//   if (!runner.Load(text)) return runner.ExitCode();   // every line checked before any runs
//   world.Scenes().Load("RunnerTest");
//   return runner.Run();                                // 0 pass, 1 failed, 2 malformed
//
// Lines run between frames. A command that finishes (Done) lets the next line run before the
// next frame; one that returns Again is called again after each frame until it is done or
// fails. The language is described in docs/SCRIPTS.md.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"
#include "platform/script/ScriptSyntax.h"

namespace sl {

class World;

struct ScriptResult {
    enum class Kind { Done, Again, Failed, Malformed } kind = Kind::Done;
    std::string message;

    static ScriptResult Done() { return {}; }
    static ScriptResult Again() { return {Kind::Again, {}}; }
    static ScriptResult Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
    static ScriptResult Malformed(std::string why) { return {Kind::Malformed, std::move(why)}; }
};

// args: the rest of the line after the verb. firstCall: true on the first frame the line runs;
// a command returning Again is called again next frame.
using ScriptCommand = std::function<ScriptResult(World&, const std::string& args, bool firstCall)>;
// Called during the up-front check; returns an error message for malformed args, empty when fine.
using ScriptValidator = std::function<std::string(const std::string& args)>;

// Where the player's car is, for the dump; provided by the vehicle code.
struct PlayerProbe {
    Vec3 position;
    float speedKmh;
};
using PlayerProbeFn = std::function<std::optional<PlayerProbe>(World&)>;

class ScriptRunner {
public:
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr int kMalformed = 2;
    static constexpr float kDefaultFrameLength = 1.0f / 64.0f;
    static constexpr float kDefaultUntilTimeout = 30.0f;

    explicit ScriptRunner(World& world);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds a verb, or replaces one (built-ins included). Register before Load: the check
    // treats unknown verbs as malformed.
    void RegisterCommand(const std::string& verb, ScriptCommand run,
                         std::function<std::string(const std::string& args)> validate = {});
    bool HasCommand(const std::string& verb) const { return commands_.count(verb) > 0; }
    void SetPlayerProbe(std::function<std::optional<PlayerProbe>(World&)> probe);

    // The fixed real length of every frame the runner steps.
    void SetFrameLength(float seconds);
    // What runs one frame of the given length; by default the world's Step. The window sets
    // one that also draws, so a script can be watched as it plays.
    void SetStepper(std::function<void(float)> stepper) { stepper_ = std::move(stepper); }
    float FrameLength() const { return frameLength_; }
    // Where messages are echoed as they come: results to out, failures to err. Null: silent.
    void SetOutput(std::FILE* out, std::FILE* err) {
        out_ = out;
        err_ = err;
    }

    // Parses the script and checks every line. False when a line is malformed; each such line
    // has been reported and ExitCode() is kMalformed. Nothing runs.
    bool Load(std::string_view text);
    // Reads the file and loads it; an unreadable file (missing, a folder, longer than the cap)
    // is malformed (line 0).
    bool LoadFile(const std::filesystem::path& path);
    static constexpr size_t kMaxScriptBytes = 1u << 20;

    // Runs the loaded script to its end or its first failure, then commits the store.
    // Returns the exit code (also kept in ExitCode()).
    int Run();

    int ExitCode() const { return exitCode_; }
    // Every message reported so far, each as "script:LINE: ...".
    const std::vector<std::string>& Messages() const { return messages_; }
    // The line that failed or was malformed first; 0 when none did.
    int FailedLine() const { return failedLine_; }
    // Frames stepped by Run so far.
    uint64_t FramesRun() const { return framesRun_; }

    // The state a `dump` line writes: prefs, live objects, texts, player, log.
    nlohmann::json Dump() const;
    // The dump's `rects`: every live UI element by path, in screen pixels at the world's
    // screen size (docs/SCRIPTS.md).
    static nlohmann::json UiRects(World& world);
    std::string DumpText() const;
    // Writes DumpText() to path, making missing folders and replacing a file; false when the
    // file cannot be written.
    bool WriteDump(const std::filesystem::path& path) const;

private:
    struct Entry {
        ScriptCommand run;
        ScriptValidator validate;
    };

    void RegisterBuiltins();
    void Report(std::FILE* stream, int line, const std::string& message);
    void Finish();

    World& world_;
    std::map<std::string, Entry> commands_;
    PlayerProbeFn probe_;
    std::vector<ScriptLine> lines_;
    std::vector<std::string> messages_;
    std::function<void(float)> stepper_;
    float frameLength_ = kDefaultFrameLength;
    std::FILE* out_ = nullptr;
    std::FILE* err_ = nullptr;
    int exitCode_ = kPassed;
    int failedLine_ = 0;
    uint64_t framesRun_ = 0;
    bool loaded_ = false;
};

}  // namespace sl
