#pragma once
// The real "OpenWorld" scene for the rewards: a returning player's profile (the main menu
// opens over the garage, and with it the daily screen), the world's clock set to a chosen
// moment, and the simulated ad networks set before the scene loads. 1/64 s frames.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdScene.h"
#include "content/AdsObjects.h"
#include "content/Scenes.h"
#include "garage/CarRoster.h"
#include "garage/OWCarData.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIQuery.h"
#include "progression/OWCreditManager.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {

class RewardsSceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    // Loads the scene on an in-memory profile of a returning player; `prepare` may write more
    // keys. Videos play on AdMob unless told otherwise.
    void Start(const LocalTime& now, const std::function<void(Preferences&)>& prepare = {},
               const AdNetworkSettings& admob = test::Network(1.0f, 0.25f),
               const AdNetworkSettings& yandex = test::Network(0.0f, 0.25f)) {
        world_ = std::make_unique<World>(5);
        World& w = *world_;
        GetClock(w).Set(now);
        content::ConfigureAdNetworks(w, test::Data(admob, yandex));
        w.Prefs().SetInt(keys::FirstRun, 1);
        w.Prefs().SetString(keys::PlayerName, "Max");
        if (prepare) prepare(w.Prefs());
        content::RegisterScenes(w);
        ASSERT_TRUE(w.Scenes().Load("OpenWorld"));
    }

    World& W() { return *world_; }
    Preferences& Prefs() { return world_->Prefs(); }
    GameplayManager& Hub() { return *world_->FindComponent<GameplayManager>(); }
    Clock& Time() { return GetClock(*world_); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    // A live object of that name, or whose path ends with "Parent/Name".
    bool Live(const std::string& key) {
        if (key.find('/') == std::string::npos) return world_->Find(key) != nullptr;
        for (GameObject* o : world_->Objects()) {
            if (o->IsDestroyed() || !o->IsLive()) continue;
            const std::string path = o->Path();
            if (path.size() >= key.size() && path.compare(path.size() - key.size(), key.size(), key) == 0 &&
                (path.size() == key.size() || path[path.size() - key.size() - 1] == '/'))
                return true;
        }
        return false;
    }
    bool Click(const std::string& key) {
        const auto found = UIQuery::FindClickables(*world_, key);
        EXPECT_EQ(found.size(), 1u) << key;
        return found.size() == 1 && UIQuery::Click(*found.front());
    }
    // Whether the one control of that path responds to a click (without clicking it).
    bool Clickable(const std::string& key) {
        const auto found = UIQuery::FindClickables(*world_, key);
        return found.size() == 1 && found.front()->IsInteractable();
    }

    int32_t Money() {
        OWCreditManager* credits = Hub().creditsManager.Get();
        credits->UpdateCredits();
        return credits->TotalMoney;
    }
    int32_t Gold() {
        OWCreditManager* credits = Hub().creditsManager.Get();
        credits->UpdateCredits();
        return credits->TotalGold;
    }
    OWCarData& Car(const std::string& key) {
        const auto& car = GetCarRoster(*world_).Find(key);
        EXPECT_NE(car, nullptr) << key;
        car->LoadCarData(*world_);
        return *car;
    }

    // Lets the showing video run to its end and closes it.
    void WatchVideo() {
        for (int i = 0; i < 64 * 30 && UIQuery::FindClickables(*world_, "AdCloseButton").empty(); ++i) Frames(1);
        auto close = UIQuery::FindClickables(*world_, "AdCloseButton");
        ASSERT_FALSE(close.empty()) << "no video showed";
        UIQuery::Click(*close.front());
        Frames(2);
    }

private:
    std::unique_ptr<World> world_;
};

}  // namespace sl::testing
