// streetline: the game's executable. Headless for now: builds a scene and runs frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/Scenes.h"
#include "platform/World.h"

namespace {

struct Options {
    std::string scene = "Boot";
    std::string profile;
    uint64_t seed = 1;
    int frames = 600;
    bool headless = false;
};

int Usage(const char* why) {
    std::fprintf(stderr,
                 "streetline: %s\n"
                 "usage: streetline --headless [--scene NAME] [--frames N] [--profile PATH] "
                 "[--seed N]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--headless" || a == "--demo") {
            opt.headless = true;
        } else if (a == "--has-window") {
            return 1;  // no window front end in this build
        } else if (a == "--scene") {
            const char* v = next("scene");
            if (!v) return Usage("--scene needs a name");
            opt.scene = v;
        } else if (a == "--profile") {
            const char* v = next("profile");
            if (!v) return Usage("--profile needs a path");
            opt.profile = v;
        } else if (a == "--frames") {
            const char* v = next("frames");
            if (!v) return Usage("--frames needs a number");
            opt.frames = std::atoi(v);
        } else if (a == "--seed") {
            const char* v = next("seed");
            if (!v) return Usage("--seed needs a number");
            opt.seed = std::strtoull(v, nullptr, 10);
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

    sl::World world(opt.seed);
    world.GetLog().SetEcho(stderr);
    const auto path = opt.profile.empty() ? sl::Preferences::DefaultPath()
                                          : std::filesystem::path(opt.profile);
    world.SetPreferences(std::make_unique<sl::Preferences>(path, &world.GetLog()));
    sl::content::RegisterScenes(world);
    if (!world.Scenes().Load(opt.scene)) return 2;
    for (int f = 0; f < opt.frames && !world.QuitRequested(); ++f) world.Step(1.0f / 60.0f);
    std::printf("streetline: ran %d frames of scene %s (%.2f s of game time)\n", opt.frames,
                opt.scene.c_str(), world.GetTime().time);
    world.Quit();
    return 0;
}
