// The game's ad screens: what each builds (names, canvases, sort orders, captions), the video's
// close button that appears at its end, the consent answers and the inspector, as the simulated
// networks open them once content installs the screens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameStep.h"
#include "content/AdScreens.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"

namespace sl {
namespace {

// Opens the video, consent and inspector screens on simulated networks and checks the object tree,
// the texts and the buttons' effects. Settings with full fill and one fixed latency make every
// load succeed after a known time. The fixture installs the screens and configures one network; a
// test then loads an ad, shows it, steps the world and clicks buttons found by object or action
// name. Screens go at the click itself, while callbacks are checked a frame later.
AdNetworkSettings ScreensNet() {
    AdNetworkSettings s;
    s.fillRate = 1.0f;
    s.minLatency = s.maxLatency = s.initLatency = 0.25f;
    s.interstitialLength = 1.0f;
    s.rewardedLength = 2.0f;
    return s;
}

// The live paths under a root, in creation order.
std::vector<std::string> PathsUnder(const World& world, const std::string& root) {
    std::vector<std::string> out;
    // Hidden objects are left out, so the lists below also prove what is not yet shown. The slash
    // added to the root keeps out a neighbour whose name merely starts the same: "AdScreen" would
    // otherwise match "AdScreens".
    for (GameObject* o : world.Objects())
        if (o->IsLive() && (o->Path() == root || o->Path().rfind(root + "/", 0) == 0))
            out.push_back(o->Path());
    return out;
}

// A missing object or text gives a marker naming the path, so a failed comparison says where it
// looked instead of crashing on null.
std::string TextAt(World& world, const std::string& path) {
    const GameObject* o = world.FindPath(path);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<no text at " + path + ">";
}

class AdScreensTest : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, although it is declared further down.
    // The screens go in before the first GetAds call, which is what makes the ad system.
    AdScreensTest() {
        content::InstallAdScreens(world);
        GetAds(world).Configure({{"Net", ScreensNet()}});
    }

    // The callback writes to a local by reference, so it has to run before this returns. Half a
    // second of stepping covers the 0.25 s latency; raising the latency past 0.5 would leave the
    // result null and the callback with a dead reference. Callers assert the pointer before using
    // it.
    AdPtr Loaded(AdFormat format) {
        AdPtr out;
        GetAds(world).Network("Net").Load(format, "unit", {}, [&out](AdPtr ad, std::optional<AdError>) {
            out = std::move(ad);
        });
        world.RunFor(0.5f);
        return out;
    }

    World world{7};
};

TEST_F(AdScreensTest, TheVideoCardWithItsCountdownAndACloseButtonThatAppearsAtTheEnd) {
    AdPtr ad = Loaded(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    bool clicked = false;
    ad->onClicked = [&clicked] { clicked = true; };
    ad->Show();
    EXPECT_EQ(PathsUnder(world, "AdScreen"),
              (std::vector<std::string>{"AdScreen", "AdScreen/AdCard", "AdScreen/AdCard/AdTitle",
                                        "AdScreen/AdCard/AdCountdown"}))
        << "the close button is built hidden";
    const GameObject* screen = world.Find("AdScreen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetComponent<Canvas>()->sortOrder, AdsSystem::kScreenSortOrder);
    // Last in draw order means on top, so nothing of the game covers the ad.
    EXPECT_EQ(Canvas::InDrawOrder(world).back()->GetGameObject().GetName(), "AdScreen");
    EXPECT_EQ(TextAt(world, "AdScreen/AdCard/AdTitle"), "Net - rewarded video");
    EXPECT_EQ(TextAt(world, "AdScreen/AdCard/AdCountdown"), "Reward in 2");
    // The lookup accepts the object's name as well as its action's name, and the button must be
    // unreachable by both until the video ends.
    EXPECT_TRUE(UIQuery::FindClickables(world, "AdCloseButton").empty());
    EXPECT_TRUE(UIQuery::FindClickables(world, "CloseAd").empty());

    // The card is the ad: a tap on it reaches the ad's onClicked.
    auto card = UIQuery::FindClickables(world, "ClickAd");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0]->GetGameObject().GetName(), "AdCard");
    EXPECT_TRUE(UIQuery::Click(*card[0]));
    // The ad's own handler is checked a frame after the tap.
    world.Step(kFrame);
    EXPECT_TRUE(clicked);

    // With the frame stepped above, the video has now run for just over its 2 s length.
    world.RunFor(2.0f);
    EXPECT_EQ(TextAt(world, "AdScreen/AdCard/AdCountdown"), "Reward earned");
    auto close = UIQuery::FindClickables(world, "CloseAd");
    ASSERT_EQ(close.size(), 1u) << "the close button appears at the end";
    EXPECT_EQ(close[0]->GetGameObject().Path(), "AdScreen/AdCard/AdCloseButton");
    EXPECT_EQ(TextAt(world, "AdScreen/AdCard/AdCloseButton/Text"), "X");
    EXPECT_TRUE(UIQuery::Click(*close[0]));
    EXPECT_EQ(world.Find("AdScreen"), nullptr);
    EXPECT_EQ(GetAds(world).Showing(), nullptr);
    // The test still holds the ad, so its record of being watched can be read after the screen has
    // gone.
    EXPECT_TRUE(ad->WatchedToEnd());
    EXPECT_FALSE(world.GetLog().Contains("no ad screens"));
}

TEST_F(AdScreensTest, AnInterstitialIsTitledAsAVideoAd) {
    AdPtr ad = Loaded(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    ad->Show();
    EXPECT_EQ(TextAt(world, "AdScreen/AdCard/AdTitle"), "Net - video ad");
    // The countdown starts from interstitialLength, 1 s here, and its wording promises no reward.
    EXPECT_EQ(TextAt(world, "AdScreen/AdCard/AdCountdown"), "Ad ends in 1");
}

TEST_F(AdScreensTest, TheScreensAreKeptAcrossSceneLoads) {
    // The scene builds nothing, so an AdScreen found after the load must have survived it.
    world.Scenes().Register("Empty", [](World&) {});
    AdPtr ad = Loaded(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    ad->Show();
    ASSERT_TRUE(world.Scenes().Load("Empty"));
    EXPECT_NE(world.Find("AdScreen"), nullptr);
    EXPECT_NE(world.FindPath("AdScreen/AdCard/AdCountdown"), nullptr);
}

TEST_F(AdScreensTest, TheConsentFormRecordsTheAnswerOfTheButtonPressed) {
    for (const char* pressed : {"ConsentAcceptButton", "ConsentDeclineButton"}) {
        SCOPED_TRACE(pressed);
        // Each button gets a world of its own, because the answer is kept by the network and the
        // first would still be there for the second.
        World w(7);
        content::InstallAdScreens(w);
        AdNetworkSettings asks = ScreensNet();
        asks.consentRequired = true;
        GetAds(w).Configure({{"Asks", asks}});
        AdNetwork& net = GetAds(w).Network("Asks");
        // The consent status has to be fetched before the form can be required. The half second
        // stepped next covers the simulated latency.
        net.RequestConsentInfoUpdate({}, {});
        w.RunFor(0.5f);
        std::vector<std::string> got;
        net.LoadAndShowConsentFormIfRequired({}, [&got](std::optional<AdError> e) {
            got.push_back(e ? e->message : "dismissed");
        });
        const GameObject* form = w.Find("ConsentForm");
        ASSERT_TRUE(form);
        // The consent form sorts one above the ad screen and the inspector two above, so they
        // stack in a fixed order if open together.
        EXPECT_EQ(form->GetComponent<Canvas>()->sortOrder, AdsSystem::kScreenSortOrder + 1);
        EXPECT_EQ(PathsUnder(w, "ConsentForm"),
                  (std::vector<std::string>{
                      "ConsentForm", "ConsentForm/ConsentShade", "ConsentForm/ConsentShade/ConsentPanel",
                      "ConsentForm/ConsentShade/ConsentPanel/ConsentTitle",
                      "ConsentForm/ConsentShade/ConsentPanel/ConsentText",
                      "ConsentForm/ConsentShade/ConsentPanel/ConsentAcceptButton",
                      "ConsentForm/ConsentShade/ConsentPanel/ConsentAcceptButton/Text",
                      "ConsentForm/ConsentShade/ConsentPanel/ConsentDeclineButton",
                      "ConsentForm/ConsentShade/ConsentPanel/ConsentDeclineButton/Text"}));
        EXPECT_EQ(TextAt(w, "ConsentForm/ConsentShade/ConsentPanel/ConsentTitle"), "Asks asks for your consent");
        EXPECT_EQ(TextAt(w, "ConsentForm/ConsentShade/ConsentPanel/ConsentAcceptButton/Text"), "Consent");
        EXPECT_EQ(TextAt(w, "ConsentForm/ConsentShade/ConsentPanel/ConsentDeclineButton/Text"), "Do not consent");
        EXPECT_EQ(UIQuery::FindClickables(w, "AcceptConsent").size(), 1u);
        EXPECT_EQ(UIQuery::FindClickables(w, "DeclineConsent").size(), 1u);

        auto button = UIQuery::FindClickables(w, pressed);
        ASSERT_EQ(button.size(), 1u);
        EXPECT_TRUE(UIQuery::Click(*button[0]));
        EXPECT_EQ(w.Find("ConsentForm"), nullptr);
        w.Step(kFrame);
        // Comparing the whole list checks that the callback ran exactly once and without an error.
        EXPECT_EQ(got, (std::vector<std::string>{"dismissed"}));
        // Declining gives Obtained too: the status says that the player has answered, and
        // IsPersonalized tells which answer it was.
        EXPECT_EQ(net.GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(net.IsPersonalized(), std::string(pressed) == "ConsentAcceptButton");
    }
}

TEST_F(AdScreensTest, TheInspectorShowsTheReportAndClosesByItsButton) {
    std::vector<std::string> got;
    GetAds(world).Network("Net").OpenAdInspector({}, [&got](std::optional<AdError> e) {
        got.push_back(e ? e->message : "closed");
    });
    const GameObject* inspector = world.Find("AdInspector");
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->GetComponent<Canvas>()->sortOrder, AdsSystem::kScreenSortOrder + 2);
    EXPECT_EQ(PathsUnder(world, "AdInspector"),
              (std::vector<std::string>{"AdInspector", "AdInspector/AdInspectorCard",
                                        "AdInspector/AdInspectorCard/AdInspectorTitle",
                                        "AdInspector/AdInspectorCard/AdInspectorText",
                                        "AdInspector/AdInspectorCard/AdInspectorCloseButton",
                                        "AdInspector/AdInspectorCard/AdInspectorCloseButton/Text"}));
    EXPECT_EQ(TextAt(world, "AdInspector/AdInspectorCard/AdInspectorTitle"), "Ad inspector");
    world.Step(kFrame);
    const std::string text = TextAt(world, "AdInspector/AdInspectorCard/AdInspectorText");
    // The fixture configures the network without initialising it, and the report says so. The text
    // is read a frame after opening, unlike the fixed title above.
    EXPECT_NE(text.find("Net: not initialised"), std::string::npos) << text;
    auto close = UIQuery::FindClickables(world, "CloseAdInspector");
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0]->GetGameObject().GetName(), "AdInspectorCloseButton");
    EXPECT_TRUE(UIQuery::Click(*close[0]));
    world.Step(kFrame);
    EXPECT_FALSE(GetAds(world).IsInspectorOpen());
    EXPECT_EQ(got, (std::vector<std::string>{"closed"}));
}

TEST(AdScreensInstall, InstallingDoesNotMakeTheAdSystem) {
    World world(7);
    content::InstallAdScreens(world);
    // GetSystem looks without creating, while GetAds creates on demand. The order of these two
    // checks matters: calling GetAds first would make the system and fail the null check. The
    // second then shows that a system made later still gets the installed screens.
    EXPECT_EQ(world.GetSystem<AdsSystem>(), nullptr) << "made on first use, seeded then";
    EXPECT_TRUE(GetAds(world).HasScreens());
}

}  // namespace
}  // namespace sl
