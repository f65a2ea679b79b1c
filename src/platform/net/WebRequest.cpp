/*
 * Runs HTTP GETs on a worker thread and hands the outcome back through one atomic flag. Until
 * done_ is set, result_ belongs to the worker: curl's write callback fills its body, Run stores
 * the final result, and the release store publishes it to readers that see IsDone(). Aborting goes
 * the other way, through abort_ and a wake-up of the curl multi handle. WebClient chooses between
 * such a transfer and a request that is finished from the start.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <curl/curl.h>

#include "platform/World.h"

namespace sl {

namespace {

// curl_global_init is not thread-safe: run it once, from the first request on the main thread.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr float kMinTimeout = 0.05f;
constexpr float kMaxTimeout = 600.0f;

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds) {
    InitCurlOnce();
    std::unique_ptr<WebRequest> req(new WebRequest());
    req->url_ = std::move(url);
    // curl reads a time-out of 0 as "none": a silent server would then hold the worker forever.
    if (!std::isfinite(timeoutSeconds)) timeoutSeconds = kMaxTimeout;
    // Infinity and NaN became 600 s above, as a clamp would let NaN through; a negative time-out
    // becomes 0.05 s here.
    timeoutSeconds = std::clamp(timeoutSeconds, kMinTimeout, kMaxTimeout);
    req->multi_ = curl_multi_init();
    WebRequest* self = req.get();
    // The worker reads url_ and multi_ without a lock, so both are set before it starts. The raw
    // pointer stays valid because the destructor joins the thread and moving the unique_ptr does
    // not move the object.
    req->worker_ = std::thread([self, timeoutSeconds] { self->Run(timeoutSeconds); });
    return req;
}

std::unique_ptr<WebRequest> WebRequest::Answered(WebResult result) {
    std::unique_ptr<WebRequest> req(new WebRequest());
    // A caller that waited for IsDone() must not then read Pending, so that status is turned into
    // a failure.
    if (result.status == WebStatus::Pending) result.status = WebStatus::ConnectionError;
    req->result_ = std::move(result);
    req->done_.store(true, std::memory_order_release);
    return req;
}

// The order matters: the abort ends the worker's loop, the join waits until nothing uses the multi
// handle, and then the handle is freed. An answered request has neither thread nor handle.
WebRequest::~WebRequest() {
    Abort();
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebRequest::Abort() {
    // Set before the wake-up, so the woken worker finds it. A wake-up sent just before the worker
    // starts to wait is not lost: the next poll returns at once.
    abort_.store(true, std::memory_order_relaxed);
    // Wakes the worker out of its wait on the sockets; safe from any thread.
    if (multi_ && !IsDone()) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

const WebResult& WebRequest::Result() const {
    static const WebResult pending;
    return IsDone() ? result_ : pending;
}

size_t WebRequest::Write(char* data, size_t size, size_t count, void* self) {
    auto* req = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    std::string& body = req->result_.body;
    // curl takes any return value other than n as a write error, so surplus bytes are dropped yet
    // reported as taken. With room for 10 bytes, a chunk of 100 appends 10 and returns 100.
    if (body.size() < kMaxBody) body.append(data, std::min(n, kMaxBody - body.size()));
    return n;
}

void WebRequest::Run(float timeoutSeconds) {
    WebResult r;
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* curl = multi ? curl_easy_init() : nullptr;
    if (!curl) {
        r.status = WebStatus::ConnectionError;
        r.error = "could not start a transfer";
    } else {
        char errbuf[CURL_ERROR_SIZE] = {};
        const long ms = std::lround(timeoutSeconds * 1000.0f);
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects have an allow-list of their own; the line above covers just the first address.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
        // Signals cannot be used for time-outs on a worker thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Streetline/0.1");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_multi_add_handle(multi, curl);

        CURLcode code = CURLE_OK;
        bool finished = false;
        int running = 1;
        while (!finished) {
            if (abort_.load(std::memory_order_relaxed)) break;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                // A failing code together with finished makes this end as a connection error and
                // not as aborted.
                code = CURLE_FAILED_INIT;
                finished = true;
                break;
            }
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg == CURLMSG_DONE) {
                    code = msg->data.result;
                    finished = true;
                }
            }
            if (!finished) curl_multi_poll(multi, nullptr, 0, 250, nullptr);
        }
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpCode);
        // The callback wrote into result_, which r replaces below, so the body is moved over
        // first.
        r.body = std::move(result_.body);
        if (!finished) {
            r.status = WebStatus::Aborted;
            r.error = "aborted";
        } else if (code == CURLE_OK) {
            // To curl a 404 is a completed transfer, so the HTTP code has to tell success from an
            // error answer.
            r.status = r.httpCode >= 200 && r.httpCode < 300 ? WebStatus::Success : WebStatus::HttpError;
            if (!r.Ok()) r.error = "HTTP " + std::to_string(r.httpCode);
        } else {
            r.status = code == CURLE_OPERATION_TIMEDOUT ? WebStatus::TimedOut : WebStatus::ConnectionError;
            r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
        }
        // The easy handle leaves the multi handle before it is freed, and errbuf outlives it.
        curl_multi_remove_handle(multi, curl);
        curl_easy_cleanup(curl);
    }
    result_ = std::move(r);
    done_.store(true, std::memory_order_release);
}

std::unique_ptr<WebRequest> WebClient::Get(const std::string& url, float timeoutSeconds) {
    ++requests_;
    if (mode == WebMode::Network) return WebRequest::Get(url, timeoutSeconds);
    if (simulate) return WebRequest::Answered(simulate(url));
    WebResult ok;
    ok.status = WebStatus::Success;
    ok.httpCode = 200;
    return WebRequest::Answered(std::move(ok));
}

WebClient& GetWeb(World& world) { return world.Static<WebClient>(); }

std::string Describe(const WebResult& r) {
    switch (r.status) {
        case WebStatus::Pending: return "pending";
        case WebStatus::Success: return "success";
        case WebStatus::HttpError: return "HTTP " + std::to_string(r.httpCode);
        case WebStatus::ConnectionError: return "connection error: " + r.error;
        case WebStatus::TimedOut: return "timed out";
        case WebStatus::Aborted: return "aborted";
    }
    return "unknown";
}

}  // namespace sl
