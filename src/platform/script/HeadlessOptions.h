#pragma once
// The executable's command line, parsed apart from main so that tests can drive it:
//
//   streetline --headless --script FILE [--profile PATH] [--seed N] [--scene NAME] [--dump FILE]
//   streetline --headless --demo        [--profile PATH] [--seed N] [--dump FILE]
//   streetline --headless [--frames N]  [--profile PATH] [--seed N] [--scene NAME] [--dump FILE]
//   streetline [--scene NAME] [--profile PATH] [--seed N] [--fullscreen] [--size WxH]
//   streetline --screenshot FILE [--frames N] [--scene NAME] ...   (render offscreen and exit)
//   streetline --has-window             (exits 0 when this build can open a window)
//   streetline --help | -h              (prints the usage and exits 0)
//   --offline (any mode): no connectivity probe, an offline badge, no ads
//   --size WxH (any mode): the screen the UI lays out at; headless too (default 1920x1080)
//   --career KEY=VALUE (any mode, repeatable): a career setting set before the scene loads

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sl {

struct HeadlessOptions {
    // The game starts on the loading road into the open world.
    static constexpr const char* kDefaultScene = "OWLoading";
    // The demo script is written for this scene, whatever the default becomes.
    static constexpr const char* kDemoScene = "OpenWorld";
    static constexpr int kDefaultFrames = 600;

    bool headless = false;
    bool demo = false;
    bool hasWindowQuery = false;
    bool help = false;
    bool offline = false;
    bool sizeGiven = false;
    std::string script;   // empty: no script
    std::string profile;  // empty: the default profile location
    std::string dump;     // headless: the state written here when the run ends; empty: none
    std::string scene = kDefaultScene;
    bool sceneGiven = false;
    uint64_t seed = 1;
    int frames = kDefaultFrames;  // frames to run without a script
    bool framesGiven = false;
    // Career settings by name and text, in order; the game checks the names.
    std::vector<std::pair<std::string, std::string>> career;

    // Window mode (no --headless).
    bool window = false;
    std::string screenshot;  // render --frames frames, save this PNG and exit
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
};

struct ParsedOptions {
    std::optional<HeadlessOptions> options;  // set when the command line is usable
    std::string error;                       // why it is not
};

// Parses argv[1..]. Every problem is a usage error: unknown option, missing or bad value,
// conflicting modes (--script with --demo, --frames with a script), nothing to do.
ParsedOptions ParseHeadlessOptions(const std::vector<std::string>& args);

// The usage text printed with a usage error.
const char* HeadlessUsage();

}  // namespace sl
