#pragma once
// The game's own window drawing a world offscreen inside the test process (capture mode: SDL's
// offscreen driver, Mesa's software GL, no sound), its frames read back as pictures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frontend/App.h"
#include "frontend/LeakChecks.h"
#include "frontend/Picture.h"

namespace sl::frontend {

// Draws the world offscreen, with leak checks paused for the GL driver (LeakChecks.h).
class Offscreen {
public:
    static constexpr int kWidth = 1280, kHeight = 720;

    explicit Offscreen(World& world) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = old;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        shot_ = std::filesystem::temp_directory_path() /
                ("sl_render_" + std::to_string(::getpid()) + ".png");
        window_ = std::make_unique<GameWindow>(world);
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.screenshot = shot_.string();
        o.sound = false;
        open_ = window_->Open(o);
    }
    ~Offscreen() {
        window_.reset();
        std::filesystem::remove(shot_);
        if (oldDriver_)
            setenv("SDL_VIDEODRIVER", oldDriver_->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    bool IsOpen() const { return open_; }
    // One frame: events, a step of 1/60 s, drawing. False once the window was closed.
    bool Frame() { return window_->Frame(1.0f / 60.0f); }
    GameWindow& Window() { return *window_; }
    Picture Draw() {
        EXPECT_TRUE(Frame());
        EXPECT_TRUE(window_->Capture(shot_.string()));
        return LoadPicture(shot_.string());
    }

private:
    PauseLeakChecks pause_;  // first in, last out
    std::optional<std::string> oldDriver_;
    std::filesystem::path shot_;
    std::unique_ptr<GameWindow> window_;
    bool open_ = false;
};

}  // namespace sl::frontend

#define OPEN_OR_SKIP(screen) \
    if (!(screen).IsOpen()) GTEST_SKIP() << "no offscreen OpenGL 3.3 here"
