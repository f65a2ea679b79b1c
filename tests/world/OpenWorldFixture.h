#pragma once
// A fixture that runs the real "OpenWorld" scene on a temporary profile file, in 1/64 s frames,
// and can quit and start again on the same profile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIQuery.h"
#include "missions/MissionType.h"
#include "missions/OWMissionManager.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace sl::testing {

class OpenWorldFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    void SetUp() override {
        static std::atomic<int> n{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("streetline-world-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Opens the profile, lets `prepare` write keys into it, then loads the world scene.
    void Start(const std::function<void(Preferences&)>& prepare = {}, uint64_t seed = 7) {
        world_ = std::make_unique<World>(seed);
        world_->SetPreferences(std::make_unique<Preferences>(dir_ / "profile.db", &world_->GetLog()));
        if (prepare) prepare(world_->Prefs());
        content::RegisterScenes(*world_);
        ASSERT_TRUE(world_->Scenes().Load("OpenWorld"));
    }
    // The player quits (the store is committed) and starts the game again.
    void Restart(const std::function<void(Preferences&)>& prepare = {}) {
        world_->Quit();
        world_.reset();
        Start(prepare);
    }

    World& W() { return *world_; }
    Preferences& Prefs() { return world_->Prefs(); }
    GameplayManager& Hub() {
        auto* hub = world_->FindComponent<GameplayManager>();
        EXPECT_NE(hub, nullptr);
        return *hub;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    // Whole frames for a dyadic length of time.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    bool Live(const std::string& name) { return world_->Find(name) != nullptr; }
    // Shown by its own flag, whether or not its parents are (the HUD's items while the HUD
    // is hidden).
    bool ShownSelf(const std::string& name) {
        const GameObject* o = Named(name);
        return o && o->IsActiveSelf();
    }
    // The first object of this name, shown or hidden; a test failure when there is none.
    GameObject* Named(const std::string& name) {
        for (GameObject* o : world_->Objects())
            if (!o->IsDestroyed() && o->GetName() == name) return o;
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    GameObject* Get(const std::string& name) { return world_->Find(name); }

    // Clicks the one live control with this name, path or operation; false when it does not
    // respond.
    bool Click(const std::string& key) {
        const auto found = UIQuery::FindClickables(*world_, key);
        EXPECT_EQ(found.size(), 1u) << key;
        return found.size() == 1 && UIQuery::Click(*found.front());
    }

    // A returning player whose campaign stands at mission `index`, its tutorial seen: in from
    // the menu, the mission taken from its call, and played until its status panel shows.
    void StartCampaignMission(int32_t index, const char* tutorialKey, MissionType type, const std::string& panel,
                              int waitSeconds) {
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetInt(keys::OWMissioIndex, index);
            p.SetString(tutorialKey, "Done");
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(5.0f);
        OWMissionManager& calls = *Hub().missionManager;
        calls.GetMissionData();
        ASSERT_EQ(calls.missionType, type);
        calls.AcceptMission();
        for (int i = 0; i < 64 * waitSeconds && !ShownSelf(panel); ++i) Frames(1);
        ASSERT_TRUE(ShownSelf(panel)) << panel;
    }

    // Drives the first run from the fresh profile to the first frame on which the initial
    // Play button is shown.
    void RunIntroToInitialPlay() {
        Seconds(2.0f);
        ASSERT_TRUE(Click("ShowUserMenu"));
        ASSERT_TRUE(Click("SaveUserDetails"));
        Seconds(0.4f + 2.5f + 1.0f + 2 * kFrame);
        ASSERT_TRUE(Live("InitialPlayButton"));
    }
    // From there through the main menu into the first spawn; returns at the Play click.
    void RunInitialPlayToSpawnStart() {
        ASSERT_TRUE(Click("ShowInitialMenu"));
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

}  // namespace sl::testing
