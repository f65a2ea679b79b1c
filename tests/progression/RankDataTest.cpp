/*
 * Checks that rank thresholds are read from JSON and that a table which cannot be used gives way
 * to the built-in one with a single log line. The first test loads the shipped data through a
 * world; the second writes small files and loads them by path. Thresholds have to rise strictly,
 * since a level is found by comparing points with them.
 */
#include "content/RankObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/Log.h"
#include "platform/World.h"
#include "progression/OWRankManager.h"

namespace sl {
namespace {

TEST(RankData, TheShippedTablesAreTenAscendingThresholds) {
    World world;
    const content::RankData d = content::LoadRankData(world);
    EXPECT_TRUE(world.GetLog().Lines().empty());
    EXPECT_EQ(d.rankThresholds.size(), 10u);
    EXPECT_EQ(d.heatLevelThresholds.size(), 10u);
    EXPECT_EQ(d.rankThresholds, OWRankManager::DefaultRankThresholds());
    EXPECT_EQ(d.heatLevelThresholds, OWRankManager::DefaultHeatThresholds());
}

// A repeated threshold is refused like a descending one: with 10, 10, 20 one level would have no
// points between its start and the next.
TEST(RankData, AnUnusableTableFallsBackToTheDefault) {
    const struct {
        const char* name;
        const char* text;
        size_t lines;
    } cases[] = {
        {"descending", R"({"rankThresholds": [30, 10]})", 1},
        {"empty", R"({"heatLevelThresholds": []})", 1},
        {"a repeated threshold", R"({"rankThresholds": [10, 10, 20]})", 1},
        {"not numbers", R"({"rankThresholds": ["ten"]})", 1},
        {"custom and sound", R"({"rankThresholds": [5, 15], "notificationDuration": 1.5})", 0},
    };
    for (const auto& c : cases) {
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        const auto path = std::filesystem::temp_directory_path() / ("streetline-rank-test-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(path) << c.text;
        Log log;
        const content::RankData d = content::LoadRankData(path, log);
        EXPECT_EQ(log.Lines().size(), c.lines) << c.name;
        if (c.lines == 0) {
            EXPECT_EQ(d.rankThresholds, (std::vector<int32_t>{5, 15})) << c.name;
            EXPECT_FLOAT_EQ(d.notificationDuration, 1.5f);
        } else {
            EXPECT_EQ(d.rankThresholds, OWRankManager::DefaultRankThresholds()) << c.name;
            EXPECT_EQ(d.heatLevelThresholds, OWRankManager::DefaultHeatThresholds()) << c.name;
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace sl
