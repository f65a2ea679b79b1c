#pragma once
// Timed sequences: C++20 coroutines owned by a component and stepped once a frame.
//
//   Sequence GameplayManager::SpawnPlayer() {
//       ShowOverlay();
//       co_await WaitSeconds(1.0f);      // game time: frozen while the time scale is 0
//       co_await WaitUntil([this] { return ready; });   // checked once a frame, also at scale 0
//       co_await StartSequence(FlyIn()); // runs FlyIn and waits for its end
//   }
//   StartSequence(SpawnPlayer());
//
// Rules:
// - Starting a sequence runs its body at once up to its first wait.
// - Every wait suspends until a later frame at least; the sequence phase of the frame (after
//   the per-frame callbacks) resumes waiting sequences in the order they were started.
// - A seconds wait started at game time t ends on the first frame whose time reaches t + s.
// - A sequence stops when its owner's object is hidden or destroyed, when stopped by its handle,
//   or by the owner's StopAllSequences. Stopping destroys the coroutine frame (its locals).
//   A sequence that stops itself runs on to its next wait, then ends.
// - A sequence started from another is independent: stopping the parent leaves it running.
// Write sequences as member functions taking their arguments by value; a lambda coroutine
// must not capture anything it expects to outlive its first wait.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sl {

class Component;
class Sequencer;
class Log;
struct Time;

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, NextFrame, Condition, Sequence };

struct SequenceHandle {
    Sequencer* sequencer = nullptr;
    uint32_t slot = 0;
    uint32_t serial = 0;  // 0: no sequence
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

class Sequence {
public:
    struct promise_type {
        Sequencer* sequencer = nullptr;
        WaitKind kind = WaitKind::None;
        double until = 0.0;
        uint64_t frame = 0;  // the frame it last suspended in
        std::function<bool()> condition;
        SequenceHandle awaited;
        std::string lastError;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    std::coroutine_handle<promise_type> Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Sequence(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_{};
};

using SequencePromise = Sequence::promise_type;

// Waits. Each sets the promise's wait state; the sequencer tests it once a frame.
// The constructors let `WaitSeconds(s)` compile on compilers without C++20's parenthesised
// aggregate initialisation (clang 14, which builds the fuzzers).
struct WaitSeconds {
    WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};
// Waits for another sequence to end (or be stopped). Ends at once if it already has.
struct WaitForSequence {
    SequenceHandle other;
    bool await_ready() const noexcept { return !other.IsRunning(); }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};
inline WaitForSequence operator co_await(SequenceHandle h) { return WaitForSequence{h}; }

// The per-world scheduler of sequences.
class Sequencer {
public:
    Sequencer(const Time& time, Log& log) : time_(time), log_(log) {}
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // Registers the sequence and runs it to its first wait. owner may be null (engine use).
    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(SequenceHandle h);
    void StopAll(const Component* owner);
    // Resumes every sequence whose wait is over; called once a frame by the world.
    void Step();

    bool IsRunning(const SequenceHandle& h) const;
    size_t RunningCount() const { return running_; }
    const Time& GetTime() const { return time_; }

private:
    struct Entry {
        std::coroutine_handle<SequencePromise> h{};
        Component* owner = nullptr;
        uint32_t serial = 0;
        bool active = false;
        bool resuming = false;
        bool stopRequested = false;
    };
    bool Ready(const SequencePromise& p) const;
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);

    const Time& time_;
    Log& log_;
    std::vector<Entry> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingFree_;  // finished, reusable after the next compaction
    std::vector<uint32_t> order_;  // active slots in start order
    uint32_t nextSerial_ = 1;
    size_t running_ = 0;
    size_t finishedCount_ = 0;
    bool orderDirty_ = false;
};

}  // namespace sl
