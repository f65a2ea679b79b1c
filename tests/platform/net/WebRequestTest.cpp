/*
 * Checks web requests against real loopback sockets, and the per-world client that can also answer
 * without a network. The request tests start local servers, issue a request and poll it through
 * Await, then compare status, HTTP code, error text and timing. The client test asks for one
 * closed port three times, as simulated by default, with its own simulate function and over the
 * network, so only the client's settings change between the calls.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/World.h"
#include "platform/net/LocalHttpServer.h"

namespace sl {
namespace {

using Clock = std::chrono::steady_clock;
using test::LocalHttpServer;

// Polls as the main thread would, once every few milliseconds, for at most bound.
const WebResult& Await(WebRequest& req, std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
    // If the bound passes first, the result returned is still that of an unfinished request, so
    // callers check IsDone as well. It is returned by reference, so the request has to outlive its
    // use.
    const auto end = Clock::now() + bound;
    while (!req.IsDone() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return req.Result();
}

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TEST(WebRequest, GetAgainstLocalServers) {
    LocalHttpServer ok(LocalHttpServer::Mode::Answer, 200, "hello");
    LocalHttpServer missing(LocalHttpServer::Mode::Answer, 404, "gone");
    LocalHttpServer silent(LocalHttpServer::Mode::Silent);
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
    // Only the two servers that answer yield an HTTP code, and a 404 keeps its code while counting
    // as an error. Where no reply arrives the code stays 0 and the status alone tells a refusal
    // from a time-out.
    const struct {
        const char* name;
        std::string url;
        float timeout;
        WebStatus status;
        long httpCode;
    } cases[] = {
        {"answers 200", ok.Url("/generate"), 2.0f, WebStatus::Success, 200},
        {"answers 404", missing.Url(), 2.0f, WebStatus::HttpError, 404},
        {"refuses the connection", refused, 2.0f, WebStatus::ConnectionError, 0},
        {"accepts and stays silent", silent.Url(), 0.5f, WebStatus::TimedOut, 0},
        {"not a web address", "file:///etc/hostname", 2.0f, WebStatus::ConnectionError, 0},
    };
    for (const auto& c : cases) {
        // Taken before the request is made, so the time-out check below covers the whole wait. Its
        // limit of 0.45 s leaves a little slack under the 0.5 s asked for.
        const auto start = Clock::now();
        auto req = WebRequest::Get(c.url, c.timeout);
        // A fast local answer may already be in; a success is never seen before the request is
        // done (done stays done, so asking after the result is sound).
        if (req->Result().Ok()) {
            EXPECT_TRUE(req->IsDone()) << c.name << ": a pending result is not a success";
        }
        const WebResult& r = Await(*req);
        ASSERT_TRUE(req->IsDone()) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name << ": " << Describe(r);
        EXPECT_EQ(r.httpCode, c.httpCode) << c.name;
        EXPECT_EQ(r.Ok(), c.status == WebStatus::Success) << c.name;
        // The error text is empty exactly when the request succeeded, so each failing row must
        // explain itself.
        EXPECT_EQ(r.error.empty(), r.Ok()) << c.name;
        if (c.status == WebStatus::TimedOut) {
            EXPECT_GE(SecondsSince(start), 0.45) << "the time-out was honoured";
        }
    }
    // One connection in total: a request that timed out is not tried again.
    EXPECT_EQ(silent.Accepted(), 1);
}

TEST(WebRequest, BodyIsKeptAndDestroyingARunningRequestDoesNotWaitForItsTimeOut) {
    LocalHttpServer ok(LocalHttpServer::Mode::Answer, 200, "hello");
    auto done = WebRequest::Get(ok.Url(), 2.0f);
    EXPECT_EQ(Await(*done).body, "hello");

    LocalHttpServer silent(LocalHttpServer::Mode::Silent);
    // The 60 s time-out is far above the 10 s allowed below, so waiting it out would fail the
    // test. The loop that follows waits for the server to accept, so the request is truly under
    // way when it is destroyed.
    auto req = WebRequest::Get(silent.Url(), 60.0f);
    while (silent.Accepted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto start = Clock::now();
    req.reset();
    EXPECT_LT(SecondsSince(start), 10.0) << "an abandoned request must not hold the main thread";
}

TEST(WebClient, SimulatedUnlessSwitchedToTheNetwork) {
    World world;
    WebClient& web = GetWeb(world);
    // Both calls give the same client, so the settings changed below apply to the world's later
    // requests.
    EXPECT_EQ(&web, &GetWeb(world));
    // Nothing listens there: only a simulated answer can be a success.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()) + "/";
    auto a = web.Get(nowhere, 1.0f);
    ASSERT_TRUE(a->IsDone()) << "a simulated request is answered at once";
    EXPECT_TRUE(a->Result().Ok());

    // Replaces the default success with an answer made from the address. Finding that address in
    // the error shows that the function was called with the one requested.
    web.simulate = [](const std::string& url) {
        WebResult r;
        r.status = WebStatus::ConnectionError;
        r.error = "offline: " + url;
        return r;
    };
    auto b = web.Get(nowhere, 1.0f);
    EXPECT_EQ(b->Result().status, WebStatus::ConnectionError);
    EXPECT_EQ(b->Result().error, "offline: " + nowhere);

    web.mode = WebMode::Network;
    auto c = web.Get(nowhere, 1.0f);
    EXPECT_EQ(Await(*c).status, WebStatus::ConnectionError);
    // Simulated and network requests are counted alike: a, b and c.
    EXPECT_EQ(web.RequestCount(), 3);
}

}  // namespace
}  // namespace sl
