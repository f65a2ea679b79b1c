#pragma once
// Web requests: one HTTP GET through libcurl on a worker thread, bounded by a time-out. The main
// thread never waits on it: it polls IsDone() once a frame and then reads Result(), so the
// result is always taken on the main thread.
//
//   auto req = GetWeb(world).Get(url, 5.0f);
//   co_await WaitUntil([&] { return req->IsDone(); });
//   if (req->Result().Ok()) ...
//
// Destroying a request that is still running aborts the transfer and joins the worker; the
// worker waits on its sockets and on a wake-up signal together, so the abort is taken at once
// and the main thread is never held up.
//
// A world's WebClient decides where requests go. By default they are simulated, so tests and
// headless runs end the same on every machine: each is answered at once by `simulate`, or with
// HTTP 200 when that is unset. The window app (and a test of the real thing) switches the
// client to WebMode::Network, and requests go out through libcurl.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace sl {

class World;

enum class WebStatus : int {
    Pending,
    Success,        // an HTTP answer of 2xx (after at most a few redirects)
    HttpError,      // the server answered with another status
    ConnectionError,  // refused, unreachable, unresolved, broken
    TimedOut,       // no complete answer within the time-out
    Aborted,        // given up by the game
};

struct WebResult {
    WebStatus status = WebStatus::Pending;
    long httpCode = 0;
    std::string error;  // what went wrong, for the log; empty on success
    std::string body;   // the first kMaxBody bytes of the answer
    bool Ok() const { return status == WebStatus::Success; }
};

class WebRequest {
public:
    // Bodies beyond this are cut short; the probe and the game only need to know an answer came.
    static constexpr size_t kMaxBody = 1 << 20;

    // Starts a GET of an http or https address on a worker thread. The whole request
    // (resolving, connecting, answering) is given up after timeoutSeconds.
    static std::unique_ptr<WebRequest> Get(std::string url, float timeoutSeconds);
    // A request that is already answered (simulated networks, tests).
    static std::unique_ptr<WebRequest> Answered(WebResult result);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once IsDone(); a pending result before that.
    const WebResult& Result() const;
    // Asks the worker to give up; the result becomes Aborted unless it was already done.
    void Abort();
    const std::string& Url() const { return url_; }

private:
    WebRequest() = default;
    void Run(float timeoutSeconds);
    static size_t Write(char* data, size_t size, size_t count, void* self);

    std::string url_;
    WebResult result_;
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    void* multi_ = nullptr;  // the transfer's curl multi handle: made and freed on the main thread
    std::thread worker_;
};

enum class WebMode : int { Simulated, Network };

// The world's way to the web.
class WebClient {
public:
    WebMode mode = WebMode::Simulated;
    // The simulated answer to a request; unset: HTTP 200.
    std::function<WebResult(const std::string& url)> simulate;

    std::unique_ptr<WebRequest> Get(const std::string& url, float timeoutSeconds);
    // Requests made so far (tools, tests).
    int RequestCount() const { return requests_; }

private:
    int requests_ = 0;
};

// The world's web client; it lives as long as the world.
WebClient& GetWeb(World& world);

// Text for the log: "success", "HTTP 404", "connection error: ...", "timed out".
std::string Describe(const WebResult& result);

}  // namespace sl
