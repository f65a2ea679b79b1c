/*
 * Forwards a component's requests to its object and world, and keeps its enabled flag and message
 * handlers. SetEnabled records the flag and lets the world switch the component on or off;
 * sequences run in the world's sequencer with this component as owner. The accessors need an
 * attached object, as they do not check for null.
 */
#include "platform/Component.h"

#include <atomic>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sl {

uint32_t detail::NextTypeNumber() {
    // Atomic, so types first numbered on different threads still get distinct numbers, from 0 up.
    static std::atomic<uint32_t> next{0};
    return next++;
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }
World& Component::GetWorld() const { return object_->GetWorld(); }
const Time& Component::GetTime() const { return object_->GetWorld().GetTime(); }
Log& Component::GetLog() const { return object_->GetWorld().GetLog(); }
Random& Component::GetRandom() const { return object_->GetWorld().GetRandom(); }
Preferences& Component::Prefs() const { return object_->GetWorld().Prefs(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a live object, or before awoken_ is set, only the flag changes.
    if (!object_ || !object_->IsLive() || !awoken_) return;
    World& w = object_->GetWorld();
    if (enabled && !active_)
        w.ActivateComponent(*this);
    else if (!enabled && active_)
        w.DeactivateComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence seq) {
    // An unattached component gets its empty handle without a log line, since the log itself is
    // reached through the object.
    if (!object_ || !object_->IsLive()) {
        if (object_)
            GetLog().Write("Sequence not started: " + object_->Path() + " is not live");
        return {};
    }
    return object_->GetWorld().GetSequencer().Start(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle h) {
    if (h.sequencer) h.sequencer->Stop(h);
}

void Component::StopAllSequences() {
    if (object_) object_->GetWorld().GetSequencer().StopAll(this);
}

void Component::OnMessage(std::string method, std::function<void(const MessageArg&)> handler) {
    // One handler per name: a second registration replaces the first in place.
    for (auto& [name, fn] : handlers_) {
        if (name == method) {
            fn = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(std::move(method), std::move(handler));
}

bool Component::HandlesMessage(std::string_view method) const {
    for (const auto& [name, fn] : handlers_)
        if (name == method) return true;
    return false;
}

}  // namespace sl
