/*
 * Plays loading, showing, consent and inspector flows on a simulated ad system and checks what the
 * caller is told and on which frame. A test configures networks with fixed fill and latency, makes
 * a request and steps the world, because answers and events arrive on a later frame, not inside
 * the call. A plain screen builder supplies the buttons, which the tests find by name and click. A
 * shown video also takes over the world's time scale and audio pause, and much of the checking is
 * that both are handed back. The last tests run without screens or install them early.
 */
#include "platform/ads/AdsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameStep.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"

namespace sl {
namespace {

// Equal minimum and maximum latency make the answer time exact, so a test can name the frame, and
// a fill of 1 or 0 settles the outcome as well. The lengths, 1 s for an interstitial and 2 s for a
// rewarded video, are the base of the RunFor times below.
AdNetworkSettings Net(float fill, float latency, AdFailure failure = AdFailure::None) {
    AdNetworkSettings s;
    s.fillRate = fill;
    s.minLatency = s.maxLatency = latency;
    s.initLatency = latency;
    s.failure = failure;
    s.interstitialLength = 1.0f;
    s.rewardedLength = 2.0f;
    return s;
}

// The engine's side of the screens, on the plainest screens that work: a root canvas with a
// text or two and the buttons these tests press, by the names they press them by. The game's
// own screens and their look are tested with them (tests/content/AdScreensTest.cpp).
class PlainAdScreens final : public AdScreenBuilder {
public:
    // The unnamed callback is dropped, so nothing on this screen can call it. The returned handles
    // are what the system works through: it writes the countdown text and shows the close button
    // when the video has ended.
    VideoScreen BuildVideoScreen(World& world, int sortOrder, const std::string&,
                                 std::function<void()>, std::function<void()> onClose) override {
        GameObject& root = Root(world, "AdScreen", sortOrder);
        GameObject& countdown = world.CreateObject("AdCountdown", &root);
        countdown.AddComponent<Text>();
        GameObject& close = PlainButton(world, "AdCloseButton", root, std::move(onClose));
        close.SetActive(false);
        return {root.Ref(), countdown.Ref(), close.Ref()};
    }
    ObjectRef BuildConsentForm(World& world, int sortOrder, const std::string&,
                               std::function<void(bool)> answer) override {
        GameObject& root = Root(world, "ConsentForm", sortOrder);
        PlainButton(world, "ConsentAcceptButton", root, [answer] { answer(true); });
        PlainButton(world, "ConsentDeclineButton", root, [answer] { answer(false); });
        return root.Ref();
    }
    InspectorScreen BuildInspector(World& world, int sortOrder, std::function<void()> onClose) override {
        GameObject& root = Root(world, "AdInspector", sortOrder);
        GameObject& text = world.CreateObject("AdInspectorText", &root);
        text.AddComponent<Text>();
        PlainButton(world, "CloseAdInspector", root, std::move(onClose));
        return {root.Ref(), text.Ref()};
    }

private:
    static GameObject& Root(World& world, const char* name, int sortOrder) {
        GameObject& root = world.CreateObject(name);
        root.SetKeepAcrossLoads();
        root.AddComponent<Canvas>().sortOrder = sortOrder;
        return root;
    }
    static GameObject& PlainButton(World& world, const char* name, GameObject& parent, std::function<void()> call) {
        GameObject& o = world.CreateObject(name, &parent);
        o.AddComponent<Button>().onClick.AddListener(name, std::move(call));
        return o;
    }
};

// What one load answered, and on which frame.
struct Answer {
    // Tells a load that has not answered from one that answered without an ad; in both cases `ad`
    // is null.
    bool called = false;
    uint64_t frame = 0;
    AdPtr ad;
    std::optional<AdError> error;
};

// The events of one shown video, in order.
struct Events {
    std::vector<std::string> names;
    // The callbacks hold this object's address, so it has to stay in place while the ad can still
    // send events. Assigning them replaces handlers set earlier.
    void Hook(FullScreenAd& ad) {
        ad.onOpened = [this] { names.push_back("opened"); };
        ad.onImpression = [this] { names.push_back("impression"); };
        ad.onClicked = [this] { names.push_back("clicked"); };
        ad.onRewarded = [this](const AdReward&) { names.push_back("rewarded"); };
        ad.onFailedToShow = [this](const AdError& e) { names.push_back("failed " + std::to_string(e.code)); };
        ad.onClosed = [this] { names.push_back("closed"); };
    }
    bool Has(const std::string& n) const { return std::find(names.begin(), names.end(), n) != names.end(); }
};

class AdsSystemTest : public ::testing::Test {
protected:
    AdsSystemTest() { ads.SetScreens(std::make_unique<PlainAdScreens>()); }

    World world{7};
    // Must stay below `world`: members are initialised in the order written, and GetAds needs a
    // finished world.
    AdsSystem& ads = GetAds(world);

    void Load(const char* network, Answer& out, AdFormat format = AdFormat::Rewarded, std::string unit = "unit") {
        // `out` is held by reference until the answer comes, so it must live through the frames
        // that follow. The empty handle means no owner: the answer cannot be dropped because an
        // object has gone.
        ads.Network(network).Load(format, unit, {}, [this, &out](AdPtr ad, std::optional<AdError> e) {
            out.called = true;
            out.frame = world.GetTime().frameCount;
            out.ad = std::move(ad);
            out.error = std::move(e);
        });
    }
    // Needs a network named Net that answers within 0.5 s, as the answer is written into a local
    // that ends with this call. Gives null if the load failed. The world moves on by 0.5 s, also
    // for whatever else is pending.
    AdPtr Loaded(AdFormat format) {
        Answer a;
        Load("Net", a, format);
        world.RunFor(0.5f);
        return a.ad;
    }
    bool ScreenShown() { return world.Find("AdScreen") != nullptr; }
    std::string Countdown() { return world.FindPath("AdScreen/AdCountdown")->GetComponent<Text>()->GetText(); }
};

TEST_F(AdsSystemTest, LoadsAnswerOnALaterFrameAfterTheirLatency) {
    const struct {
        const char* name;
        AdNetworkSettings net;
        std::string unit;
        bool answers;
        bool filled;
        int errorCode;
        // The row with the empty unit id has 3 s of latency in its settings but 0 here: a bad
        // request is refused without waiting, though still on the next frame.
        float latency;  // seconds until the answer
    } cases[] = {
        {"fill 100 %", Net(1.0f, 0.5f), "unit", true, true, 0, 0.5f},
        {"fill 0 %", Net(0.0f, 0.5f), "unit", true, false, AdErrorCode::NoFill, 0.5f},
        {"no latency still waits a frame", Net(1.0f, 0.0f), "unit", true, true, 0, 0.0f},
        {"a failing network", Net(1.0f, 0.25f, AdFailure::LoadError), "unit", true, false, AdErrorCode::NetworkError, 0.25f},
        {"an empty unit id", Net(1.0f, 3.0f), "", true, false, AdErrorCode::InvalidRequest, 0.0f},
        {"a network that never answers", Net(1.0f, 0.25f, AdFailure::NoAnswer), "unit", false, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        World w(3);
        AdsSystem& a = GetAds(w);
        a.Configure({{"Net", c.net}});
        w.Step(kFrame);
        Answer got;
        const uint64_t asked = w.GetTime().frameCount;
        a.Network("Net").Load(AdFormat::Interstitial, c.unit, {}, [&](AdPtr ad, std::optional<AdError> e) {
            got = {true, w.GetTime().frameCount, std::move(ad), std::move(e)};
        });
        EXPECT_FALSE(got.called) << c.name << ": never inside the call";
        w.RunFor(5.0f);
        EXPECT_EQ(got.called, c.answers) << c.name;
        EXPECT_EQ(a.Network("Net").PendingLoads(), c.answers ? 0 : 1) << c.name;
        if (!c.answers) continue;
        // At 64 frames a second, 0.5 s gives 32.5, cut to 32 frames after the request, and 0.25 s
        // gives 16. Zero latency gives 0, which the max lifts to 1: the earliest answer is on the
        // next frame.
        const uint64_t expectedFrame = asked + std::max<uint64_t>(1, uint64_t(c.latency * 64.0f + 0.5f));
        EXPECT_EQ(got.frame, expectedFrame) << c.name;
        EXPECT_EQ(got.ad != nullptr, c.filled) << c.name;
        EXPECT_EQ(got.error.has_value(), !c.filled) << c.name;
        if (got.error) {
            EXPECT_EQ(got.error->code, c.errorCode) << c.name;
        }
        if (got.ad) {
            EXPECT_TRUE(got.ad->CanShowAd()) << c.name;
            EXPECT_EQ(got.ad->UnitId(), c.unit);
            EXPECT_EQ(got.ad->NetworkName(), "Net");
        }
    }
}

TEST_F(AdsSystemTest, FillIsDrawnFromASeededStreamThatLeavesTheGameRandomAlone) {
    // Makes 200 loads at even odds in a world of the given seed and writes each outcome as 1 or 0,
    // then takes the game's next random number. With no latency, one step answers them all.
    auto pattern = [](uint64_t seed, uint32_t* gameDraw) {
        World w(seed);
        AdsSystem& a = GetAds(w);
        a.Configure({{"Net", Net(0.5f, 0.0f)}});
        std::string fills;
        for (int i = 0; i < 200; ++i)
            a.Network("Net").Load(AdFormat::Rewarded, "unit", {}, [&](AdPtr ad, std::optional<AdError>) {
                fills += ad ? '1' : '0';
            });
        w.Step(kFrame);
        *gameDraw = w.GetRandom().NextU32();
        return fills;
    };
    uint32_t draw7 = 0, draw7again = 0, draw8 = 0;
    const std::string a = pattern(7, &draw7);
    EXPECT_EQ(a, pattern(7, &draw7again)) << "the same seed repeats";
    EXPECT_NE(a, pattern(8, &draw8));
    const auto ones = std::count(a.begin(), a.end(), '1');
    // At even odds 200 loads give 100 fills on average with a spread of about 7, so 60 to 140 is
    // wide. It catches a fill rate that is ignored, not a slight bias.
    EXPECT_GT(ones, 60);
    EXPECT_LT(ones, 140);
    // The first draw of a fresh world equals the one taken after 200 loads, so the loads took
    // nothing from the game's stream. Sharing it would let ads change what happens in play.
    EXPECT_EQ(draw7, World(7).GetRandom().NextU32()) << "ad traffic does not shift the game's draws";
}

TEST_F(AdsSystemTest, AVideoHoldsTheScreenAndPausesTheGameForItsLength) {
    ads.Configure({{"Net", Net(1.0f, 0.25f)}});
    // A scale other than 1 gives the later check its force: resetting to 1 instead of putting back
    // the old scale would fail it.
    world.SetTimeScale(0.5f);
    AdPtr ad = Loaded(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    Events ev;
    ev.Hook(*ad);
    ad->Show();
    ASSERT_TRUE(ScreenShown());
    EXPECT_EQ(ads.Showing(), ad.get());
    EXPECT_EQ(world.Find("AdScreen")->GetComponent<Canvas>()->sortOrder, AdsSystem::kScreenSortOrder);
    EXPECT_EQ(Canvas::InDrawOrder(world).back()->GetGameObject().GetName(), "AdScreen");
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(GetAudio(world).IsPaused());
    EXPECT_EQ(Countdown(), "Reward in 2");
    EXPECT_TRUE(ev.names.empty()) << "events come on a later frame";
    EXPECT_TRUE(UIQuery::FindClickables(world, "AdCloseButton").empty()) << "no close button before the end";

    const double gameTime = world.GetTime().time;
    // 0.5 s of the 2 s are left, and the countdown rounds up to 1. The video runs on real frame
    // time, as game time stands still at scale 0.
    world.RunFor(1.5f);
    EXPECT_EQ(world.GetTime().time, gameTime) << "game time stands still under the video";
    EXPECT_EQ(Countdown(), "Reward in 1");
    EXPECT_EQ(ev.names, (std::vector<std::string>{"opened", "impression"}));
    world.RunFor(0.5f);
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_FALSE(ev.Has("rewarded")) << "paid on the frame after the end";
    world.Step(kFrame);
    EXPECT_TRUE(ev.Has("rewarded"));

    auto close = UIQuery::FindClickables(world, "AdCloseButton");
    ASSERT_EQ(close.size(), 1u);
    EXPECT_TRUE(UIQuery::Click(*close[0]));
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(ads.Showing(), nullptr);
    EXPECT_EQ(world.GetTime().timeScale, 0.5f) << "the scale from before the video";
    EXPECT_FALSE(GetAudio(world).IsPaused());
    EXPECT_FALSE(ev.Has("closed"));
    world.Step(kFrame);
    EXPECT_EQ(ev.names, (std::vector<std::string>{"opened", "impression", "rewarded", "closed"}));
    EXPECT_TRUE(ad->WatchedToEnd());
    EXPECT_FALSE(ad->CanShowAd()) << "a video is shown once";
}

TEST_F(AdsSystemTest, AVideoClosedBeforeItsEndPaysNothing) {
    ads.Configure({{"Net", Net(1.0f, 0.25f)}});
    AdPtr ad = Loaded(AdFormat::Rewarded);
    Events ev;
    ev.Hook(*ad);
    ad->Show();
    world.RunFor(1.0f);
    EXPECT_TRUE(ads.CloseShowingAd());  // the back button
    world.RunFor(3.0f);
    EXPECT_TRUE(ev.Has("closed"));
    EXPECT_FALSE(ev.Has("rewarded"));
    EXPECT_FALSE(ad->WatchedToEnd());
    EXPECT_FALSE(ads.CloseShowingAd()) << "nothing left to close";
}

TEST_F(AdsSystemTest, ShowingRules) {
    ads.Configure({{"Net", Net(1.0f, 0.25f)}, {"Broken", Net(1.0f, 0.25f, AdFailure::ShowError)}});
    AdPtr first = Loaded(AdFormat::Interstitial);
    AdPtr second = Loaded(AdFormat::Interstitial);
    Answer b;
    Load("Broken", b, AdFormat::Interstitial);
    AdPtr released = Loaded(AdFormat::Interstitial);
    world.RunFor(0.5f);
    ASSERT_TRUE(first && second && b.ad && released);
    Events e1, e2, e3, e4, e5;
    e1.Hook(*first);
    e2.Hook(*second);
    e3.Hook(*b.ad);
    e4.Hook(*released);

    first->Show();
    // Refused with AlreadyShowing, but not used up: the refusal says nothing about the ad itself.
    // The released one below gets NotReady instead.
    second->Show();  // another video holds the screen
    released->Destroy();
    released->Show();
    world.Step(kFrame);
    EXPECT_TRUE(e2.Has("failed " + std::to_string(AdErrorCode::AlreadyShowing)));
    EXPECT_TRUE(e4.Has("failed " + std::to_string(AdErrorCode::NotReady)));
    EXPECT_TRUE(second->CanShowAd()) << "refused while another shows, still good for later";
    world.RunFor(1.0f);
    ads.CloseShowingAd();
    e1.Hook(*first);
    first->Show();  // shown already
    b.ad->Show();   // its network fails every show
    world.Step(kFrame);
    EXPECT_TRUE(e1.Has("failed " + std::to_string(AdErrorCode::NotReady)));
    EXPECT_TRUE(e3.Has("failed " + std::to_string(AdErrorCode::ShowFailed)));
    // A show that its network failed uses the ad up, unlike the refusal above. It must also leave
    // no screen and no paused clock behind.
    EXPECT_FALSE(b.ad->CanShowAd());
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
}

TEST_F(AdsSystemTest, EventsForADestroyedOwnerAreDroppedAndReleasingTakesTheVideoDown) {
    ads.Configure({{"Net", Net(1.0f, 0.25f)}});
    GameObject& owner = world.CreateObject("Owner");
    bool answered = false;
    ads.Network("Net").Load(AdFormat::Rewarded, "unit", owner.Ref(), [&](AdPtr, std::optional<AdError>) { answered = true; });
    // The owner goes before the 0.25 s latency is over. The load still completes and leaves the
    // pending count, but its callback is not called, so code written for the owner does not run
    // after it is gone.
    world.Destroy(&owner);
    world.RunFor(1.0f);
    EXPECT_FALSE(answered);
    EXPECT_EQ(ads.Network("Net").PendingLoads(), 0) << "answered, to nobody";

    AdPtr ad = Loaded(AdFormat::Rewarded);
    Events ev;
    ev.Hook(*ad);
    ad->Show();
    world.RunFor(0.5f);
    // Releasing a video on show works as a silent close: screen and time scale come back at once,
    // and neither a reward nor a closed event follows.
    ad->Destroy();
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    world.RunFor(3.0f);
    EXPECT_FALSE(ev.Has("rewarded"));
    EXPECT_FALSE(ev.Has("closed"));
}

TEST_F(AdsSystemTest, AutoCloseEndsAFinishedVideoOnItsOwn) {
    ads.Configure({{"Net", Net(1.0f, 0.25f)}});
    ads.autoCloseAfter = 0.5f;
    AdPtr ad = Loaded(AdFormat::Interstitial);
    Events ev;
    ev.Hook(*ad);
    ad->Show();
    // 1 s of video and 0.5 s of waiting make 1.5 s. At 1.25 s the video has ended and the screen
    // still stands; 0.25 s more takes it down.
    world.RunFor(1.25f);
    EXPECT_TRUE(ScreenShown());
    world.RunFor(0.25f);
    EXPECT_FALSE(ScreenShown());
    world.Step(kFrame);
    EXPECT_TRUE(ev.Has("closed"));
    EXPECT_FALSE(ev.Has("rewarded")) << "an interstitial pays nothing";
}

TEST_F(AdsSystemTest, ConsentFormAsksOnceAndTheAnswerIsKept) {
    AdNetworkSettings required = Net(1.0f, 0.25f);
    required.consentRequired = true;
    AdNetworkSettings broken = Net(1.0f, 0.25f);
    broken.consentError = "Consent service unavailable";
    ads.Configure({{"Asks", required}, {"Quiet", Net(1.0f, 0.25f)}, {"Broken", broken}});

    std::vector<std::string> got;
    auto note = [&](const char* what) {
        // `what` is copied as a pointer, which suits the string literals passed in. `got` is
        // shared by the callbacks, so the order of answers can be checked across networks.
        return [&got, what](std::optional<AdError> e) { got.push_back(std::string(what) + (e ? ": " + e->message : "")); };
    };
    AdNetwork& asks = ads.Network("Asks");
    AdNetwork& quiet = ads.Network("Quiet");
    asks.RequestConsentInfoUpdate({}, note("asks updated"));
    quiet.RequestConsentInfoUpdate({}, note("quiet updated"));
    ads.Network("Broken").RequestConsentInfoUpdate({}, note("broken updated"));
    EXPECT_FALSE(asks.CanRequestAds()) << "unknown until the update answers";
    world.RunFor(0.5f);
    EXPECT_EQ(got, (std::vector<std::string>{"asks updated", "quiet updated", "broken updated: Consent service unavailable"}));
    EXPECT_EQ(asks.GetConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(quiet.GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_EQ(ads.Network("Broken").GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_TRUE(quiet.CanRequestAds());
    EXPECT_FALSE(asks.CanRequestAds());

    got.clear();
    // Quiet needs no consent, so its callback comes on a later frame with no form shown. Asks
    // opens the form, and its callback is held back until a button is pressed, however long that
    // takes.
    quiet.LoadAndShowConsentFormIfRequired({}, note("quiet form"));
    asks.LoadAndShowConsentFormIfRequired({}, note("asks form"));
    EXPECT_TRUE(ads.IsConsentFormOpen());
    world.RunFor(1.0f);
    EXPECT_EQ(got, (std::vector<std::string>{"quiet form"})) << "the form waits for the player";
    auto decline = UIQuery::FindClickables(world, "ConsentDeclineButton");
    ASSERT_EQ(decline.size(), 1u);
    UIQuery::Click(*decline[0]);
    EXPECT_FALSE(ads.IsConsentFormOpen());
    world.Step(kFrame);
    EXPECT_EQ(got.back(), "asks form");
    // Declining counts as an answer too: ads may be requested, but not personalised ones.
    EXPECT_TRUE(asks.CanRequestAds());
    EXPECT_FALSE(asks.IsPersonalized());

    // The answer is kept with the profile: the next update finds it.
    asks.RequestConsentInfoUpdate({}, note("asks again"));
    world.RunFor(0.5f);
    // The repeated update gives Obtained although the network's settings still require consent, so
    // the player need not be asked a second time.
    EXPECT_EQ(asks.GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(AdsSystemTest, InspectorListsTheNetworksUntilClosed) {
    ads.Configure({{"Net", Net(1.0f, 0.25f)}});
    AdPtr ad = Loaded(AdFormat::Rewarded);
    std::vector<std::string> got;
    ads.Network("Net").OpenAdInspector({}, [&](std::optional<AdError> e) { got.push_back(e ? e->message : "closed"); });
    // The second request is refused on the next frame, while the first one's callback waits for
    // the inspector to close. After one step the list therefore holds the refusal alone.
    ads.Network("Net").OpenAdInspector({}, [&](std::optional<AdError> e) { got.push_back(e ? e->message : "closed"); });
    ASSERT_TRUE(ads.IsInspectorOpen());
    world.Step(kFrame);
    EXPECT_EQ(got, (std::vector<std::string>{"The ad inspector is already open"}));
    const std::string text = world.FindPath("AdInspector/AdInspectorText")->GetComponent<Text>()->GetText();
    // Loading works without initialising the network first, so a network can be listed as not
    // initialised and still have a loaded ad.
    EXPECT_NE(text.find("Net: not initialised"), std::string::npos) << text;
    EXPECT_NE(text.find("rewarded unit: loaded"), std::string::npos) << text;
    auto close = UIQuery::FindClickables(world, "CloseAdInspector");
    ASSERT_EQ(close.size(), 1u);
    UIQuery::Click(*close[0]);
    world.Step(kFrame);
    EXPECT_FALSE(ads.IsInspectorOpen());
    EXPECT_EQ(got.back(), "closed");
}

TEST_F(AdsSystemTest, WithoutScreensAVideoRunsItsLengthPaysAndClosesItselfAtItsEnd) {
    ads.SetScreens(nullptr);
    ads.Configure({{"Net", Net(1.0f, 0.25f)}});
    world.SetTimeScale(0.5f);
    AdPtr ad = Loaded(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(world.GetLog().Contains("no ad screens")) << "nothing was shown yet";
    Events ev;
    ev.Hook(*ad);
    ad->Show();
    EXPECT_EQ(ads.Showing(), ad.get());
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(world.GetLog().Count("Ads: no ad screens are installed"), 1u);
    EXPECT_EQ(world.GetTime().timeScale, 0.0f) << "the game pauses under the video all the same";
    EXPECT_TRUE(GetAudio(world).IsPaused());
    world.RunFor(1.5f);
    EXPECT_EQ(ads.Showing(), ad.get()) << "the video runs its length";
    world.RunFor(0.5f);
    EXPECT_EQ(ads.Showing(), nullptr) << "nobody could press a close button: it closed at its end";
    EXPECT_EQ(world.GetTime().timeScale, 0.5f);
    EXPECT_FALSE(GetAudio(world).IsPaused());
    world.Step(kFrame);
    // With no screen the close comes at the end of the video itself, so one step delivers reward
    // and closing together, reward first.
    EXPECT_EQ(ev.names, (std::vector<std::string>{"opened", "impression", "rewarded", "closed"}));
    EXPECT_TRUE(ad->WatchedToEnd());

    // A video closed before its end still pays nothing; the line is written once.
    AdPtr second = Loaded(AdFormat::Rewarded);
    Events ev2;
    ev2.Hook(*second);
    second->Show();
    world.RunFor(1.0f);
    EXPECT_TRUE(ads.CloseShowingAd());
    world.RunFor(3.0f);
    EXPECT_TRUE(ev2.Has("closed"));
    EXPECT_FALSE(ev2.Has("rewarded"));
    EXPECT_EQ(world.GetLog().Count("Ads: no ad screens are installed"), 1u);
}

TEST_F(AdsSystemTest, WithoutScreensTheConsentFormAndTheInspectorCannotOpen) {
    ads.SetScreens(nullptr);
    AdNetworkSettings required = Net(1.0f, 0.25f);
    required.consentRequired = true;
    ads.Configure({{"Asks", required}});
    AdNetwork& asks = ads.Network("Asks");
    asks.RequestConsentInfoUpdate({}, {});
    world.RunFor(0.5f);
    ASSERT_EQ(asks.GetConsentStatus(), ConsentStatus::Required);

    std::vector<int> codes;
    auto note = [&codes](std::optional<AdError> e) { codes.push_back(e ? e->code : 0); };
    asks.LoadAndShowConsentFormIfRequired({}, note);
    asks.OpenAdInspector({}, note);
    EXPECT_FALSE(ads.IsConsentFormOpen());
    EXPECT_FALSE(ads.IsInspectorOpen());
    EXPECT_TRUE(codes.empty()) << "answers come on a later frame";
    world.Step(kFrame);
    EXPECT_EQ(codes, (std::vector<int>{AdErrorCode::NoScreen, AdErrorCode::NoScreen}));
    // A form that could not open leaves the status as it was: no answer was given, so none is
    // stored and ads stay barred.
    EXPECT_EQ(asks.GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(asks.CanRequestAds());
    EXPECT_EQ(world.GetLog().Count("Ads: no ad screens are installed"), 1u);
}

TEST(AdScreensInstall, ScreensGivenBeforeTheSystemIsMadeWaitForItWithoutMakingIt) {
    World w(7);
    // No system exists yet, so the screens are kept for this world until GetAds makes one.
    // GetSystem just looks and creates nothing, which lets the next line check that.
    SetAdScreens(w, std::make_unique<PlainAdScreens>());
    EXPECT_EQ(w.GetSystem<AdsSystem>(), nullptr) << "made on first use only";
    AdsSystem& a = GetAds(w);
    EXPECT_TRUE(a.HasScreens());
    SetAdScreens(w, nullptr);
    EXPECT_FALSE(a.HasScreens()) << "a system that exists takes them at once";
    World other(7);
    EXPECT_FALSE(GetAds(other).HasScreens()) << "screens are per world";
}

}  // namespace
}  // namespace sl
