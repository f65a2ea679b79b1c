// The simulated networks' shared machinery.
//
// Index:
//   [Networks]   construction, Network, Configure
//   [Screens]    SetScreens, SetAdScreens
//   [Queue]      Post, Deliver, BeginFrame
//   [Videos]     MakeAd, Show, AdvanceVideo, EndShowing, Release, Close / Click
//   [Consent]    the consent form
//   [Inspector]  the debugging screen

#include "platform/ads/AdsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Text.h"

namespace sl {

namespace {

// Mixed into the seed so the ad stream is not the game's own stream replayed.
constexpr uint64_t kSeedSalt = 0xAD5EED5A17ull;
// Slack, in seconds, for time comparisons: summed frame lengths can land a hair short of a due
// time, which would otherwise cost one more frame.
constexpr double kEpsilon = 1e-6;

// Screens installed on a world before its ad system was made; the system takes them when it is.
struct PendingAdScreens {
    // Owned here until the AdsSystem constructor moves it out.
    std::unique_ptr<AdScreenBuilder> screens;
};

const char* FailureName(AdFailure f) {
    switch (f) {
        case AdFailure::None: return "none";
        case AdFailure::LoadError: return "load error";
        case AdFailure::ShowError: return "show error";
        case AdFailure::NoAnswer: return "no answer";
    }
    return "none";
}

const char* StateName(FullScreenAd::State s) {
    switch (s) {
        case FullScreenAd::State::Loaded: return "loaded";
        case FullScreenAd::State::Showing: return "showing";
        case FullScreenAd::State::Done: return "done";
        case FullScreenAd::State::Destroyed: return "released";
    }
    return "";
}

// Two significant digits: 0.25 gives "0.25", 1.5 gives "1.5".
std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2g", static_cast<double>(s));
    return buf;
}

}  // namespace

// ============================================================================================
// [Networks]
// ============================================================================================

AdsSystem::AdsSystem(World& world) : world_(world) {
    Random copy = world.GetRandom();  // a copy: the world's own sequence is left untouched
    // The seed comes from the state of the world's generator at this moment, so creating the
    // system after a different number of game draws gives a different ad stream.
    rng_.Seed((uint64_t(copy.NextU32()) << 32 | copy.NextU32()) ^ kSeedSalt);
    // Stays null when nothing was installed beforehand; Screens reports that when a screen is
    // first needed.
    screens_ = std::move(world.Static<PendingAdScreens>().screens);
}

AdsSystem::~AdsSystem() {
    // Videos the game still holds must not reach back into a system that is gone.
    for (auto& w : ads_)
        if (AdPtr ad = w.lock()) ad->system_ = nullptr;
}

// Makes the network on first use, with its configured settings or the shared fallback. Networks
// are held by pointer, so the returned reference stays valid as others are added.
AdNetwork& AdsSystem::Network(std::string_view name) {
    auto it = networks_.find(name);
    if (it != networks_.end()) return *it->second;
    auto conf = configured_.find(name);
    const AdNetworkSettings& s = conf != configured_.end() ? conf->second : others_;
    auto net = std::make_unique<AdNetwork>(*this, std::string(name), s);
    AdNetwork& ref = *net;
    networks_.emplace(std::string(name), std::move(net));
    return ref;
}

bool AdsSystem::HasNetwork(std::string_view name) const { return networks_.count(name) > 0; }

// Replaces the whole configuration and pushes it into networks already made, overwriting settings
// changed on them directly. A network missing from byName falls back to others. Loads already
// queued keep the outcome and latency they drew.
void AdsSystem::Configure(std::map<std::string, AdNetworkSettings, std::less<>> byName,
                          AdNetworkSettings others) {
    configured_ = std::move(byName);
    others_ = std::move(others);
    for (auto& [name, net] : networks_) {
        auto conf = configured_.find(name);
        net->settings = conf != configured_.end() ? conf->second : others_;
    }
}

// ============================================================================================
// [Screens]
// ============================================================================================

void AdsSystem::SetScreens(std::unique_ptr<AdScreenBuilder> screens) {
    screens_ = std::move(screens);
}

// May return null, so each caller needs a path without screens: Show lets the video close itself,
// while the consent form and the inspector answer with NoScreen.
AdScreenBuilder* AdsSystem::Screens() {
    if (!screens_)
        world_.GetLog().WriteOnce("AdsSystem.NoScreens",
                                  "Ads: no ad screens are installed; videos close themselves at "
                                  "their end, the consent form and the inspector cannot open");
    return screens_.get();
}

// Doesn't create the ad system just to hold the screens: without one they wait in the world's
// statics, and a second call before the system exists replaces the first.
void SetAdScreens(World& world, std::unique_ptr<AdScreenBuilder> screens) {
    if (auto* ads = world.GetSystem<AdsSystem>())
        ads->SetScreens(std::move(screens));
    else
        world.Static<PendingAdScreens>().screens = std::move(screens);
}

// ============================================================================================
// [Queue]
// ============================================================================================

void AdsSystem::Post(const ObjectRef& owner, float delaySeconds, std::function<void()> call,
                     std::function<void()> bookkeeping) {
    const Time& t = world_.GetTime();
    Event e;
    e.seq = nextSeq_++;
    // Deliver wants a strictly later frame than this one, so even a call with no delay never runs
    // inside the request that posted it.
    e.frame = t.frameCount;
    // Due times use unscaled time, so answers keep coming while a video holds the time scale at 0.
    // A negative or non-finite delay counts as 0.
    e.due = t.unscaledTime + (std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0f);
    e.owner = owner;
    e.call = std::move(call);
    e.bookkeeping = std::move(bookkeeping);
    queue_.push_back(std::move(e));
}

// Splits the queue into due and later events and stores the later ones back before running
// anything. Callbacks can then post into queue_ without disturbing the loop over due.
void AdsSystem::Deliver() {
    const Time& t = world_.GetTime();
    std::vector<Event> due;
    std::vector<Event> later;
    for (Event& e : queue_)
        (e.frame < t.frameCount && e.due <= t.unscaledTime + kEpsilon ? due : later).push_back(std::move(e));
    queue_ = std::move(later);
    // Runs events in the order they fell due, not the order posted: if delays of 0.5 and 0.2 s
    // both expire in one long frame, the 0.2 s one goes first. Equal due times fall back to
    // posting order.
    std::stable_sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Callbacks may post more; those wait for a later frame.
    for (Event& e : due) {
        // Runs whether or not the owner lives, and ahead of the call, so the callback sees updated
        // state.
        if (e.bookkeeping) e.bookkeeping();
        // Checked for each event just before its call, so a callback that destroys the owner
        // silences that owner's remaining events in this batch. A null handle means there never
        // was an owner; a set handle that finds nothing means it was destroyed.
        const bool ownerLives = e.owner.Handle().IsNull() || e.owner.Get() != nullptr;
        if (ownerLives && e.call) e.call();
    }
}

// Videos advance on unscaled time because Show sets the time scale to 0. Whatever the advance
// posts carries the current frame number, so the Deliver that follows leaves it for a later frame.
void AdsSystem::BeginFrame(World& world) {
    AdvanceVideo(world.GetTime().unscaledDeltaTime);
    Deliver();
    if (auto* t = inspectorText_ ? inspectorText_->GetComponent<Text>() : nullptr)
        t->SetPlainText(InspectorText());
}

// ============================================================================================
// [Videos]
// ============================================================================================

AdPtr AdsSystem::MakeAd(AdNetwork& network, std::string unitId, AdFormat format, ObjectRef owner) {
    // The system keeps only a weak pointer: a video lives as long as its holder, a queued event or
    // showing_ keeps it.
    auto ad = std::make_shared<FullScreenAd>(this, nextAdId_++, network.Name(), std::move(unitId),
                                             format, owner);
    // Expired entries are swept only once the list reaches 64, which spares a scan on each load.
    // Videos still alive stay, so the list can grow past 64.
    if (ads_.size() >= 64) std::erase_if(ads_, [](const auto& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

// Read from the current settings on each call, so Configure can lengthen or shorten a video that
// is already playing. A negative or non-finite length counts as 0.
float AdsSystem::VideoLength(const FullScreenAd& ad) {
    const AdNetworkSettings& s = Network(ad.network_).settings;
    const float len = ad.format_ == AdFormat::Rewarded ? s.rewardedLength : s.interstitialLength;
    return std::isfinite(len) ? std::max(0.0f, len) : 0.0f;
}

// Refuses or starts the video, then takes over the screen, game time and sound until EndShowing
// gives them back. Results, refusals included, reach the game through the queue, never from inside
// this call.
void AdsSystem::Show(FullScreenAd& ad) {
    // Captured by the queued callbacks so the video outlives a caller that drops it. This needs
    // the video to be held by a shared pointer, as MakeAd arranges.
    AdPtr self = ad.shared_from_this();
    auto fail = [&](int code, const char* message) {
        Post(ad.owner_, 0.0f, [self, code, message] {
            if (self->onFailedToShow) self->onFailedToShow(AdError{code, message});
        });
    };
    if (ad.state_ != FullScreenAd::State::Loaded) {
        fail(AdErrorCode::NotReady, "The ad has already been shown or released");
        return;
    }
    // The refused video stays Loaded, so it can be shown once the current one closes.
    if (showing_) {
        fail(AdErrorCode::AlreadyShowing, "Another ad is showing");
        return;
    }
    AdNetwork& net = Network(ad.network_);
    if (net.settings.failure == AdFailure::ShowError) {
        // A simulated show failure uses the video up: another Show answers NotReady.
        ad.state_ = FullScreenAd::State::Done;
        fail(AdErrorCode::ShowFailed, "The ad failed to show");
        return;
    }

    showing_ = self;
    ad.state_ = FullScreenAd::State::Showing;
    elapsed_ = 0.0f;
    ended_ = false;
    ++net.videosShown_;

    // Both the time scale and the pause state are read before being overwritten, as EndShowing
    // needs the values from before the video.
    savedTimeScale_ = world_.GetTime().timeScale;
    world_.SetTimeScale(0.0f);
    AudioSystem& audio = GetAudio(world_);
    savedAudioPaused_ = audio.IsPaused();
    audio.SetPaused(true);

    // Must be false during the advance below, whatever the previous video left in it.
    closesItself_ = false;
    AdScreenBuilder* screens = Screens();
    if (screens) {
        const std::string title =
            net.Name() + (ad.format_ == AdFormat::Rewarded ? " - rewarded video" : " - video ad");
        auto screen = screens->BuildVideoScreen(
            world_, kScreenSortOrder, title, [this] { ClickShowingAd(); },
            [this] { CloseShowingAd(); });
        screen_ = screen.root;
        countdown_ = screen.countdown;
        closeButton_ = screen.close;
    }
    // Advancing by nothing writes the first countdown text at once, so the card isn't blank until
    // the next frame.
    AdvanceVideo(0.0f);
    // Set after the first advance, so even a video of no length closes on a frame, never
    // inside Show.
    closesItself_ = !screens;

    // Both events normally fall due together, and posting order puts onOpened ahead of
    // onImpression.
    Post(ad.owner_, 0.0f, [self] { if (self->onOpened) self->onOpened(); });
    Post(ad.owner_, 0.0f, [self] { if (self->onImpression) self->onImpression(); });
}

void AdsSystem::AdvanceVideo(float dt) {
    if (!showing_) return;
    elapsed_ += dt;
    const float length = VideoLength(*showing_);
    const bool rewarded = showing_->format_ == AdFormat::Rewarded;
    // ended_ latches the end, so the reward is posted and the close button revealed once per
    // video, however long it stays open afterwards.
    if (!ended_ && elapsed_ + kEpsilon >= length) {
        ended_ = true;
        showing_->watched_ = true;
        if (GameObject* close = closeButton_.Get()) close->SetActive(true);
        if (rewarded) {
            AdPtr self = showing_;
            // The reward is earned at the video's end, not at its close, so it is queued while the
            // card is still up.
            Post(self->owner_, 0.0f, [self] { if (self->onRewarded) self->onRewarded(AdReward{}); });
        }
    }
    if (GameObject* c = countdown_.Get()) {
        std::string text;
        if (ended_) {
            text = rewarded ? "Reward earned" : "Ad finished";
        } else {
            // Rounds up, so a 15 s video reads 15 at the start and still 15 at 0.5 s, then 1
            // during its last second. The epsilon stops a tiny remainder, such as 14.0000005 s,
            // from showing as 15.
            const int left = static_cast<int>(std::ceil(length - elapsed_ - kEpsilon));
            text = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(std::max(left, 1));
        }
        if (auto* t = c->GetComponent<Text>()) t->SetPlainText(text);
    }
    // A negative autoCloseAfter turns this off. With a 15 s video and a value of 2, the video
    // closes once 17 s have passed.
    const bool autoClose =
        autoCloseAfter >= 0.0f && elapsed_ + kEpsilon >= length + autoCloseAfter;
    if (ended_ && (closesItself_ || autoClose)) EndShowing(true);
}

// The common end of a video, whether closed by the player, by itself or by Release.
void AdsSystem::EndShowing(bool reportClose) {
    // showing_ is emptied before anything else, so a nested call finds no video and returns; the
    // local pointer keeps the video alive for the rest of this method.
    AdPtr ad = std::move(showing_);
    showing_.reset();
    if (!ad) return;
    // A video already in another state, such as Destroyed, keeps it.
    if (ad->state_ == FullScreenAd::State::Showing) ad->state_ = FullScreenAd::State::Done;
    world_.Destroy(screen_);
    screen_.Reset();
    countdown_.Reset();
    closeButton_.Reset();
    // A popup that froze the game while the video showed keeps it frozen.
    if (world_.GetTime().timeScale == 0.0f) world_.SetTimeScale(savedTimeScale_);
    // Restores the earlier pause state instead of simply resuming, so sound the game had paused
    // stays paused.
    if (auto* audio = world_.GetSystem<AudioSystem>()) audio->SetPaused(savedAudioPaused_);
    if (reportClose) Post(ad->owner_, 0.0f, [ad] { if (ad->onClosed) ad->onClosed(); });
}

// Takes down the screen only if this very video is on it, and without onClosed, as the game itself
// let go of the video.
void AdsSystem::Release(FullScreenAd& ad) {
    if (showing_.get() == &ad) EndShowing(false);
}

// Doesn't check that the video has ended: closing at 5 s of a 15 s rewarded video posts onClosed
// and no reward.
bool AdsSystem::CloseShowingAd() {
    if (!showing_) return false;
    EndShowing(true);
    return true;
}

// A click leaves the video running; each one posts its own onClicked.
bool AdsSystem::ClickShowingAd() {
    if (!showing_) return false;
    AdPtr self = showing_;
    Post(self->owner_, 0.0f, [self] { if (self->onClicked) self->onClicked(); });
    return true;
}

// ============================================================================================
// [Consent]
// ============================================================================================

bool AdsSystem::IsConsentFormOpen() const { return consentForm_.Get() != nullptr; }

void AdsSystem::OpenConsentForm(AdNetwork& network, ObjectRef owner, AdNetwork::Done dismissed) {
    // One form at a time is shared by all networks. The second caller gets an error, while the
    // first caller's callback stays in place for the player's answer.
    if (IsConsentFormOpen()) {
        Post(owner, 0.0f, [dismissed] {
            if (dismissed) dismissed(AdError{AdErrorCode::ConsentError, "The consent form is already showing"});
        });
        return;
    }
    AdScreenBuilder* screens = Screens();
    if (!screens) {
        Post(owner, 0.0f, [dismissed] {
            if (dismissed)
                dismissed(AdError{AdErrorCode::NoScreen, "No ad screens: the consent form cannot be shown"});
        });
        return;
    }
    // Set before the form is built, since AnswerConsent ignores answers while no network is
    // recorded.
    consentNetwork_ = &network;
    consentOwner_ = owner;
    consentDismissed_ = std::move(dismissed);
    // The sort orders stack the screens: video lowest, consent form one above it, inspector one
    // above that.
    consentForm_ = screens->BuildConsentForm(
        world_, kScreenSortOrder + 1, network.Name(),
        [this](bool personalised) { AnswerConsent(personalised); });
}

void AdsSystem::AnswerConsent(bool personalised) {
    // Later taps on the same form end here, because the first answer clears consentNetwork_.
    if (!consentNetwork_) return;
    // Declining stores 0 rather than nothing. The key then exists, so the next consent update
    // reads Obtained and the player isn't asked again.
    world_.Prefs().SetInt(consentNetwork_->ConsentKey(), personalised ? 1 : 0);
    consentNetwork_->consent_ = ConsentStatus::Obtained;
    consentNetwork_ = nullptr;
    world_.Destroy(consentForm_);
    consentForm_.Reset();
    Post(consentOwner_, 0.0f, [done = std::move(consentDismissed_)] { if (done) done(std::nullopt); });
    // A moved-from std::function may hold anything, so it is emptied explicitly.
    consentDismissed_ = nullptr;
    consentOwner_.Reset();
}

// ============================================================================================
// [Inspector]
// ============================================================================================

bool AdsSystem::IsInspectorOpen() const { return inspector_.Get() != nullptr; }

// The inspector is shared by all networks, so a request through any of them is refused while one
// is open.
void AdsSystem::OpenInspector(ObjectRef owner, AdNetwork::Done closed) {
    if (IsInspectorOpen()) {
        Post(owner, 0.0f, [closed] {
            if (closed) closed(AdError{AdErrorCode::InspectorOpen, "The ad inspector is already open"});
        });
        return;
    }
    AdScreenBuilder* screens = Screens();
    if (!screens) {
        Post(owner, 0.0f, [closed] {
            if (closed)
                closed(AdError{AdErrorCode::NoScreen, "No ad screens: the ad inspector cannot be shown"});
        });
        return;
    }
    auto screen =
        screens->BuildInspector(world_, kScreenSortOrder + 2, [this] { CloseInspector(); });
    inspector_ = screen.root;
    inspectorText_ = screen.text;
    inspectorOwner_ = owner;
    inspectorClosed_ = std::move(closed);
    // Fills the report now; the next refresh comes only with BeginFrame.
    if (GameObject* o = inspectorText_.Get())
        if (auto* t = o->GetComponent<Text>()) t->SetPlainText(InspectorText());
}

void AdsSystem::CloseInspector() {
    // The close callback may fire repeatedly; once the root is gone, further calls do nothing, so
    // closed is reported once.
    if (!IsInspectorOpen()) return;
    world_.Destroy(inspector_);
    inspector_.Reset();
    inspectorText_.Reset();
    Post(inspectorOwner_, 0.0f, [done = std::move(inspectorClosed_)] { if (done) done(std::nullopt); });
    inspectorClosed_ = nullptr;
    inspectorOwner_.Reset();
}

std::string AdsSystem::InspectorText() const {
    std::string out;
    for (const auto& [name, net] : networks_) {
        const AdNetworkSettings& s = net->settings;
        // The fill rate is printed as a rounded percentage: 0.75 becomes "fill 75 %".
        out += name + ": " + (net->IsInitialized() ? "initialised" : "not initialised") +
               ", consent " + ToString(net->GetConsentStatus()) + ", fill " +
               std::to_string(static_cast<int>(std::lround(s.fillRate * 100.0f))) + " %, latency " +
               Seconds(s.minLatency) + "-" + Seconds(s.maxLatency) + " s, failure " +
               FailureName(s.failure) + "\n";
        out += "  loads " + std::to_string(net->LoadRequests()) + ", answered " +
               std::to_string(net->LoadsAnswered()) + ", videos shown " +
               std::to_string(net->VideosShown()) + "\n";
        // ads_ is one list for all networks, so it is filtered by name for each; videos already
        // freed or released are left out.
        for (const auto& w : ads_) {
            AdPtr ad = w.lock();
            if (!ad || ad->NetworkName() != name || ad->IsDestroyed()) continue;
            out += "  ad " + std::to_string(ad->Id()) + " " + ToString(ad->Format()) + " " +
                   ad->UnitId() + ": " + StateName(ad->GetState()) + "\n";
        }
    }
    // Empty only when no network has been made: names that are merely configured don't appear
    // until Network is asked for them.
    return out.empty() ? "No network has been used yet." : out;
}

// Creates the system on first use; the constructor then collects any screens SetAdScreens had set
// aside.
AdsSystem& GetAds(World& world) {
    if (auto* s = world.GetSystem<AdsSystem>()) return *s;
    return world.AddSystem<AdsSystem>(world);
}

}  // namespace sl
