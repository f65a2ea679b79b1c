// The main menu on the real world scene: locks and prompts by progress, choosing, and what the
// action button does for each choice.
#include <gtest/gtest.h>

#include <string>

#include "menus/MenuManager.h"
#include "platform/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/VehicleController.h"
#include "world/OpenWorldFixture.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {
namespace {

// Fixture for a menu driven by its own buttons. OpenMenu has to come first, because Menu() and the
// other helpers reach into the running scene through Hub(). A test that needs a second profile
// calls TearDown and SetUp itself and then OpenMenu again.
class MenuManagerTest : public OpenWorldFixture {
protected:
    // A returning player with these keys, at the first frame the menu is up.
    void OpenMenu(const std::function<void(Preferences&)>& keysToSet) {
        // FirstRun goes in before the caller's keys, so a test could still replace it. The null
        // check is what permits OpenMenu({}), since calling an empty std::function throws.
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            if (keysToSet) keysToSet(p);
        });
        Seconds(0.5f);
        // ASSERT macros return without a value, so this helper has to stay void. A failure here
        // leaves the helper, not the calling test.
        ASSERT_TRUE(Live("MainMenuScreen"));
    }
    MenuManager& Menu() { return *Hub().menuManager; }
    std::string ActionLabel() { return Menu().ButtonLabel->GetVisibleText(); }
    bool ActionShown() { return Live("BottomButton"); }
    bool SelectorShown(int i) { return Menu().Selectors[static_cast<size_t>(i)]->IsLive(); }
};

TEST_F(MenuManagerTest, LocksAndPromptsFollowTheStorysProgress) {
    // Rows run in story order: the garage visit lifts the garage lock and the map key lifts the
    // rank lock. A prompt of -1 equals none of the indices 0 to 2, so the last row expects all
    // three prompts and their parent to be hidden.
    struct Case {
        const char* name;
        bool garageVisited, mapEnabled;
        bool garageLocked, rankLocked;
        int prompt;  // -1: no prompt
        bool badge;
    };
    const Case cases[] = {
        {"before the garage visit", false, false, true, true, MenuManager::kPromptGarage, false},
        {"after the garage visit", true, false, false, true, MenuManager::kPromptStory, false},
        {"map opened", true, true, false, false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMenu([&](Preferences& p) {
            if (c.garageVisited) p.SetInt(keys::GarageVisited, 1);
            if (c.mapEnabled) p.SetString(keys::MapEnabled, "Done");
        });
        EXPECT_EQ(Menu().GarageLocked, c.garageLocked);
        EXPECT_EQ(Live("GarageLocker"), c.garageLocked);
        EXPECT_EQ(Menu().RankLocked, c.rankLocked);
        EXPECT_EQ(Live("RankLocker"), c.rankLocked);
        // The row does not store this key itself, so finding it shows that the start with an open
        // map wrote it.
        EXPECT_EQ(Prefs().HasKey(keys::UndercoverAvailable), c.mapEnabled);
        EXPECT_EQ(Live("PromptsMain"), c.prompt >= 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Live("Prompt" + std::to_string(i)), i == c.prompt) << i;
        EXPECT_EQ(Live("UndercoverBadge"), c.badge);
        EXPECT_FALSE(ActionShown());
        // Each row needs a fresh fixture. The pair ends with SetUp, so that googletest's own
        // TearDown after the last row still has a fixture to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(MenuManagerTest, TheUndercoverAnnouncementPlaysOnTheFirstEntryAfterTheMapOnly) {
    const auto progress = [](Preferences& p) {
        p.SetInt(keys::GarageVisited, 1);
        p.SetString(keys::MapEnabled, "Done");
    };
    OpenMenu(progress);
    EXPECT_FALSE(Live("UndercoverUnlock"));
    // With the 0.5 s from OpenMenu this is 1.7 s into the scene: the announcement is absent at 0.5
    // s and up by now.
    Seconds(1.2f);
    EXPECT_TRUE(Live("UndercoverUnlock"));
    EXPECT_TRUE(Prefs().HasKey(keys::UndercoverCheck2));

    // No keys are prepared here, so the result rests on what the first run stored. The check comes
    // at 0.5 + 1.5 = 2.0 s, later than the 1.7 s at which the first run already showed the
    // announcement, so a repeat would be seen.
    Restart([](Preferences&) {});
    Seconds(0.5f + 1.5f);
    EXPECT_FALSE(Live("UndercoverUnlock"));
}

TEST_F(MenuManagerTest, ChoosingHighlightsOneChoiceAndDressesTheActionButton) {
    OpenMenu({});
    // Locked choices do nothing.
    ASSERT_TRUE(Click("SelectGarage"));
    ASSERT_TRUE(Click("SelectRank"));
    // The clicks themselves succeed, as the locked buttons exist; the refusal shows in the missing
    // action button and selectors.
    EXPECT_FALSE(ActionShown());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SelectorShown(i));

    ASSERT_TRUE(Click("SelectStory"));
    EXPECT_TRUE(ActionShown());
    EXPECT_EQ(ActionLabel(), "PLAY");
    // Compared with the menu's own colour field, so restyling the scene does not break the test.
    EXPECT_EQ(Menu().BottomButton->GetComponent<Image>()->color, Menu().PlayColor);
    EXPECT_TRUE(SelectorShown(MenuManager::kStory));
    TearDown();
    SetUp();

    // The garage must be unlocked, or its click would be ignored. Choosing the story first gives
    // the garage choice an old highlight to clear.
    OpenMenu([](Preferences& p) { p.SetInt(keys::GarageVisited, 1); });
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("SelectGarage"));
    EXPECT_EQ(Menu().SelectedButton, MenuManager::kGarage);
    EXPECT_EQ(ActionLabel(), "GARAGE");
    EXPECT_EQ(Menu().BottomButton->GetComponent<Image>()->color, Menu().GarageColor);
    EXPECT_FALSE(SelectorShown(MenuManager::kStory));
    EXPECT_TRUE(SelectorShown(MenuManager::kGarage));
    // The label is a term: it follows a change of language.
    ASSERT_TRUE(GetLocalization(W()).SetLanguage("es"));
    EXPECT_EQ(ActionLabel(), "GARAJE");

    Menu().DeselectAll();
    EXPECT_FALSE(ActionShown());
    EXPECT_FALSE(SelectorShown(MenuManager::kGarage));
}

TEST_F(MenuManagerTest, TheRankChoiceRefusesWhileAMissionRuns) {
    OpenMenu([](Preferences& p) {
        p.SetInt(keys::GarageVisited, 1);
        p.SetString(keys::MapEnabled, "Done");
    });
    struct Case {
        const char* name;
        // A pointer to member lets one loop body raise a different flag for each row.
        bool GameplayManager::*flag;
    };
    const Case cases[] = {
        {"mission running", &GameplayManager::MissionActivated},
        {"objective waiting", &GameplayManager::MissionObjectiveShown},
        {"side mission running", &GameplayManager::SideMissionActive},
    };
    // Switched on beforehand as a marker: a refused run leaves the points live, a started one
    // turns them off.
    Hub().Garagepoint->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hub().*c.flag = true;
        ASSERT_TRUE(Click("SelectRank"));
        ASSERT_TRUE(Click("PlayButton"));
        EXPECT_TRUE(Live("Notification"));
        EXPECT_TRUE(ActionShown());
        EXPECT_TRUE(Hub().Garagepoint->IsLive());  // nothing started
        // Lowered again so that the next row tests its own flag alone, and so that none is raised
        // for the last click.
        Hub().*c.flag = false;
        // Hidden by hand, or the next row would pass on the old message and the final check for no
        // message would fail.
        Get("Notification")->SetActive(false);
    }
    // Free: the points go and the undercover run is asked for.
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_FALSE(Live("Notification"));
    EXPECT_FALSE(Hub().Garagepoint->IsLive());
    EXPECT_FALSE(ActionShown());
}

TEST_F(MenuManagerTest, TheGarageChoiceOpensTheGarageView) {
    OpenMenu([](Preferences& p) { p.SetInt(keys::GarageVisited, 1); });
    ASSERT_TRUE(Click("SelectGarage"));
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_FALSE(Live("MainMenuScreen"));
    EXPECT_FALSE(Live("GarageCamera"));
    // The camera is still off right after the click and comes on after a delay; the two extra
    // frames allow for rounding at the 0.2 s mark.
    Seconds(0.2f + 2 * kFrame);
    EXPECT_TRUE(Live("GarageCamera"));
    EXPECT_TRUE(Live("Garage"));
    EXPECT_EQ(Hub().GarageText->GetVisibleText(), "GARAGE");
    VehicleController* car = Hub().SelectedCar();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->IsEngineRunning());
    EXPECT_FALSE(car->CanControl());
}

// Play from a menu opened from the world returns to the city as it was: no call, no reward
// offer.
TEST_F(MenuManagerTest, TheStoryChoiceDependsOnWhereTheMenuWasOpenedFrom) {
    struct Case {
        const char* name;
        PlayType from;
        int calls;
    };
    const Case cases[] = {{"game start", PlayType::FromMenu, 1}, {"from the world", PlayType::FromWorld, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMenu({});
        // Set after the menu is up and before Play, which is the click whose outcome depends on
        // it.
        Menu().playType = c.from;
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        EXPECT_FALSE(ActionShown());
        EXPECT_TRUE(Live("TransitionOnly"));
        // At 1.5 s after Play the menu is gone and the car can be driven.
        Seconds(0.5f + 1.0f);
        EXPECT_FALSE(Live("MainMenuScreen"));
        EXPECT_TRUE(Hub().SelectedCar()->CanControl());
        // At 1.5 + 2.5 = 4.0 s the transition has cleared, and the calls are counted only then, so
        // a late one would be included.
        Seconds(2.5f);
        EXPECT_FALSE(Live("TransitionOnly"));
        EXPECT_EQ(Hub().MissionCallsRung(), c.calls);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace sl::testing
