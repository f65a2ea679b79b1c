#pragma once
// Named animation clips on an object, played one at a time at a speed. The engine keeps only
// each clip's time and playing state; the front end poses the object from them.
//
// Rules:
// - Time runs on the scaled frame time (frozen at time scale 0) unless unscaledTime is set,
//   and advances in the component's Update.
// - A clip plays at its state's speed; a negative speed plays it backwards towards 0.
// - A non-looping clip ends at its length (or at 0 going backwards): it stops there, holding
//   that time, and onEnd is called once. A looping clip wraps and never ends.
// - Clips play on layers (0 unless set): Play(name) stops every other clip of the same layer
//   (rewinding it to 0) and leaves the other layers playing, so a camera's zoom kick on layer 1
//   runs over its move on layer 0. A clip already playing goes on from
//   where it is; a stopped one goes on from its time, unless it stands at the end it would run
//   into (the length going forwards, 0 going backwards), where it starts over from the other
//   end. So "set the time to the length, speed -1, Play" plays it backwards from the end.
// - Clip events fire as playback crosses their times, in the order crossed, as messages sent
//   to this object (SendMessage) with the event's argument.
// - The name "" means the default clip.
// - Hiding the object or disabling the component stops and rewinds every clip; showing or
//   enabling it plays the default clip when playAutomatically is set.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Message.h"

namespace sl {

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // message sent to the object
    MessageArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// One clip's playback on one object.
class AnimationState {
public:
    explicit AnimationState(AnimationClip clip);

    const std::string& GetName() const { return clip_.name; }
    const AnimationClip& GetClip() const { return clip_; }
    float GetLength() const { return clip_.length; }
    bool IsLooping() const { return clip_.loop; }
    bool IsPlaying() const { return playing_; }

    // Playback speed; negative plays backwards.
    float speed = 1.0f;
    // Clips of one layer replace each other; clips of different layers play together.
    int layer = 0;

    float GetTime() const { return static_cast<float>(time_); }
    // Clamped to 0..length (wrapped for a looping clip).
    void SetTime(float seconds);
    // Time divided by length.
    float GetNormalizedTime() const;
    void SetNormalizedTime(float t) { SetTime(t * clip_.length); }

private:
    friend class Animation;
    AnimationClip clip_;
    double time_ = 0.0;
    bool playing_ = false;
    // Events at the starting time fire on the first advance after a (re)start.
    bool fresh_ = false;
};

class Animation : public Component {
public:
    // The clip played by Play() and when the object is shown (with playAutomatically).
    std::string defaultClip;
    bool playAutomatically = true;
    bool unscaledTime = false;
    // Called with the clip's name when a non-looping clip reaches its end.
    std::function<void(const std::string& clip)> onEnd;

    // Adds a clip (replacing one of the same name); the first one added becomes the default
    // when none is set.
    AnimationState& AddClip(AnimationClip clip);
    AnimationState& AddClip(std::string name, float length, bool loop = false) {
        return AddClip(AnimationClip{std::move(name), length, loop, {}});
    }
    // Null when there is no such clip.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    float GetLength(std::string_view name) const;
    size_t ClipCount() const { return states_.size(); }

    // False (and one log line per name) for an unknown clip.
    bool Play() { return Play(defaultClip); }
    bool Play(std::string_view name);
    // Sets the clip's speed, then plays it.
    bool Play(std::string_view name, float speed);
    // Moves the clip to a layer, sets its speed, then plays it.
    bool Play(std::string_view name, float speed, int layer);
    // Headless, a cross-fade is a Play; the fade is the front end's.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops and rewinds every clip, or one.
    void Stop();
    void Stop(std::string_view name);
    // Time back to 0 without changing whether it plays.
    void Rewind();
    void Rewind(std::string_view name);
    // Moves a clip to a time without playing it (the pose the front end shows).
    void Sample(std::string_view name, float seconds);

    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Advances every playing clip by dt seconds (Update calls it with the frame time).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    AnimationState* Resolve(std::string_view name, const char* what);

    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace sl
