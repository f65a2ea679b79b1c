/*
 * Gives the game its desktop services: quality level, screenshot requests, opening links and
 * quitting. Screenshots are only queued here; a consumer takes the new ones with
 * TakePendingScreenshots and asks PicturesFolder and ScreenshotPath where to write them. Links
 * pass IsOpenableURL before they reach the urlOpener callback or, through OpenWithDesktop, a child
 * process. GetServices ties the object to its world; without a world, logging is skipped and the
 * rest still works.
 */
#include "platform/Services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/World.h"

extern char** environ;

namespace sl {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// One path part that cannot climb out of its folder or hide itself.
std::string SafePart(std::string_view s) {
    // Separators and control characters turn into underscores first, then dots and spaces are cut
    // from both ends: "../a" becomes ".._a" and then "_a". A part of nothing but dots and spaces
    // comes back empty, and callers must handle that.
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(c == '/' || c == '\\' || u < 0x20 || u == 0x7f ? '_' : c);
    }
    const size_t first = out.find_first_not_of(". ");
    if (first == std::string::npos) return {};
    out.erase(0, first);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file ("$HOME/Pictures" style), if any.
std::filesystem::path FromUserDirs(const std::filesystem::path& file,
                                   const std::filesystem::path& home) {
    // A file that cannot be opened fails the first getline, so the result is the empty path. The
    // first line with the key decides; later ones are not read.
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::string_view v(line);
        v.remove_prefix(start);
        if (v.substr(0, key.size()) != key) continue;
        v.remove_prefix(key.size());
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
            v.remove_suffix(1);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.substr(0, 5) == "$HOME") {
            // The slashes after $HOME must go, because joining a path with an absolute one drops
            // the left side: "$HOME/Pictures" leaves "Pictures", giving home/Pictures.
            v.remove_prefix(5);
            while (!v.empty() && v.front() == '/') v.remove_prefix(1);
            return v.empty() ? home : home / std::string(v);
        }
        if (v.empty()) return {};
        const std::filesystem::path p{std::string(v)};
        return p.is_absolute() ? p : home / p;
    }
    return {};
}

}  // namespace

// ---- Quality ----------------------------------------------------------------------------

const std::array<std::string_view, kQualityLevelCount>& Services::QualityNames() {
    static constexpr std::array<std::string_view, kQualityLevelCount> names{
        "Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

std::string_view Services::QualityName(int level) {
    if (level < 0 || level >= kQualityLevelCount) return {};
    return QualityNames()[static_cast<size_t>(level)];
}

// The match is exact, including case; -1 means no such name.
int Services::QualityLevelOf(std::string_view name) {
    const auto& names = QualityNames();
    for (int i = 0; i < kQualityLevelCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void Services::SetQualityLevel(int level, bool applyExpensiveChanges) {
    const int clamped = std::clamp(level, 0, kQualityLevelCount - 1);
    if (clamped != level && world_)
        world_->GetLog().Write("Quality level " + std::to_string(level) + " is out of range 0.." +
                               std::to_string(kQualityLevelCount - 1) + "; using " +
                               std::to_string(clamped));
    // An unchanged level fires no callback, even when an out of range request was just clamped to
    // it and logged.
    if (clamped == quality_) return;
    quality_ = clamped;
    if (onQualityChanged) {
        // Runs a copy, so the handler may replace or clear onQualityChanged. The new level is
        // already stored, so setting it again from the handler returns early.
        auto callback = onQualityChanged;
        callback(quality_, applyExpensiveChanges);
    }
}

// ---- Screen capture ---------------------------------------------------------------------

void Services::CaptureScreenshot(std::string fileName, std::string album) {
    if (fileName.empty()) {
        if (world_) world_->GetLog().Write("Screenshot refused: no file name");
        return;
    }
    const uint64_t frame = world_ ? world_->GetTime().frameCount : 0;
    screenshots_.push_back({std::move(fileName), std::move(album), frame});
}

std::vector<ScreenshotRequest> Services::TakePendingScreenshots() {
    // screenshotsTaken_ is the index of the first request not yet handed out. With five queued and
    // three taken, this returns the last two and moves the mark to five; the full list stays.
    std::vector<ScreenshotRequest> out(screenshots_.begin() + static_cast<ptrdiff_t>(screenshotsTaken_),
                                       screenshots_.end());
    screenshotsTaken_ = screenshots_.size();
    return out;
}

std::filesystem::path Services::PicturesFolder(const EnvLookup& env) {
    auto get = [&](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    std::string homeText = get("HOME");
    const std::filesystem::path home = homeText.empty() ? std::filesystem::path(".") : std::filesystem::path(homeText);
    if (const std::string direct = get("XDG_PICTURES_DIR"); !direct.empty()) {
        const std::filesystem::path p(direct);
        return p.is_absolute() ? p : home / p;
    }
    const std::string configText = get("XDG_CONFIG_HOME");
    const std::filesystem::path config =
        configText.empty() ? home / ".config" : std::filesystem::path(configText);
    if (auto p = FromUserDirs(config / "user-dirs.dirs", home); !p.empty()) return p;
    return home / "Pictures";
}

std::filesystem::path Services::ScreenshotPath(const ScreenshotRequest& request,
                                               const std::filesystem::path& folder) {
    std::string name = request.fileName;
    // Drops the extension in any case, so "Shot.PNG" ends as "Shot.png" and not "Shot.PNG.png".
    if (name.size() > 4 && StartsWithNoCase(std::string_view(name).substr(name.size() - 4), ".png"))
        name.resize(name.size() - 4);
    name = SafePart(name);
    if (name.empty()) name = "Screenshot";
    const std::string album = SafePart(request.album);
    const std::filesystem::path dir = album.empty() ? folder : folder / album;
    std::filesystem::path candidate = dir / (name + ".png");
    std::error_code ec;
    // Existing files are not reused: after "Shot.png" comes "Shot (2).png". An error from exists
    // counts as not found and ends the search.
    for (int n = 2; std::filesystem::exists(candidate, ec) && n < 100000; ++n)
        candidate = dir / (name + " (" + std::to_string(n) + ").png");
    return candidate;
}

// ---- Links ------------------------------------------------------------------------------

bool Services::IsOpenableURL(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else if (StartsWithNoCase(url, "mailto:"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Compared unsigned, so bytes from 0x80 up are not taken for negative values and refused
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Services::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        if (world_) world_->GetLog().Write("OpenURL refused: \"" + url + "\" is not a web or mail address");
        return false;
    }
    // Recorded even with no opener set; true means the address was accepted, not that something
    // opened it.
    urls_.push_back(url);
    if (urlOpener) {
        auto opener = urlOpener;
        opener(url);
    }
    return true;
}

// With wait, returns the program's exit code, or -1 if it did not start or did not exit normally.
// Without wait, 0 only says that it started.
int Services::RunProgram(const std::vector<std::string>& argv, bool wait) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the spawn call. Arguments go to the
    // program as they are, with no shell to interpret them.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), environ) != 0) return -1;
    auto reap = [pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    if (wait) return reap();
    // Someone must wait for the child or it stays a zombie after it exits; this thread does so and
    // drops the status.
    std::thread([reap] { reap(); }).detach();
    return 0;
}

bool Services::OpenWithDesktop(const std::string& url) {
    if (!IsOpenableURL(url)) return false;
    return RunProgram({"xdg-open", url}, false) == 0;
}

// ---- Quit -------------------------------------------------------------------------------

void Services::Quit() {
    ++quits_;
    if (world_) world_->Quit();
}

Services& GetServices(World& world) {
    Services& s = world.Static<Services>();
    // Set on every call, so the services can log and quit through the world they were fetched
    // from.
    s.world_ = &world;
    return s;
}

}  // namespace sl
