/*
 * Puts the game in an SDL window with an OpenGL 3.3 core context and runs it one frame at a time.
 * RunWindow makes a GameWindow, calls Open, then calls Frame until it returns false. Frame passes
 * events to ImGui and the input mapper, steps the world, updates the sound, draws the 3D scene
 * with the UI over it, and records timings. Open must have succeeded before Frame or Capture is of
 * use. With a screenshot path set, RunWindow instead runs a fixed number of frames and saves the
 * last one as a PNG.
 */
#include "frontend/App.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "frontend/FrameStats.h"
#include "frontend/GlRenderer.h"
#include "frontend/RenderQuality.h"
#include "frontend/InputMapper.h"
#include "frontend/Screenshot.h"
#include "frontend/SoundOutput.h"
#include "platform/media/Soundscape.h"
#include "frontend/UiRenderer.h"
#include "platform/Localization.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::frontend {

namespace {

// The counter is unsigned, so the second time must not be earlier than the first, or the
// difference wraps. At a frequency of 1,000,000,000 ticks a second, 16,000,000 ticks come out as
// 16 ms.
float MsBetween(Uint64 from, Uint64 to) {
    return static_cast<float>(static_cast<double>(to - from) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

// Besides reading the main camera, this stores the window's aspect in it. Without a camera, the
// view direction is the negated position, so it points straight at the origin.
ViewCamera ViewFrom(World& world, float aspect) {
    ViewCamera v;
    if (Camera* cam = Camera::Main(world)) {
        cam->aspect = aspect;
        v.position = cam->GetTransform().GetPosition();
        v.rotation = cam->GetTransform().GetRotation();
        v.fieldOfView = cam->fieldOfView;
        v.nearPlane = cam->nearClip;
        v.farPlane = cam->farClip;
    } else {
        // No camera in the scene: look over it from above.
        v.position = {0, 120, -160};
        v.rotation = LookRotation(Vec3(0, -120, 160));
    }
    return v;
}

// With no display reachable SDL falls back to its offscreen driver, which opens "windows" that
// nobody sees. That is what a capture wants, but a player would wait forever in front of
// nothing, so only a driver named in SDL_VIDEODRIVER counts as asked for.
bool InvisibleFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A search rather than an equality test, because SDL_VIDEODRIVER may hold a comma-separated
    // list of drivers, such as x11,offscreen.
    return !asked || std::string(asked).find(name) == std::string::npos;
}

}  // namespace

// Tries the real steps on a hidden 16 by 16 window and takes it all down again. SDL_Quit shuts
// down the whole of SDL, so this must not be called while a GameWindow is open.
bool CanOpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (InvisibleFallback()) {
        SDL_Quit();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    bool ok = false;
    if (w) {
        SDL_GLContext c = SDL_GL_CreateContext(w);
        ok = c != nullptr;
        if (c) SDL_GL_DeleteContext(c);
        SDL_DestroyWindow(w);
    }
    SDL_Quit();
    return ok;
}

struct GameWindow::Impl {
    explicit Impl(World& w) : world(w) {}
    World& world;
    WindowOptions opt;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    UiRenderer ui;
    std::unique_ptr<GlRenderer> renderer;
    RenderQualityTable qualities = BuiltInRenderQualities();
    std::unique_ptr<InputMapper> input;
    std::unique_ptr<SoundOutput> sound;
    SoundscapeTracker soundscape;
    FrameStats stats;
    bool showTimes = false;
    bool fullscreen = false;
    bool closed = false;
    Uint64 last = 0;     // the start of the last frame: the world steps by the time since
    Uint64 lastEnd = 0;  // the end of the last frame: a frame's length in the stats
    // Drawable size in pixels, read at the start of each frame. Capture relies on it, and it is
    // zero until Frame has run.
    int width = 0, height = 0;

    // Order matters: GL objects have to be freed while the context exists, so the ImGui backend
    // and the renderer go before it, then the window and SDL itself. The handles are not cleared
    // after deletion, which is why the last test still works.
    ~Impl() {
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        sound.reset();
        input.reset();
        renderer.reset();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (window || gl) SDL_Quit();
    }
};

GameWindow::GameWindow(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Runs before impl_ is destroyed, so the stats and the world reference can still be used. The
// world has to outlive the window.
GameWindow::~GameWindow() {
    impl_->stats.PrintSummary();
    impl_->world.Prefs().Close();
}

float GameWindow::AverageFrameMs() const { return impl_->stats.Recent().frame; }

// Until Open has made a renderer, the reference is to a shared default value, so callers need no
// null check.
const RenderStats& GameWindow::LastRenderStats() const {
    static const RenderStats none;
    return impl_->renderer ? impl_->renderer->Stats() : none;
}

bool GameWindow::Open(const WindowOptions& opt) {
    Impl& m = *impl_;
    m.opt = opt;
    m.showTimes = opt.showFrameTime;
    m.fullscreen = opt.fullscreen;
    const bool capture = !opt.screenshot.empty();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "streetline: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    if (!capture && InvisibleFallback()) {
        std::fprintf(stderr,
                     "streetline: no display to open a window on; run with --headless, or set "
                     "SDL_VIDEODRIVER=offscreen to play unseen\n");
        // SDL is shut down here because ~Impl does that only when a window or context exists.
        SDL_Quit();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow("Streetline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                opt.width, opt.height, flags);
    if (!m.window) {
        std::fprintf(stderr, "streetline: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    m.gl = SDL_GL_CreateContext(m.window);
    if (!m.gl) {
        std::fprintf(stderr, "streetline: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m.window, m.gl);
    // Acts on the current context, hence after SDL_GL_MakeCurrent. A capture does not wait for the
    // display's refresh.
    SDL_GL_SetSwapInterval(capture ? 0 : 1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    m.ui.LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(m.window, m.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only once both backends have been started, since ~Impl shuts both down on this flag.
    m.imgui = true;

    m.renderer = std::make_unique<GlRenderer>();
    m.qualities = LoadRenderQualities(Localization::DataDir() / "quality.json", m.world.GetLog());
    if (!m.renderer->Init(&m.world.GetLog())) {
        std::fprintf(stderr, "streetline: renderer: %s\n", m.renderer->Error());
        return false;
    }
    m.input = std::make_unique<InputMapper>(m.world);
    m.sound = std::make_unique<SoundOutput>();
    m.soundscape = SoundscapeTracker(
        LoadSoundscapeTuning((Localization::DataDir() / "soundscape.json").string(), m.world.GetLog()));
    // With sound switched off, the device is not tried at all. The SoundOutput stays in either
    // case, because Frame updates it without a check.
    if (!opt.sound || !m.sound->Open()) m.world.GetLog().Write("Sound: no audio device, playing silent");
    SDL_StartTextInput();
    if (opt.frameStats) m.stats.StartPrinting(stdout);
    // Both clocks start here, so loading time counts neither in the first step nor in the first
    // frame's length.
    m.last = m.lastEnd = SDL_GetPerformanceCounter();
    return true;
}

bool GameWindow::Frame(float dtOverride) {
    Impl& m = *impl_;
    if (m.closed || !m.window) return false;
    World& world = m.world;
    SDL_GL_GetDrawableSize(m.window, &m.width, &m.height);
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(m.window, &pointsWide, &pointsHigh);
    // Ratio of pixels to window points, as SDL gives mouse positions in points: a 2560-pixel
    // drawable in a 1280-point window gives 2.
    m.input->SetPointScale(
        pointsWide > 0 ? static_cast<float>(m.width) / static_cast<float>(pointsWide) : 1.0f);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) m.closed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            world.Prefs().Close();  // commit and checkpoint: we may not come back
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.scancode == SDL_SCANCODE_F3) m.showTimes = !m.showTimes;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
                m.fullscreen = !m.fullscreen;
                SDL_SetWindowFullscreen(m.window, m.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
        }
        m.input->HandleEvent(e, m.width, m.height);
    }
    if (m.closed) {
        world.Quit();
        return false;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float real = static_cast<float>(static_cast<double>(now - m.last) /
                                          static_cast<double>(SDL_GetPerformanceFrequency()));
    // Kept up to date even when dtOverride is used, so a later real-time frame does not step over
    // the whole stretch between.
    m.last = now;
    const float dt = dtOverride >= 0 ? dtOverride : real;
    GetScreenSize(world) = ScreenSize{static_cast<float>(m.width), static_cast<float>(m.height)};
    m.input->BeforeStep();
    FrameSample sample;
    const Uint64 stepStart = SDL_GetPerformanceCounter();
    world.Step(dt);
    const Uint64 stepped = SDL_GetPerformanceCounter();
    sample.step = MsBetween(stepStart, stepped);
    // What the camera hears: the player's engine, tyres, wind and knocks, and the sirens around.
    m.sound->Update(world, m.soundscape.Measure(world, dt));

    const float aspect = m.height > 0 ? static_cast<float>(m.width) / static_cast<float>(m.height) : 1.0f;
    const Uint64 sceneStart = SDL_GetPerformanceCounter();
    // The game's quality level, as the settings last set it.
    const int level = std::clamp(GetServices(world).GetQualityLevel(), 0, kQualityLevelCount - 1);
    m.renderer->SetQuality(m.qualities[static_cast<size_t>(level)]);
    m.renderer->Draw(world, ViewFrom(world, aspect), m.width, m.height);
    const Uint64 sceneEnd = SDL_GetPerformanceCounter();
    sample.scene = MsBetween(sceneStart, sceneEnd);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    m.ui.Draw(world, m.width, m.height);
    if (m.showTimes) {
        // Bottom centre, clear of the rank row in the top-left corner, and sized with the UI
        // (the font atlas is 48 px: 0.4 of it at 1080 lines).
        const float ui = std::min(static_cast<float>(m.width) / 1920.0f, static_cast<float>(m.height) / 1080.0f);
        // The tighter axis sets the scale. At 1280 by 720 it is 0.667, so the panel's bottom edge
        // sits 120 pixels up and the text is about 12.8 pixels high; below a scale of 0.5 the
        // floor of 0.2 holds the text at 9.6.
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(m.width) * 0.5f, static_cast<float>(m.height) - 180.0f * ui),
                                ImGuiCond_Always, ImVec2(0.5f, 1.0f));
        ImGui::SetNextWindowBgAlpha(0.6f);
        ImGui::Begin("Frame", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoInputs);
        ImGui::SetWindowFontScale(std::max(0.4f * ui, 0.2f));
        const FrameSample avg = m.stats.Recent();
        ImGui::Text("frame %.2f ms (%.0f fps)", avg.frame,
                    avg.frame > 0 ? 1000.0f / avg.frame : 0.0f);
        ImGui::Text("step %.2f, scene %.2f, ui %.2f, finish %.2f ms", avg.step, avg.scene, avg.ui,
                    avg.finish);
        const RenderStats& r = m.renderer->Stats();
        ImGui::Text("draw calls %d, shapes %d (%d out of view, %d hidden), objects %zu",
                    r.drawCalls, r.instances, r.culled, r.hidden, world.ObjectCount());
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const Uint64 uiEnd = SDL_GetPerformanceCounter();
    sample.ui = MsBetween(sceneEnd, uiEnd);
    // Waits until the GPU is done, so its remaining work is timed under finish along with the
    // swap.
    glFinish();
    // A capture leaves the frame in the back buffer, whose contents are undefined after a swap, so
    // that Capture can still read it.
    if (m.opt.screenshot.empty()) SDL_GL_SwapWindow(m.window);
    const Uint64 end = SDL_GetPerformanceCounter();
    sample.finish = MsBetween(uiEnd, end);
    // Measured from the end of the last frame, so it takes in events, sound and time spent outside
    // Frame, and can exceed the sum of the parts.
    sample.frame = MsBetween(m.lastEnd, end);
    m.lastEnd = end;
    sample.drawCalls = m.renderer->Stats().drawCalls;
    sample.shapes = m.renderer->Stats().instances;
    sample.culled = m.renderer->Stats().culled;
    sample.hidden = m.renderer->Stats().hidden;
    sample.objects = world.ObjectCount();
    // The clock goes first: Add uses it to decide when the next line is due.
    m.stats.SetClock(static_cast<double>(end) / static_cast<double>(SDL_GetPerformanceFrequency()));
    m.stats.Add(sample);
    return !world.QuitRequested();
}

// Uses the size the last Frame drew at, so at least one frame has to run before it.
bool GameWindow::Capture(const std::string& path) {
    Impl& m = *impl_;
    if (!m.window) return false;
    return SaveFramebufferPng(path, m.width, m.height);
}

int RunWindow(World& world, const WindowOptions& opt) {
    GameWindow window(world);
    if (!window.Open(opt)) return 1;
    if (!opt.screenshot.empty()) {
        // At least one frame is tried, even with the default count of 0. The fixed step makes 60
        // frames one second of game time on any machine, and a loop cut short still goes on to the
        // capture.
        for (int f = 0; f < std::max(opt.frames, 1); ++f)
            if (!window.Frame(1.0f / 60.0f)) break;
        if (!window.Capture(opt.screenshot)) {
            std::fprintf(stderr, "streetline: cannot write %s\n", opt.screenshot.c_str());
            return 1;
        }
        return 0;
    }
    while (window.Frame()) {
    }
    return 0;
}

}  // namespace sl::frontend
