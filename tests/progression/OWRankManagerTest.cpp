/*
 * Checks how rank and heat points become levels, bar fills, texts, notifications and stored
 * values. RankScene saves a record if asked, builds the manager with its displays through the
 * content code, and lets tests look up objects by name. Points go in through AddPlayerRankPoints
 * or AddHeatPoints; the results are read from the record, from the displays and, decrypted, from
 * the preferences. The record has to be saved before the build, because the manager loads it at
 * creation. The two level formulas are also tested alone, without a world.
 */
#include "progression/OWRankManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "FrameStep.h"
#include "content/RankObjects.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Scramble.h"
#include "progression/TestValues.h"

namespace sl {
namespace {

// The rank controller with its displays, as the scenes build it, over a stored record.
struct RankScene {
    // With store set, the given record is saved first and the manager finds it while being built.
    // Without it the preferences start empty and the values in stored are not used.
    explicit RankScene(PlayerData stored = {}, bool store = false) {
        stored.encryptionKey = kKey;
        if (store) stored.SavePlayerData(world.Prefs());
        content::RankData data;
        data.rankThresholds = OWRankManager::DefaultRankThresholds();
        data.heatLevelThresholds = OWRankManager::DefaultHeatThresholds();
        world.BeginBuild();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        rank = content::AddRankManager(world, canvas, data);
        // The manager's record gets the key of the saved one before the build ends, since the
        // stored texts can only be read under the key they were written with.
        rank->playerData->encryptionKey = kKey;
        world.EndBuild();
    }
    // By name, shown or hidden.
    GameObject* Named(const char* name) {
        // Walks the full object list because World::Find passes over hidden objects, as Shown
        // relies on. TextOf and FillOf use the result unchecked, so the name must exist and carry
        // the matching component.
        for (GameObject* o : world.Objects())
            if (o->GetName() == name) return o;
        return nullptr;
    }
    std::string TextOf(const char* name) { return Named(name)->GetComponent<Text>()->GetText(); }
    float FillOf(const char* name) { return Named(name)->GetComponent<Image>()->GetFillAmount(); }
    bool Shown(const char* name) { return world.Find(name) != nullptr; }
    int32_t Stored(const char* key) { return *scramble::DecryptInt(world.Prefs().GetString(key), kKey); }

    World world;
    Ref<OWRankManager> rank;
};

TEST(OWRankManager, LevelsFollowThePointsAcrossTheThresholds) {
    // The fill is the share of the way from the current threshold to the next. 25 + 10 makes 35
    // points: rank 2 starts at 30 and rank 3 at 60, so the bar shows (35 - 30) / (60 - 30) = 5/30.
    // Landing exactly on a threshold gives the new level with an empty bar, except at level 10,
    // where nothing follows and the bar stays full.
    const struct {
        const char* name;
        bool heat;
        int32_t start;
        int add;
        int32_t level;
        float fill;  // the display after the addition
        bool levelUp;
    } cases[] = {
        {"9 rank points", false, 0, 9, 0, 0.9f, false},
        {"exactly the first threshold", false, 0, 10, 1, 0.0f, true},
        {"25 + 10", false, 25, 10, 2, 5.0f / 30.0f, true},
        {"no new level at rank 2", false, 35, 10, 2, 15.0f / 30.0f, false},
        {"several levels at once", false, 0, 100, 4, 0.0f, true},
        {"the top rank", false, 990, 10, 10, 1.0f, true},
        {"beyond the top", false, 1000, 5000, 10, 1.0f, false},
        {"45 heat points", true, 0, 45, 2, 5.0f / 50.0f, true},
        {"heat at the top", true, 800, 300, 10, 1.0f, true},
    };
    for (const auto& c : cases) {
        // Picks the track's points field as the target of the assignment, and the next statement
        // does the same for its level. The level is worked out from the points because loading
        // corrects a record whose two values disagree, which would blur what the addition did.
        PlayerData before;
        (c.heat ? before.heatLevelPoints : before.playerRankPoints) = c.start;
        (c.heat ? before.currentHeatLevel : before.currentPlayerRank) =
            OWRankManager::LevelFor(c.start, c.heat ? OWRankManager::DefaultHeatThresholds()
                                                    : OWRankManager::DefaultRankThresholds());
        RankScene s(before, true);
        s.world.Step(kFrame);
        if (c.heat)
            s.rank->AddHeatPoints(c.add);
        else
            s.rank->AddPlayerRankPoints(c.add);
        const PlayerData& d = *s.rank->playerData;
        EXPECT_EQ(c.heat ? d.currentHeatLevel : d.currentPlayerRank, c.level) << c.name;
        EXPECT_NEAR(s.FillOf(c.heat ? "heatLevelImage" : "playerRankImage"), c.fill, 1e-4) << c.name;
        EXPECT_EQ(s.TextOf(c.heat ? "heatCurrentText" : "rankCurrentText"), std::to_string(c.level)) << c.name;
        // The next-level text is always the level plus one, even at the top, where it reads 11
        // although the table ends at 10.
        EXPECT_EQ(s.TextOf(c.heat ? "heatNextText" : "rankNextText"), std::to_string(c.level + 1)) << c.name;
        EXPECT_EQ(s.TextOf(c.heat ? "currentHeatLevelText" : "currentPlayerRankText"), std::to_string(c.level)) << c.name;
        EXPECT_EQ(s.Shown(c.heat ? "heatNotificationPanel" : "rankNotificationPanel"), c.levelUp) << c.name;
        // The other track's panel must stay hidden: rank points never announce a heat level, nor
        // the reverse.
        EXPECT_FALSE(s.Shown(c.heat ? "rankNotificationPanel" : "heatNotificationPanel")) << c.name;
        EXPECT_EQ(s.Stored(c.heat ? "heatLevelPoints" : "playerRankPoints"), c.start + c.add) << c.name << ": saved";
        EXPECT_EQ(s.Stored(c.heat ? "currentHeatLevel" : "currentPlayerRank"), c.level) << c.name;
    }
}

TEST(OWRankManager, TheNotificationStaysItsDurationWhileTheBarAnimates) {
    PlayerData before;
    before.playerRankPoints = 25;
    before.currentPlayerRank = 1;
    RankScene s(before, true);
    s.world.Step(kFrame);
    // Emptying the bar fixes where the animation starts, so the halfway value is simply half the
    // target.
    s.rank->rankProgressBar->SetFillAmount(0.0f);
    s.rank->AddPlayerRankPoints(10);  // 35: rank 2, 5 of 30 on the way to rank 3
    const float target = 5.0f / 30.0f;
    EXPECT_TRUE(s.Shown("rankNotificationPanel"));
    s.world.RunFor(1.0f);
    EXPECT_NEAR(s.FillOf("rankProgressBar"), target * 0.5f, 0.02f) << "halfway after 1 of 2 s";
    s.world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(s.FillOf("rankProgressBar"), target);
    EXPECT_TRUE(s.Shown("rankNotificationPanel"));
    // Brings the time since the level-up to 2.984375 s, just short of the 3 s duration. The next
    // 0.03125 s takes it to 3.015625 s, just past it.
    s.world.RunFor(0.984375f);
    EXPECT_TRUE(s.Shown("rankNotificationPanel"));
    s.world.RunFor(0.03125f);
    EXPECT_FALSE(s.Shown("rankNotificationPanel")) << "hidden after 3 s";

    // A second level-up while the first notification shows keeps it a full duration.
    s.rank->AddPlayerRankPoints(30);  // 65: rank 3
    s.world.RunFor(2.0f);
    s.rank->AddPlayerRankPoints(40);  // 105: rank 4
    s.world.RunFor(2.0f);
    // Four seconds after rank 3 but only two after rank 4: the panel would be gone if the second
    // level-up had not restarted the wait. Another 1.1 s makes 3.1 s since rank 4, and it hides.
    EXPECT_TRUE(s.Shown("rankNotificationPanel"));
    s.world.RunFor(1.1f);
    EXPECT_FALSE(s.Shown("rankNotificationPanel"));
}

TEST(OWRankManager, RefusesWhatWouldShrinkOrOverflowATrack) {
    RankScene s;
    s.world.Step(kFrame);
    s.rank->AddPlayerRankPoints(50);
    // A refused amount must leave the points untouched at 50, neither lowered to 30 nor reset.
    s.rank->AddPlayerRankPoints(-20);
    EXPECT_EQ(s.rank->playerData->playerRankPoints, 50);
    EXPECT_TRUE(s.world.GetLog().Contains("rank points only grow; -20 refused"));
    s.rank->AddHeatPoints(std::numeric_limits<int>::max());
    // The track is already at the largest int, so this addition has to stop there; wrapping round
    // would make the points negative and drop the level.
    s.rank->AddHeatPoints(std::numeric_limits<int>::max());
    EXPECT_EQ(s.rank->playerData->heatLevelPoints, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.rank->playerData->currentHeatLevel, 10);

    // Without a record nothing happens at all.
    World w;
    // AddComponent alone gives the manager neither record nor displays, so both calls must return
    // without touching the preferences.
    auto& bare = w.CreateObject("rankManager").AddComponent<OWRankManager>();
    bare.AddPlayerRankPoints(10);
    EXPECT_FALSE(bare.CheckPlayerRank());
    EXPECT_FALSE(w.Prefs().HasKey("playerRankPoints"));
}

TEST(OWRankManager, AStoredRecordIsLoadedAtCreation) {
    PlayerData before;
    before.playerRankPoints = 400;
    before.currentPlayerRank = 7;
    before.heatLevelPoints = 45;
    before.currentHeatLevel = 2;
    // No frame is stepped in this test: the values and displays must be right as soon as the build
    // ends.
    RankScene s(before, true);
    EXPECT_EQ(s.rank->playerData->playerRankPoints, 400);
    EXPECT_EQ(s.TextOf("currentPlayerRankText"), "7");
    // Rank 7 starts at 370 points and rank 8 at 520, so 400 points fill 30 of 150.
    EXPECT_NEAR(s.FillOf("playerRankImage"), 30.0f / 150.0f, 1e-4);
    EXPECT_EQ(s.TextOf("currentHeatLevelText"), "2");
    EXPECT_FALSE(s.Shown("rankNotificationPanel"));
}

// 400 rank points reach level 7 and 45 heat points level 2, whatever level the profile says.
TEST(OWRankManager, TheLevelIsWorkedOutFromTheStoredPointsAtLoad) {
    const struct {
        const char* name;
        int32_t rank, heat;  // stored levels
    } cases[] = {
        {"rank past the top", 50, 2},
        {"negative heat", 7, -3},
        {"rank inside the table but below the points", 3, 2},
        {"heat above the points", 7, 5},
        {"both agree", 7, 2},
    };
    for (const auto& c : cases) {
        PlayerData before;
        before.playerRankPoints = 400;
        before.currentPlayerRank = c.rank;
        before.heatLevelPoints = 45;
        before.currentHeatLevel = c.heat;
        RankScene s(before, true);
        EXPECT_EQ(s.rank->playerData->currentPlayerRank, 7) << c.name;
        EXPECT_EQ(s.rank->playerData->currentHeatLevel, 2) << c.name;
        EXPECT_EQ(s.TextOf("currentPlayerRankText"), "7") << c.name;
        EXPECT_EQ(s.TextOf("currentHeatLevelText"), "2") << c.name;
        // A log line is expected only if a stored level differs from what its points give; the row
        // where both agree must load silently.
        const bool mended = c.rank != 7 || c.heat != 2;
        EXPECT_EQ(s.world.GetLog().Contains("does not match"), mended) << c.name;
        // The next addition follows the points: no level-up is announced for a level the
        // points never reached.
        s.world.Step(kFrame);
        // 410 points are still below the 520 of rank 8. Had the stored rank 3 survived loading,
        // this addition would announce a jump to 7.
        s.rank->AddPlayerRankPoints(10);
        EXPECT_EQ(s.rank->playerData->currentPlayerRank, 7) << c.name;
        EXPECT_FALSE(s.Shown("rankNotificationPanel")) << c.name;
    }
}

TEST(OWRankManager, LevelAndFillFormulas) {
    const std::vector<int32_t> t = OWRankManager::DefaultRankThresholds();
    // Points below the first threshold, negative ones included, give level 0, and so does an empty
    // table. 999 and 1000 show that a threshold belongs to the level it opens.
    EXPECT_EQ(OWRankManager::LevelFor(-5, t), 0);
    EXPECT_EQ(OWRankManager::LevelFor(999, t), 9);
    EXPECT_EQ(OWRankManager::LevelFor(1000, t), 10);
    EXPECT_EQ(OWRankManager::LevelFor(50, {}), 0);
    EXPECT_FLOAT_EQ(OWRankManager::FillFor(50, 0, {}), 1.0f) << "an empty table shows full";
    // Level 12 lies outside the ten-entry table, so the formula must answer before indexing it.
    // The next case has 5 points at level 3, which starts at 60: the share would be negative and
    // is held at 0.
    EXPECT_FLOAT_EQ(OWRankManager::FillFor(5, 12, t), 1.0f) << "a level past the table shows full";
    EXPECT_FLOAT_EQ(OWRankManager::FillFor(5, 3, t), 0.0f) << "points below the level's threshold clamp";
}

}  // namespace
}  // namespace sl
