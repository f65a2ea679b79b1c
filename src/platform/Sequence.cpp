#include "platform/Sequence.h"

#include <exception>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace sl {

namespace {
// Seconds waits compare against accumulated double time; the slack absorbs rounding for
// frame lengths that are not exact binary fractions.
constexpr double kTimeSlack = 1e-7;

Sequencer& SequencerOf(std::coroutine_handle<SequencePromise> h) { return *h.promise().sequencer; }
}  // namespace

bool SequenceHandle::IsRunning() const { return sequencer && sequencer->IsRunning(*this); }

void Sequence::promise_type::unhandled_exception() {
    // Game code does not throw; if it does, the sequence ends and the world goes on.
    kind = WaitKind::None;
    try {
        throw;
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = "unknown exception";
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    auto& p = h.promise();
    p.kind = WaitKind::GameSeconds;
    p.until = SequencerOf(h).GetTime().time + static_cast<double>(seconds);
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    auto& p = h.promise();
    p.kind = WaitKind::RealSeconds;
    p.until = SequencerOf(h).GetTime().unscaledTime + static_cast<double>(seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    auto& p = h.promise();
    p.kind = WaitKind::NextFrame;
    p.frame = SequencerOf(h).GetTime().frameCount;
}

void WaitUntil::await_suspend(std::coroutine_handle<SequencePromise> h) {
    auto& p = h.promise();
    p.kind = WaitKind::Condition;
    p.condition = std::move(condition);
}

void WaitWhile::await_suspend(std::coroutine_handle<SequencePromise> h) {
    auto& p = h.promise();
    p.kind = WaitKind::Condition;
    p.condition = [c = std::move(condition)] { return !c(); };
}

void WaitForSequence::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    auto& p = h.promise();
    p.kind = WaitKind::Sequence;
    p.awaited = other;
}

Sequencer::~Sequencer() {
    for (auto& e : slots_)
        if (e.h) e.h.destroy();
}

SequenceHandle Sequencer::Start(Component* owner, Sequence seq) {
    auto h = seq.Release();
    if (!h) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Entry& e = slots_[slot];
    e.h = h;
    e.owner = owner;
    e.serial = nextSerial_++;
    e.active = true;
    e.resuming = false;
    e.stopRequested = false;
    h.promise().sequencer = this;
    order_.push_back(slot);
    ++running_;
    if (owner) ++owner->sequenceCount_;
    const SequenceHandle handle{this, slot, e.serial};
    Resume(slot);
    return handle;
}

bool Sequencer::IsRunning(const SequenceHandle& h) const {
    if (h.sequencer != this || h.serial == 0 || h.slot >= slots_.size()) return false;
    const Entry& e = slots_[h.slot];
    return e.active && e.serial == h.serial;
}

void Sequencer::Stop(SequenceHandle h) {
    if (!IsRunning(h)) return;
    Entry& e = slots_[h.slot];
    if (e.resuming) {
        e.stopRequested = true;  // it ends at its next wait
        return;
    }
    Finish(h.slot);
}

void Sequencer::StopAll(const Component* owner) {
    if (!owner || owner->sequenceCount_ == 0) return;
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        Entry& e = slots_[slot];
        if (!e.active || e.owner != owner) continue;
        if (e.resuming)
            e.stopRequested = true;
        else
            Finish(slot);
    }
}

bool Sequencer::Ready(const SequencePromise& p) const {
    // Every wait lasts at least until the next frame: a sequence that suspended in this frame
    // (started from an Update, say) is not resumed by this frame's sequence phase, even when
    // its condition already holds. Waiting for another sequence is the exception: it resumes
    // in the frame the other ends.
    if (p.kind != WaitKind::Sequence && time_.frameCount <= p.frame) return false;
    switch (p.kind) {
        case WaitKind::GameSeconds: return time_.time + kTimeSlack >= p.until;
        case WaitKind::RealSeconds: return time_.unscaledTime + kTimeSlack >= p.until;
        case WaitKind::NextFrame: return time_.frameCount > p.frame;
        case WaitKind::Condition: return !p.condition || p.condition();
        case WaitKind::Sequence: return !p.awaited.IsRunning();
        case WaitKind::None: return true;
    }
    return true;
}

void Sequencer::Resume(uint32_t slot) {
    {
        Entry& e = slots_[slot];
        e.resuming = true;
        auto& p = e.h.promise();
        p.kind = WaitKind::None;
        p.condition = nullptr;
        e.h.resume();  // may start or stop other sequences: slots_ can grow
    }
    Entry& e = slots_[slot];
    e.resuming = false;
    auto& p = e.h.promise();
    p.frame = time_.frameCount;  // the frame it suspended in
    if (!p.lastError.empty()) {
        log_.Write("Sequence stopped by an error: " + p.lastError);
        p.lastError.clear();
        Finish(slot);
        return;
    }
    if (e.h.done() || e.stopRequested) Finish(slot);
}

void Sequencer::Finish(uint32_t slot) {
    Entry& e = slots_[slot];
    auto h = e.h;
    Component* owner = e.owner;
    e.h = {};
    e.active = false;
    e.owner = nullptr;
    e.stopRequested = false;
    --running_;
    ++finishedCount_;
    if (owner) --owner->sequenceCount_;
    pendingFree_.push_back(slot);
    orderDirty_ = true;
    // Destroying the frame runs its locals' destructors, which may start or stop sequences.
    if (h) h.destroy();
}

void Sequencer::Step() {
    const size_t n = order_.size();  // sequences started during this step wait for the next
    const size_t finishedBefore = finishedCount_;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order_[i];
        if (!slots_[slot].active || slots_[slot].resuming) continue;
        if (Ready(slots_[slot].h.promise())) {
            // A condition may have stopped this sequence.
            if (!slots_[slot].active) continue;
            Resume(slot);
        }
    }
    // A sequence waiting for another resumes in the frame the other ends, even when it stands
    // earlier in the order; repeat for chains.
    size_t seen = finishedBefore;
    while (finishedCount_ != seen) {
        seen = finishedCount_;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t slot = order_[i];
            const Entry& e = slots_[slot];
            if (!e.active || e.resuming || e.h.promise().kind != WaitKind::Sequence) continue;
            if (Ready(e.h.promise())) Resume(slot);
        }
    }
    if (orderDirty_) {
        // Drop finished slots, keeping start order; only then may their slots be reused, so a
        // slot never stands twice in the order.
        size_t w = 0;
        for (uint32_t slot : order_)
            if (slots_[slot].active) order_[w++] = slot;
        order_.resize(w);
        free_.insert(free_.end(), pendingFree_.begin(), pendingFree_.end());
        pendingFree_.clear();
        orderDirty_ = false;
    }
}

}  // namespace sl
