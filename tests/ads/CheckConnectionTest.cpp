#include "ads/CheckConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "FrameStep.h"
#include "content/AdsObjects.h"
#include "platform/World.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIQuery.h"

namespace sl {
namespace {

using test::LocalHttpServer;

// The probe as the scenes build it, probing url.
struct ProbeScene {
    // setup runs before the build: the first probe goes out as the object wakes.
    explicit ProbeScene(const std::string& url, float timeout = 1.0f,
                        const std::function<void(WebClient&)>& setup = {}) {
        if (setup) setup(GetWeb(world));
        content::AdsData d;
        d.probeUrl = url;
        d.probeTimeout = timeout;
        world.BeginBuild();
        check = content::AddConnectionCheck(world, d);
        world.EndBuild();
    }
    bool Shown(const char* name) {
        GameObject* o = world.FindPath(std::string("CheckConnection/") + name);
        return o != nullptr;
    }
    Color Status() { return check->connectedSprite->color; }
    // Steps frames (with a short real pause each, for the worker thread) until the first probe
    // is answered; at most bound of wall-clock time.
    int StepUntilAnswered(std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
        const auto end = std::chrono::steady_clock::now() + bound;
        int frames = 0;
        while (check->probes == 0 && std::chrono::steady_clock::now() < end) {
            world.Step(kFrame);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }

    World world;
    Ref<CheckConnection> check;
};

TEST(CheckConnection, ProbesARealServerThroughTheWorker) {
    LocalHttpServer answers(LocalHttpServer::Mode::Answer);
    LocalHttpServer silent(LocalHttpServer::Mode::Silent);
    LocalHttpServer failing(LocalHttpServer::Mode::Answer, 503, "busy");
    const struct {
        const char* name;
        std::string url;
        bool connected;
        const char* logged;
        bool waits;  // the answer cannot come within a frame: the frames must go on meanwhile
    } cases[] = {
        {"a server that answers", answers.Url(), true, "Connection check: online", false},
        {"a closed port", "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", false,
         "Connection check: offline (connection error", false},
        {"a server that never answers", silent.Url(), false, "Connection check: offline (timed out)", true},
        {"a server that answers 503", failing.Url(), false, "Connection check: offline (HTTP 503)", false},
    };
    for (const auto& c : cases) {
        ProbeScene s(c.url, 0.5f, [](WebClient& web) { web.mode = WebMode::Network; });
        EXPECT_TRUE(s.check->IsProbing()) << c.name;
        const int frames = s.StepUntilAnswered();
        ASSERT_EQ(s.check->probes, 1) << c.name;
        // A local answer may come back within the first frame; a time-out cannot.
        if (c.waits) {
            EXPECT_GT(frames, 1) << c.name << ": frames kept stepping while the probe was out";
        }
        EXPECT_EQ(s.check->isConnected, c.connected) << c.name;
        EXPECT_EQ(s.Status(), c.connected ? s.check->connectedColor : s.check->disconnectedColor) << c.name;
        EXPECT_EQ(s.Shown("connectingIndicator"), !c.connected) << c.name;
        EXPECT_TRUE(s.world.GetLog().Contains(c.logged)) << c.name;
    }
    EXPECT_EQ(silent.Accepted(), 1);
}

TEST(CheckConnection, OfflineOpensTheRetryPopupAndRetryShowsItAgainWhileStillOffline) {
    bool online = false;
    ProbeScene s("http://streetline.invalid/", 1.0f, [&online](WebClient& web) {
        web.simulate = [&online](const std::string&) {
            WebResult r;
            r.status = online ? WebStatus::Success : WebStatus::ConnectionError;
            r.httpCode = online ? 200 : 0;
            return r;
        };
    });
    s.world.Step(kFrame);  // the answer of the first probe is taken
    EXPECT_FALSE(s.check->isConnected);
    EXPECT_TRUE(s.Shown("connectingIndicator"));
    EXPECT_FALSE(s.Shown("retryPopup"));
    s.world.RunFor(2.75f);
    EXPECT_FALSE(s.Shown("retryPopup"));
    s.world.RunFor(0.25f);
    EXPECT_TRUE(s.Shown("retryPopup")) << "3 s after the failed probe";
    EXPECT_FALSE(s.Shown("connectingIndicator"));

    const int probes = s.check->probes;
    auto retry = UIQuery::FindClickables(s.world, "RetryNow");
    ASSERT_EQ(retry.size(), 1u);
    UIQuery::Click(*retry[0]);
    EXPECT_FALSE(s.Shown("retryPopup"));
    EXPECT_TRUE(s.Shown("connectingIndicator"));
    s.world.RunFor(1.0f);
    EXPECT_EQ(s.check->probes, probes) << "the retry sends no probe of its own";
    EXPECT_FALSE(s.Shown("retryPopup"));
    s.world.RunFor(1.0f);
    EXPECT_TRUE(s.Shown("retryPopup")) << "still offline after 2 s";

    online = true;  // the next probe goes out 5 s after the last answer
    s.world.RunFor(5.25f);
    EXPECT_TRUE(s.check->isConnected);
    EXPECT_EQ(s.Status(), s.check->connectedColor);
    EXPECT_FALSE(s.Shown("retryPopup"));
    EXPECT_FALSE(s.Shown("connectingIndicator"));
    EXPECT_EQ(s.world.GetLog().Count("Connection check: online"), 1u) << "only changes are logged";
}

TEST(CheckConnection, ProbesEveryFiveSecondsInOneLoopUntilStopped) {
    ProbeScene s("http://streetline.invalid/");
    s.world.Step(kFrame);
    s.check->StartConnectionCheck();  // a second start keeps the one loop
    s.world.RunFor(10.5f);
    EXPECT_EQ(s.check->probes, 3) << "at 0, 5 and 10 s";
    EXPECT_EQ(GetWeb(s.world).RequestCount(), 3);
    s.world.SetTimeScale(0.0f);  // a popup freezes the game; the device still probes
    s.world.RunFor(5.0f);
    EXPECT_EQ(s.check->probes, 4);
    s.check->StopConnectionCheck();
    s.world.RunFor(10.0f);
    EXPECT_EQ(s.check->probes, 4);
    EXPECT_FALSE(s.check->IsChecking());
    s.check->StartConnectionCheck();
    s.world.Step(kFrame);
    s.world.Step(kFrame);
    EXPECT_EQ(s.check->probes, 5);
}

}  // namespace
}  // namespace sl
