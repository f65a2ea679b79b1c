/*
 * Keeps the playback clock of each named clip and reports what the clock passes. Play picks the
 * clip that runs on a layer, and Update feeds the frame time to Advance, which moves each playing
 * state, collects crossed events and finished clips, and calls handlers only after all states have
 * moved. SetTime and Play mark a state fresh, so that events lying exactly at its starting time
 * are counted by the next advance.
 */
#include "platform/media/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace sl {

namespace {

// A looping clip much shorter than a frame wraps many times; past this many wraps in one
// advance the remaining laps are skipped instead of firing their events.
constexpr int kMaxWrapsPerAdvance = 64;

// fmod keeps the sign of t, so a negative remainder is moved up one length: -0.5 in a clip of
// length 2 gives 1.5.
double WrapTime(double t, double length) {
    if (length <= 0.0) return 0.0;
    double w = std::fmod(t, length);
    if (w < 0.0) w += length;
    return w;
}

}  // namespace

// ---- AnimationState -------------------------------------------------------------------------

AnimationState::AnimationState(AnimationClip clip) : clip_(std::move(clip)) {
    if (!std::isfinite(clip_.length) || clip_.length < 0.0f) clip_.length = 0.0f;
    // Clamping keeps each event within reach of playback, which never leaves 0..length.
    for (auto& e : clip_.events)
        e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.0f, clip_.length) : 0.0f;
    // Advance walks the events in time order, or in reverse when playing backwards. The stable
    // sort keeps events with equal times in the order they were given.
    std::stable_sort(clip_.events.begin(), clip_.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationState::SetTime(float seconds) {
    const double t = std::isfinite(seconds) ? seconds : 0.0;
    // For length 2, a time of 5 becomes 1 in a looping clip and 2 in a non-looping one. A looping
    // clip set to exactly its length lands on 0.
    time_ = clip_.loop ? WrapTime(t, clip_.length) : std::clamp(t, 0.0, double(clip_.length));
    fresh_ = true;
}

float AnimationState::GetNormalizedTime() const {
    return clip_.length > 0.0f ? static_cast<float>(time_ / clip_.length) : 0.0f;
}

// ---- Clips ----------------------------------------------------------------------------------

AnimationState& Animation::AddClip(AnimationClip clip) {
    // The name is read here because the clip is moved from further down.
    if (defaultClip.empty()) defaultClip = clip.name;
    for (auto& s : states_) {
        // Assigning into the existing object keeps pointers to this state valid, but its time,
        // speed, layer and playing flag go back to their defaults.
        if (s->GetName() == clip.name) {
            *s = AnimationState(std::move(clip));
            return *s;
        }
    }
    states_.push_back(std::make_unique<AnimationState>(std::move(clip)));
    return *states_.back();
}

AnimationState* Animation::GetState(std::string_view name) {
    return const_cast<AnimationState*>(std::as_const(*this).GetState(name));
}

const AnimationState* Animation::GetState(std::string_view name) const {
    if (name.empty()) {
        if (defaultClip.empty()) return nullptr;
        name = defaultClip;
    }
    for (const auto& s : states_)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

float Animation::GetLength(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->GetLength() : 0.0f;
}

AnimationState* Animation::Resolve(std::string_view name, const char* what) {
    if (AnimationState* s = GetState(name)) return s;
    const std::string clip = name.empty() ? std::string("(default)") : std::string(name);
    const std::string path = GetGameObject().Path();
    // The key leaves out the operation, so a failed Play and a later failed Stop of the same clip
    // on the same path share one log entry.
    GetLog().WriteOnce("Animation.missing:" + path + ":" + clip,
                       std::string("Animation ") + what + ": no clip " + clip + " on " + path);
    return nullptr;
}

// ---- Playback -------------------------------------------------------------------------------

bool Animation::Play(std::string_view name) {
    AnimationState* s = Resolve(name, "Play");
    if (!s) return false;
    for (auto& o : states_) {
        // Layers are compared as they stand now, which is why the overload taking a layer sets it
        // before it comes here.
        if (o.get() == s || o->layer != s->layer) continue;
        o->playing_ = false;
        o->time_ = 0.0;
    }
    // A clip that is already playing keeps its time and its fresh flag, so calling Play every
    // frame neither restarts it nor repeats its starting events.
    if (!s->playing_) {
        const double length = s->clip_.length;
        if (s->speed >= 0.0f && s->time_ >= length)
            s->time_ = 0.0;
        else if (s->speed < 0.0f && s->time_ <= 0.0)
            s->time_ = length;
        s->playing_ = true;
        s->fresh_ = true;
    }
    return true;
}

bool Animation::Play(std::string_view name, float speed) {
    AnimationState* s = Resolve(name, "Play");
    if (!s) return false;
    // A speed that is not finite becomes 0: the clip counts as playing but stands still.
    s->speed = std::isfinite(speed) ? speed : 0.0f;
    return Play(name);
}

bool Animation::Play(std::string_view name, float speed, int layer) {
    AnimationState* s = Resolve(name, "Play");
    if (!s) return false;
    s->layer = layer;
    return Play(name, speed);
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    (void)fadeLength;
    return Play(name);
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->playing_ = false;
        s->time_ = 0.0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Resolve(name, "Stop")) {
        s->playing_ = false;
        s->time_ = 0.0;
    }
}

void Animation::Rewind() {
    // SetTime also marks the state fresh, so a clip that is still playing fires its events at 0
    // again.
    for (auto& s : states_) s->SetTime(0.0f);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Resolve(name, "Rewind")) s->SetTime(0.0f);
}

void Animation::Sample(std::string_view name, float seconds) {
    if (AnimationState* s = Resolve(name, "Sample")) s->SetTime(seconds);
}

bool Animation::IsPlaying() const {
    for (const auto& s : states_)
        if (s->playing_) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->playing_;
}

// ---- Time -----------------------------------------------------------------------------------

void Animation::Advance(float dt) {
    // Copies: a handler may replace the clip that holds the event.
    std::vector<AnimationEvent> fired;
    std::vector<std::string> ended;

    // This pass only moves clocks and gathers results. No handler runs inside it, so a handler
    // that adds or replaces clips cannot disturb the iteration over states_.
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.playing_) continue;
        const double delta = static_cast<double>(dt) * s.speed;
        // Leaving before the fresh flag is cleared lets a clip started at time scale 0 keep its
        // starting events until time moves.
        if (delta == 0.0 || !std::isfinite(delta)) continue;
        const double length = s.clip_.length;
        const auto& events = s.clip_.events;
        // Events crossed going forwards over (from, to], or [from, to] on a fresh start.
        auto forward = [&](double from, double to, bool inclusive) {
            for (const auto& e : events)
                if ((inclusive ? e.time >= from : e.time > from) && e.time <= to)
                    fired.push_back(e);
        };
        // Going backwards over [to, from), or [to, from] on a fresh start.
        auto backward = [&](double from, double to, bool inclusive) {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if ((inclusive ? it->time <= from : it->time < from) && it->time >= to)
                    fired.push_back(*it);
        };
        bool inclusive = s.fresh_;
        s.fresh_ = false;

        if (!s.clip_.loop) {
            double to = s.time_ + delta;
            bool end = false;
            if (delta > 0.0) {
                // Stopping exactly at the end keeps events placed there inside the closed end of
                // the range. A clip of length 0 ends on its first forward advance.
                if (to >= length) to = length, end = true;
                forward(s.time_, to, inclusive);
            } else {
                if (to <= 0.0) to = 0.0, end = true;
                backward(s.time_, to, inclusive);
            }
            s.time_ = to;
            if (end) {
                s.playing_ = false;
                ended.push_back(s.clip_.name);
            }
            continue;
        }

        if (length <= 0.0) continue;  // a looping clip of no length stands still
        // Each pass runs to the clip's edge or to the end of the step. With length 1, time 0.9 and
        // a delta of 0.3, the first pass covers (0.9, 1] and the second [0, 0.2], so events at
        // both 1 and 0 fire.
        double t = s.time_;
        double remaining = std::fabs(delta);
        for (int wraps = 0; remaining > 0.0; ) {
            if (wraps > kMaxWrapsPerAdvance) {
                // The remaining distance is folded into one lap, so the clock still lands where
                // the full step would take it, while the skipped events stay silent.
                t = WrapTime(t + (delta > 0.0 ? remaining : -remaining), length);
                inclusive = false;
                break;
            }
            if (delta > 0.0) {
                const double segEnd = std::min(length, t + remaining);
                forward(t, segEnd, inclusive);
                remaining -= segEnd - t;
                inclusive = false;
                t = segEnd;
                // The jump from length to 0 makes the next range include its start; otherwise an
                // event at 0 would be missed on each lap.
                if (t >= length) t = 0.0, inclusive = true, ++wraps;
            } else {
                const double segEnd = std::max(0.0, t - remaining);
                backward(t, segEnd, inclusive);
                remaining -= t - segEnd;
                inclusive = false;
                t = segEnd;
                // Going backwards the clock re-enters at length, and events placed there count as
                // the next range's start.
                if (t <= 0.0) t = length, inclusive = true, ++wraps;
            }
        }
        s.time_ = t;
        s.fresh_ = inclusive;  // landed exactly on a wrap: the start's events are next
    }

    // Handlers may hide or destroy the object, or replay clips: call them last, and stop once
    // this component is no longer active.
    for (const AnimationEvent& e : fired) {
        // Checked before each message, because the previous one may have disabled this component;
        // the remaining events are then dropped.
        if (!IsActiveAndEnabled()) return;
        GetWorld().SendMessage(&GetGameObject(), e.function, e.arg);
    }
    for (const std::string& name : ended) {
        if (!IsActiveAndEnabled() || !onEnd) return;
        auto callback = onEnd;  // the callback may replace itself
        callback(name);
    }
}

void Animation::Update() {
    const Time& t = GetTime();
    Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animation::OnEnable() {
    // The lookup comes first because GetState is silent about a missing clip, whereas Play would
    // log it.
    if (playAutomatically && !IsPlaying() && GetState(defaultClip)) Play(defaultClip);
}

void Animation::OnDisable() { Stop(); }

}  // namespace sl
