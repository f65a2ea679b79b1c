// Garage buttons save a car record (38 keys and a flush) and load it back; every balance change
// scrambles, saves and flushes. These run on a tap, so they must stay well inside one frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "garage/CarRoster.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "progression/OWCreditManager.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFile(const char* name) {
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("streetline-bench-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir / "profile.db";
}

void RemoveBenchFile(const fs::path& file) {
    std::error_code ec;
    fs::remove_all(file.parent_path(), ec);
}

// One garage purchase: change, save (flush to disk), load again.
void BM_CarRecordSaveAndReload(benchmark::State& state) {
    const fs::path file = BenchFile("car-record");
    {
        sl::World world;
        world.SetPreferences(std::make_unique<sl::Preferences>(file, &world.GetLog()));
        auto record = sl::GetCarRoster(world).Get(3);
        record->LoadCarData(world);
        int32_t round = 0;
        for (auto _ : state) {
            record->ColorIndex = ++round % 8;
            record->SaveCarData(world);
            record->LoadCarData(world);
        }
    }
    RemoveBenchFile(file);
}
BENCHMARK(BM_CarRecordSaveAndReload)->Unit(benchmark::kMicrosecond);

// The world scene making all 13 records current at load.
void BM_RosterLoadAll(benchmark::State& state) {
    sl::World world;
    sl::CarRoster& roster = sl::GetCarRoster(world);
    roster.LoadAll(world);
    for (auto _ : state) roster.LoadAll(world);
}
BENCHMARK(BM_RosterLoadAll)->Unit(benchmark::kMicrosecond);

// A scrambled balance change on a real file: load, scramble, save with a flush, refresh.
void BM_ScrambledAddMoney(benchmark::State& state) {
    const fs::path file = BenchFile("credits");
    {
        sl::World world;
        world.SetPreferences(std::make_unique<sl::Preferences>(file, &world.GetLog()));
        auto& m = world.CreateObject("CreditManager").AddComponent<sl::OWCreditManager>();
        m.SetScriptable = true;
        m.UpdateCredits();
        for (auto _ : state) m.AddMoney(1);
    }
    RemoveBenchFile(file);
}
BENCHMARK(BM_ScrambledAddMoney)->Unit(benchmark::kMicrosecond);

}  // namespace
