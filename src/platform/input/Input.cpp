/*
 * Turns input that arrives at any moment into one steady snapshot per frame. The writing methods
 * record raw state by source, finger, button or key, and Sample copies it into the values that the
 * reading methods return. Presses are also latched until the next Sample, so one that starts and
 * ends between two frames still shows for a frame. Input written after the frame's Sample is seen
 * in the next frame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace sl {

namespace {
// NaN becomes 0, because a single NaN share would spoil the sum of its axis for every source.
float Sanitized(float v, float lo, float hi) {
    return std::isnan(v) ? 0.0f : Clamp(v, lo, hi);
}
}  // namespace

// These axes must exist from the start: SampleActionsAndAxes looks them up and uses the result
// unchecked.
Input::Input(World& world) : world_(world) {
    for (std::string_view a :
         {Axis::Horizontal, Axis::Vertical, Axis::Power, Axis::MouseX, Axis::MouseY})
        axes_[std::string(a)];
}

// ---- Writing -------------------------------------------------------------------------------

void Input::Hold(InputAction action, float value, InputSource source) {
    const int i = Index(action);
    if (i < 0 || i >= kInputActionCount) return;
    value = Sanitized(value, 0.0f, 1.0f);
    if (value <= 0.0f) {
        Release(action, source);
        return;
    }
    holds_[source][static_cast<size_t>(i)] = value;
    // The latch outlives a Release before the next Sample. Hold at 0.4, then 0.9, then Release
    // still samples as 0.9 for one frame.
    pressedSinceSample_[static_cast<size_t>(i)] = true;
    pressedValue_[static_cast<size_t>(i)] = std::max(pressedValue_[static_cast<size_t>(i)], value);
}

void Input::Release(InputAction action, InputSource source) {
    const int i = Index(action);
    if (i < 0 || i >= kInputActionCount) return;
    auto it = holds_.find(source);
    if (it == holds_.end()) return;
    it->second[static_cast<size_t>(i)] = 0.0f;
    // A source that holds nothing more is dropped, so LiveAction visits only sources with an
    // action held.
    if (std::all_of(it->second.begin(), it->second.end(), [](float v) { return v == 0.0f; }))
        holds_.erase(it);
}

void Input::SetAxis(std::string_view axis, float value, InputSource source) {
    auto it = axes_.find(axis);
    // Writing to an unknown name creates the axis, even with value 0.
    if (it == axes_.end())
        it = axes_.emplace(std::string(axis), std::map<InputSource, float>{}).first;
    value = Sanitized(value, -1.0f, 1.0f);
    if (value == 0.0f)
        it->second.erase(source);
    else
        it->second[source] = value;
}

// Removes the source's holds and axis shares; other sources keep theirs. A latched press belongs
// to no source, so it still samples for one frame.
void Input::ReleaseSource(InputSource source) {
    holds_.erase(source);
    for (auto& [name, shares] : axes_) shares.erase(source);
}

void Input::SetTouch(int fingerId, const Vec2& position, TouchPhase phase) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // A lift only marks the touch, and Sample removes it once the end has been reported. A
        // finger that was never down is ignored.
        auto it = rawTouches_.find(fingerId);
        if (it == rawTouches_.end()) return;
        it->second.position = position;
        it->second.down = false;
        it->second.canceled = phase == TouchPhase::Canceled;
        return;
    }
    // A finger that lands again before its lift was sampled reuses its entry, so it goes on as the
    // same touch with no Ended or Began.
    RawTouch& t = rawTouches_[fingerId];
    t.position = position;
    t.down = true;
    t.canceled = false;
}

void Input::SetMousePosition(const Vec2& position) {
    rawMouse_ = position;
    if (!mouseKnown_) {
        mouse_ = position;  // no jump from the origin on the first report
        mouseKnown_ = true;
    }
}

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    rawButtons_[static_cast<size_t>(button)] = down;
    if (down) buttonPressedSinceSample_[static_cast<size_t>(button)] = true;
}

void Input::SetKey(Key key, bool down) {
    const int k = KeyIndex(key);
    if (k < 0 || k >= static_cast<int>(Key::Count)) return;
    rawKeys_[static_cast<size_t>(k)] = down;
    if (down) keyPressedSinceSample_[static_cast<size_t>(k)] = true;
}

void Input::SetTilt(const Vec3& acceleration) {
    // One bad component rejects the whole reading, and the last good tilt stays.
    if (std::isfinite(acceleration.x) && std::isfinite(acceleration.y) &&
        std::isfinite(acceleration.z))
        rawTilt_ = acceleration;
}

void Input::ReleaseAll() {
    holds_.clear();
    for (auto& [name, shares] : axes_) shares.clear();
    // Touches are marked rather than erased, so that Sample can still report Canceled to whoever
    // follows the finger.
    for (auto& [id, t] : rawTouches_) {
        t.down = false;
        t.canceled = true;
    }
    rawButtons_.fill(false);
    rawKeys_.fill(false);
}

// ---- Sampling ------------------------------------------------------------------------------

float Input::LiveAction(int index) const {
    // The strongest source wins and values are not added: 0.6 and 0.7 give 0.7, and releasing the
    // second leaves 0.6.
    float v = 0.0f;
    for (const auto& [source, values] : holds_) v = std::max(v, values[static_cast<size_t>(index)]);
    return v;
}

void Input::Sample() {
    const uint64_t frame = world_.GetTime().frameCount;
    // A second pass in the same frame would compare the snapshot with itself and wipe out the down
    // and up edges.
    if (frame == sampledFrame_) return;
    sampledFrame_ = frame;
    SamplePointersAndKeys();
    // Runs between the two halves: it can read this frame's touches, and the actions it holds
    // count in this same frame.
    if (pointerHandler_) pointerHandler_();
    SampleActionsAndAxes();
}

void Input::SamplePointersAndKeys() {
    for (size_t b = 0; b < static_cast<size_t>(kMouseButtons); ++b) {
        const bool prev = buttons_[b];
        // A click made wholly between two samples reads as down in this frame and up in the next.
        const bool cur = rawButtons_[b] || buttonPressedSinceSample_[b];
        buttons_[b] = cur;
        buttonsDown_[b] = !prev && cur;
        buttonsUp_[b] = prev && !cur;
        buttonPressedSinceSample_[b] = false;
    }
    for (size_t k = 0; k < keys_.size(); ++k) {
        const bool prev = keys_[k];
        const bool cur = rawKeys_[k] || keyPressedSinceSample_[k];
        keys_[k] = cur;
        keysDown_[k] = !prev && cur;
        keysUp_[k] = prev && !cur;
        keyPressedSinceSample_[k] = false;
    }
    mouseDelta_ = rawMouse_ - mouse_;
    mouse_ = rawMouse_;
    tilt_ = rawTilt_;

    touches_.clear();
    for (auto it = rawTouches_.begin(); it != rawTouches_.end();) {
        RawTouch& r = it->second;
        Touch t;
        t.fingerId = it->first;
        t.position = r.position;
        const auto last = lastTouchPositions_.find(it->first);
        if (!r.reported) {
            t.phase = TouchPhase::Began;  // even when already lifted: it ends next frame
            r.reported = true;
        } else {
            // Measured from the last sampled position, so several moves within a frame add up to
            // one delta.
            t.deltaPosition =
                last != lastTouchPositions_.end() ? r.position - last->second : Vec2(0, 0);
            if (r.down)
                t.phase =
                    t.deltaPosition != Vec2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
            else
                t.phase = r.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        }
        touches_.push_back(t);
        // The ended touch stays listed for this frame and is then forgotten, so the same finger id
        // starts again with Began. The last position goes first, since erasing the entry
        // invalidates its key.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            lastTouchPositions_.erase(it->first);
            it = rawTouches_.erase(it);
        } else {
            lastTouchPositions_[it->first] = r.position;
            ++it;
        }
    }
}

void Input::SampleActionsAndAxes() {
    for (size_t i = 0; i < static_cast<size_t>(kInputActionCount); ++i) {
        const float prev = sampled_[i];
        float v = LiveAction(static_cast<int>(i));
        if (v == 0.0f && pressedSinceSample_[i]) v = pressedValue_[i];  // a tap between frames
        sampled_[i] = v;
        // Edges mark only crossings of zero; a change from 0.2 to 0.9 is neither down nor up.
        down_[i] = prev == 0.0f && v > 0.0f;
        up_[i] = prev > 0.0f && v == 0.0f;
        pressedSinceSample_[i] = false;
        pressedValue_[i] = 0.0f;
    }

    sampledAxes_.clear();
    for (const auto& [name, shares] : axes_) {
        float v = 0.0f;
        for (const auto& [source, share] : shares) v += share;
        sampledAxes_[name] = v;
    }
    // Adds a pair of opposed actions to the axis shares. A share of 0.5 with the plus action at 1
    // makes 1.5, clamped to 1; both actions fully held cancel out.
    auto bind = [&](std::string_view axis, InputAction plus, InputAction minus) {
        float& v = sampledAxes_.find(axis)->second;
        v = Clamp(v + GetAction(plus) - GetAction(minus), -1.0f, 1.0f);
    };
    bind(Axis::Horizontal, InputAction::SteerRight, InputAction::SteerLeft);
    bind(Axis::Vertical, InputAction::Throttle, InputAction::Brake);
    bind(Axis::Power, InputAction::Ascend, InputAction::Descend);
    // Pointer axes are not clamped: a fast flick turns the camera further.
    Vec2 pointer = mouseDelta_;
    // Only a lone moving finger counts; with two or more on the screen, none of them adds to the
    // pointer axes.
    if (touches_.size() == 1 && touches_[0].phase == TouchPhase::Moved)
        pointer += touches_[0].deltaPosition;
    sampledAxes_.find(Axis::MouseX)->second += pointer.x * mouseAxisScale;
    sampledAxes_.find(Axis::MouseY)->second += pointer.y * mouseAxisScale;
}

// ---- Reading -------------------------------------------------------------------------------

float Input::GetAxis(std::string_view axis) const {
    auto it = sampledAxes_.find(axis);
    if (it != sampledAxes_.end()) return it->second;
    // An axis created since the last Sample reads 0 without a log line; only a name that nobody
    // has written is reported, once.
    if (axes_.find(axis) == axes_.end())
        world_.GetLog().WriteOnce("input.axis." + std::string(axis),
                                  "Input: no axis named \"" + std::string(axis) + "\"");
    return 0.0f;
}

float Input::GetSteer() const {
    float s = GetAxis(Axis::Horizontal);
    if (steerWithTilt) {
        // The tilt that gives full steering runs from 0.6 at sensitivity 0 to 0.1 at 1, so the
        // divisor stays above zero. At sensitivity 0.5 it is 0.35.
        const float fullLock = 0.6f - 0.5f * Clamp01(tiltSensitivity);
        s += Clamp(tilt_.x / fullLock, -1.0f, 1.0f);
    }
    return Clamp(s, -1.0f, 1.0f);
}

// The pointer refers into the snapshot and is good only until the next Sample rebuilds the list.
// Null means the finger has no touch in this frame.
const Touch* Input::GetTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttonsDown_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttonsUp_[static_cast<size_t>(button)];
}

// The first call adds the system to the world; later calls return that same one.
Input& GetInput(World& world) {
    if (auto* in = world.GetSystem<Input>()) return *in;
    return world.AddSystem<Input>(world);
}

}  // namespace sl
