/*
 * Ties the interstitial at start to the stored "ExitAd" preference. The exit button writes "Yes"
 * and quits; a start that finds "Yes" shows the ad about 2 s in and writes "No" back, while a
 * start that finds "No" shows nothing and leaves the value alone.
 */
#include "ads/ShowAdMob.h"

#include <gtest/gtest.h>

#include "ads/AdScene.h"
#include "ads/OnClickAd.h"
#include "platform/Services.h"

namespace sl {
namespace {

using test::AdScene;
using test::Data;
using test::Network;

TEST(ExitAd, ShowsAnInterstitialTwoSecondsIntoAStartAfterTheExitButton) {
    const struct {
        const char* name;
        const char* stored;  // "ExitAd" before the start; nullptr: a fresh install
        bool shows;
    } cases[] = {
        {"fresh install", nullptr, true},
        {"left with the exit button", "Yes", true},
        {"left otherwise", "No", false},
    };
    for (const auto& c : cases) {
        AdScene s(test::Interstitial | test::ExitAd, Data(Network(1.0f, 0.25f), Network(1.0f, 0.25f)));
        // Stored before the first step, because that frame already fills in a missing value with
        // "Yes".
        if (c.stored) s.world.Prefs().SetString("ExitAd", c.stored);
        s.world.Step(kFrame);
        EXPECT_EQ(s.world.Prefs().GetString("ExitAd"), c.stored ? c.stored : "Yes") << c.name;
        s.world.RunFor(1.875f);
        EXPECT_FALSE(s.Ads().Showing()) << c.name << ": not before 2 s";
        // One frame plus 1.875 s stays short of 2 s; another 0.25 s passes it.
        s.world.RunFor(0.25f);
        EXPECT_EQ(s.ShowingNetwork(), c.shows ? "AdMob" : "") << c.name;
        EXPECT_EQ(s.world.Prefs().GetString("ExitAd"), c.shows ? "No" : c.stored) << c.name;
    }
}

TEST(ExitAd, TheExitButtonArmsTheAdAndQuits) {
    World world;
    world.Prefs().SetString("ExitAd", "No");
    auto& button = world.CreateObject("ExitButton").AddComponent<OnClickAd>();
    button.exit();
    EXPECT_EQ(world.Prefs().GetString("ExitAd"), "Yes");
    EXPECT_EQ(world.Prefs().PendingCount(), 0u) << "flushed before quitting";
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(GetServices(world).QuitRequests(), 1);

    // A copy marked isExit only arms: it never shows anything itself.
    world.Prefs().SetString("ExitAd", "No");
    auto& arm = world.CreateObject("Arm").AddComponent<ShowAdMob>();
    arm.isExit = true;
    // Time alone must not arm: even 3 s, longer than the 2 s delay above, leaves "No" until
    // OnClick.
    world.RunFor(3.0f);
    EXPECT_EQ(world.Prefs().GetString("ExitAd"), "No");
    arm.OnClick();
    EXPECT_EQ(world.Prefs().GetString("ExitAd"), "Yes");
}

}  // namespace
}  // namespace sl
