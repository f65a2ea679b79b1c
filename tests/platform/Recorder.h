/*
 * Lifecycle callbacks append "name.callback" entries, such as "Hub.Awake", to a trace that several
 * recorders can share, so one sequence shows the order across objects. OnEnable and Update then
 * run an optional hook, after their entry is written, which lets a test act in mid-callback. Join
 * flattens the trace into one space-separated string for comparison.
 */
#pragma once
// A component that writes every callback it gets into a shared trace, for lifecycle tests.

#include <functional>
#include <string>
#include <vector>

#include "FrameStep.h"
#include "platform/World.h"

namespace sl::test {

using Trace = std::vector<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(Trace* trace) : trace_(trace) {}
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onEnable;

    void Awake() override { Add("Awake"); }
    void OnEnable() override {
        Add("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) { trace_->push_back(GetGameObject().GetName() + "." + what); }
    // Not owned; it must outlive the recorder, as OnDestroy still writes through it.
    Trace* trace_;
};

inline std::string Join(const Trace& t) {
    std::string s;
    for (const auto& e : t) s += (s.empty() ? "" : " ") + e;
    return s;
}

}  // namespace sl::test
