#pragma once
// An animator: typed parameters by name that the game sets and the front end reads to pose
// the object, and a current state name. There is no state machine: the game (or a hook on
// onParameterChanged) chooses the state with Play.
//
// Rules:
// - Parameters are declared (AddParameter) by the scene; setting or reading an undeclared
//   name, or one of another type, logs once and is ignored (reads yield 0 / false).
// - A trigger stays set until ResetTrigger or ConsumeTrigger.
// - onParameterChanged is called after a value actually changes (a trigger: when it is set).
// - Hiding the object resets every parameter to its default and the state to entryState,
//   unless keepStateOnDisable is set; disabling only the component keeps them (it just stops
//   the state time).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace sl {

enum class AnimatorParameterType : uint8_t { Bool, Int, Float, Trigger };

class Animator : public Component {
public:
    std::string entryState;
    bool keepStateOnDisable = false;
    bool unscaledTime = false;
    // Multiplies the state time.
    float speed = 1.0f;
    std::function<void(Animator&, const std::string& parameter)> onParameterChanged;

    // Declares a parameter with its default (bools and triggers: non-zero is true).
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    bool HasParameter(std::string_view name) const;
    // Null when undeclared.
    const AnimatorParameterType* ParameterType(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Whether the trigger was set; clears it.
    bool ConsumeTrigger(std::string_view name);

    // Enters a state: its time starts at 0.
    void Play(std::string state);
    const std::string& GetCurrentState() const { return state_; }
    // Seconds (times speed) since the current state was entered.
    float GetStateTime() const { return static_cast<float>(stateTime_); }
    // Every parameter back to its default, the state back to entryState.
    void Rebind();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        double value = 0.0;  // holds every int32 exactly
        double defaultValue = 0.0;
    };
    Parameter* Find(std::string_view name, AnimatorParameterType type, const char* what);
    const Parameter* Find(std::string_view name, AnimatorParameterType type, const char* what) const;
    void Set(std::string_view name, AnimatorParameterType type, double value, const char* what);

    std::map<std::string, Parameter, std::less<>> params_;
    std::string state_;
    double stateTime_ = 0.0;
};

}  // namespace sl
