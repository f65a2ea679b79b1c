/*
 * Stores named, typed values and a state name with its own clock; choosing states and reacting to
 * values is left to the caller. The typed getters and setters meet in Find, which accepts an entry
 * when both name and type match and otherwise logs and returns null. Setters then go through Set,
 * which drops unchanged values and runs the change hook, while clearing a trigger, Rebind and
 * AddParameter write values without running it. Update moves the clock that Play and Rebind return
 * to zero.
 */
#include "platform/media/Animator.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace sl {

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// Normalises the default to its type: Bool 0.5 is stored as 1, Int -2.7 as -2, and a non-finite
// number as 0. Declaring a known name again replaces its type and also its current value.
void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    double def = std::isfinite(defaultValue) ? defaultValue : 0.0;
    if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger)
        def = def != 0.0 ? 1.0 : 0.0;
    else if (type == AnimatorParameterType::Int)
        def = std::trunc(def);
    params_.insert_or_assign(std::move(name), Parameter{type, def, def});
}

bool Animator::HasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

// The pointer aims into the map entry, so declaring the same name again changes what it reads.
const AnimatorParameterType* Animator::ParameterType(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second.type;
}

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type,
                                          const char* what) const {
    auto it = params_.find(name);
    if (it != params_.end() && it->second.type == type) return &it->second;
    const std::string path = GetGameObject().Path();
    const std::string problem = it == params_.end()
                                    ? std::string(" does not exist")
                                    : std::string(" is a ") + TypeName(it->second.type);
    // The key leaves out the calling method, so SetBool and GetBool on the same bad name share one
    // line.
    GetLog().WriteOnce("Animator:" + path + ":" + std::string(name) + ":" + TypeName(type),
                       std::string("Animator ") + what + " on " + path + ": parameter " +
                           std::string(name) + problem);
    return nullptr;
}

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type,
                                    const char* what) {
    return const_cast<Parameter*>(std::as_const(*this).Find(name, type, what));
}

void Animator::Set(std::string_view name, AnimatorParameterType type, double value,
                   const char* what) {
    Parameter* p = Find(name, type, what);
    // Setting a trigger that is still set ends here too, so the hook runs again only after the
    // trigger has been cleared.
    if (!p || p->value == value) return;
    // Stored before the hook runs, so a getter called inside the hook sees the new value.
    p->value = value;
    if (onParameterChanged) {
        auto callback = onParameterChanged;  // it may replace itself
        callback(*this, std::string(name));
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0 : 0.0, "SetBool");
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0.0;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
    Set(name, AnimatorParameterType::Int, value, "SetInteger");
}
int32_t Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Int, "GetInteger");
    return p ? static_cast<int32_t>(p->value) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    // A NaN never equals itself, so storing one would make Set treat every repeat as a change.
    Set(name, AnimatorParameterType::Float, std::isfinite(value) ? value : 0.0, "SetFloat");
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Float, "GetFloat");
    return p ? static_cast<float>(p->value) : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 1.0, "SetTrigger");
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->value != 0.0;
}
// Tests and clears in one call, so of two callers polling the same trigger only the first gets
// true.
bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* p = Find(name, AnimatorParameterType::Trigger, "ConsumeTrigger");
    if (!p || p->value == 0.0) return false;
    p->value = 0.0;
    return true;
}

void Animator::Play(std::string state) {
    state_ = std::move(state);
    stateTime_ = 0.0;
}

void Animator::Rebind() {
    for (auto& [name, p] : params_) p.value = p.defaultValue;
    state_ = entryState;
    stateTime_ = 0.0;
}

void Animator::Awake() {
    // A state chosen by Play before waking is kept.
    if (state_.empty()) state_ = entryState;
}

void Animator::Update() {
    const Time& t = GetTime();
    // A 0.02 s frame at speed 1.5 adds 0.03; the double sum keeps such small steps from being lost
    // in a long state.
    stateTime_ += double(unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed;
}

void Animator::OnDisable() {
    // Hiding the object resets it; switching off only the component pauses it.
    if (!keepStateOnDisable && !GetGameObject().IsLive()) Rebind();
}

}  // namespace sl
