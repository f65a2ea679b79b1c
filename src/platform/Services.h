#pragma once
// What the game asks of the device beyond the frame: graphics quality levels, screen capture,
// opening a link and quitting. Headless, every request is recorded for tests and scripts to
// read; in window mode the front end fulfils them (it drains the pending screenshots after
// drawing and installs urlOpener).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class World;

inline constexpr int kQualityLevelCount = 6;
// A phone-first game starts in the middle of the scale until the settings choose.
inline constexpr int kDefaultQualityLevel = 2;

struct ScreenshotRequest {
    std::string fileName;  // as the game gives it, e.g. "MyCar"
    std::string album;     // a folder in the pictures folder; may be empty
    uint64_t frame = 0;    // the frame it was asked in
};

class Services {
public:
    // ---- Quality levels: 0 "Very Low" .. 5 "Ultra" ---------------------------------------
    static const std::array<std::string_view, kQualityLevelCount>& QualityNames();
    // "" for a level out of range.
    static std::string_view QualityName(int level);
    // -1 for an unknown name.
    static int QualityLevelOf(std::string_view name);

    int GetQualityLevel() const { return quality_; }
    std::string_view GetQualityName() const { return QualityName(quality_); }
    // A level out of range is clamped, with a log line. onQualityChanged hears real changes.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    std::function<void(int level, bool applyExpensiveChanges)> onQualityChanged;

    // ---- Screen capture -----------------------------------------------------------------
    // Asks for a PNG of the screen as drawn at the end of this frame. An empty name is
    // refused with a log line.
    void CaptureScreenshot(std::string fileName, std::string album = {});
    // Every request so far, oldest first.
    const std::vector<ScreenshotRequest>& Screenshots() const { return screenshots_; }
    // The requests not yet taken (the front end's queue).
    std::vector<ScreenshotRequest> TakePendingScreenshots();

    // Looks up an environment variable; null when unset. Tests pass their own.
    using EnvLookup = std::function<const char*(const char*)>;
    // The user's pictures folder: $XDG_PICTURES_DIR, else its entry in
    // $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else ~/Pictures.
    static std::filesystem::path PicturesFolder(const EnvLookup& env = {});
    // Where the request's picture goes inside folder: album and name each made one safe path
    // part (separators and control characters become '_', leading dots go), ".png" added,
    // and never an existing file: "MyCar.png", then "MyCar (2).png", ...
    static std::filesystem::path ScreenshotPath(const ScreenshotRequest& request,
                                                const std::filesystem::path& folder);

    // ---- Links --------------------------------------------------------------------------
    // Records an http, https or mailto address and hands it to urlOpener when one is set.
    // Anything else (a file, a program, spaces or control characters) is refused with a log
    // line and returns false.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& OpenedURLs() const { return urls_; }
    static bool IsOpenableURL(std::string_view url);
    std::function<void(const std::string& url)> urlOpener;
    // A urlOpener for desktops: runs xdg-open with the address as its one argument.
    static bool OpenWithDesktop(const std::string& url);
    // Runs a program found on PATH with these arguments, through no shell. With wait, returns
    // its exit status; without, returns 0 once it started and reaps it in the background.
    // -1 when it could not be started.
    static int RunProgram(const std::vector<std::string>& argv, bool wait);

    // ---- Quit ---------------------------------------------------------------------------
    // Recorded, then the world quits (the store is committed and the loop stops).
    void Quit();
    int QuitRequests() const { return quits_; }

private:
    friend Services& GetServices(World& world);
    World* world_ = nullptr;
    int quality_ = kDefaultQualityLevel;
    std::vector<ScreenshotRequest> screenshots_;
    size_t screenshotsTaken_ = 0;
    std::vector<std::string> urls_;
    int quits_ = 0;
};

// The world's services; they live as long as the world, across scene loads.
Services& GetServices(World& world);

}  // namespace sl
