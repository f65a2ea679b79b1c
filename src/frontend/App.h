#pragma once
// The window: SDL2 with an OpenGL 3.3 core context, the 3D view, the UI, sound and the frame.
//
// GameWindow runs one frame at a time so either its own loop (RunWindow) or the script runner
// can drive it: a script played in a window shows every frame it steps.

#include <memory>
#include <string>

namespace sl {
class World;
}

namespace sl::frontend {

struct RenderStats;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Offscreen capture: render this many frames (after a script, if one runs), save a PNG and
    // exit.
    std::string screenshot;
    int frames = 0;
    bool showFrameTime = false;
    // Print the frame-time numbers to stdout once a second and a summary when the window goes.
    bool frameStats = false;
    bool sound = true;
};

// True when SDL can open a window with OpenGL here.
bool CanOpenWindow();

class GameWindow {
public:
    explicit GameWindow(World& world);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window, GL, ImGui and sound (the game runs silent without a sound device).
    // False with a line on stderr when no window can be had.
    bool Open(const WindowOptions& options);
    // Handles events, steps the world by dt (a negative dt: the real time since the last
    // frame), draws and presents. False once the player closed the window or the game quit.
    bool Frame(float dt = -1.0f);
    // Saves what the last frame drew.
    bool Capture(const std::string& path);
    // Average frame time over the last few seconds, milliseconds.
    float AverageFrameMs() const;
    // What the last frame's 3D view drew (its size, reach, shadows, shapes).
    const RenderStats& LastRenderStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs the game in a window until quit, or captures a screenshot. Returns the exit code.
int RunWindow(World& world, const WindowOptions& options);

}  // namespace sl::frontend
