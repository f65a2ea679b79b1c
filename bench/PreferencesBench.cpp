// The profile is committed at the end of every frame, so its cost is paid inside the frame
// budget: a single changed key (the common frame) and a whole profile rewritten at once.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {

namespace fs = std::filesystem;

// On a real file: the point is the cost of SQLite and the disk, not of the map.
class BenchDir {
public:
    explicit BenchDir(const char* name)
        : path_(fs::temp_directory_path() /
                (std::string("streetline-bench-") + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File() const { return path_ / "profile.db"; }

private:
    fs::path path_;
};

constexpr int kProfileKeys = 600;

std::vector<std::string> ProfileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kProfileKeys; ++i) keys.push_back("career.event." + std::to_string(i));
    return keys;
}

// Every key gets a new value each round, a third of each type.
void WriteProfile(sl::Preferences& prefs, const std::vector<std::string>& keys, int32_t round) {
    for (int i = 0; i < kProfileKeys; ++i) {
        const std::string& key = keys[static_cast<size_t>(i)];
        switch (i % 3) {
            case 0:
                prefs.SetInt(key, round * kProfileKeys + i);
                break;
            case 1:
                prefs.SetFloat(key, static_cast<float>(round) + static_cast<float>(i) * 0.01f);
                break;
            default:
                prefs.SetString(key, "best lap " + std::to_string(round) + ":" + std::to_string(i));
                break;
        }
    }
}

bool Healthy(benchmark::State& state, const sl::Preferences& prefs, const sl::Log& log) {
    if (!prefs.IsPersistent() || prefs.PendingCount() != 0 || !log.Lines().empty()) {
        state.SkipWithError(log.Lines().empty() ? "profile not written" : log.Lines()[0].c_str());
        return false;
    }
    return true;
}

void BM_PrefCommitOneKey(benchmark::State& state) {
    BenchDir dir("one-key");
    sl::Log log;
    sl::Preferences prefs(dir.File(), &log);
    const std::vector<std::string> keys = ProfileKeys();
    WriteProfile(prefs, keys, 0);  // a full profile around the key that changes
    prefs.Commit();
    if (!Healthy(state, prefs, log)) return;

    int32_t frame = 0;
    for (auto _ : state) {
        prefs.SetInt("stats.frames", ++frame);
        prefs.Commit();
    }
    Healthy(state, prefs, log);
}
BENCHMARK(BM_PrefCommitOneKey)->Unit(benchmark::kMicrosecond);

void BM_PrefCommitWholeProfile(benchmark::State& state) {
    BenchDir dir("profile");
    sl::Log log;
    sl::Preferences prefs(dir.File(), &log);
    const std::vector<std::string> keys = ProfileKeys();
    WriteProfile(prefs, keys, 0);
    prefs.Commit();
    if (!Healthy(state, prefs, log)) return;

    int32_t round = 0;
    for (auto _ : state) {
        WriteProfile(prefs, keys, ++round);
        prefs.Commit();
    }
    Healthy(state, prefs, log);
    state.SetItemsProcessed(state.iterations() * kProfileKeys);
}
BENCHMARK(BM_PrefCommitWholeProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
