#pragma once
// A list of listeners that a UI element calls, in the order they were added. Every listener is
// bound under the name of the operation it stands for ("PlayButton"), so tests and scripts can
// find a button by what it does, and the log can say what ran.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sl {

template <class... Args>
class UIEvent {
public:
    struct Listener {
        std::string operation;
        std::function<void(Args...)> call;
    };

    void AddListener(std::string operation, std::function<void(Args...)> call) {
        listeners_.push_back({std::move(operation), std::move(call)});
    }
    // Removes every listener bound under that operation name.
    void RemoveListener(std::string_view operation) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.operation == operation; });
    }
    void RemoveAllListeners() { listeners_.clear(); }

    // Calls every listener in order. Listeners added or removed by a listener take effect from
    // the next call, so one call always runs the list as it stood when it began.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot)
            if (l.call) l.call(args...);
    }

    bool HasOperation(std::string_view operation) const {
        for (const auto& l : listeners_)
            if (l.operation == operation) return true;
        return false;
    }
    const std::vector<Listener>& Listeners() const { return listeners_; }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace sl
