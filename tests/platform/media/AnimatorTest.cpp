// Animator parameters, triggers, the change hook and what hiding resets.
#include <gtest/gtest.h>

#include "../Recorder.h"
#include "platform/media/Animator.h"

namespace sl::test {
namespace {

using P = AnimatorParameterType;

// Checks an Animator's typed parameters, its triggers, its log lines for wrong calls, and what
// survives hiding or disabling. The fixture declares one parameter of each type on DriftCar and
// records the names passed to the change hook in `changes`. Tests then call setters and getters by
// name and compare values, recorded names and log lines. Since `changes` is shared by the whole
// test, a check on it covers all the setter calls made so far.
struct AnimatorFixture : ::testing::Test {
    World world;
    GameObject& car = world.CreateObject("DriftCar");
    Animator& animator = car.AddComponent<Animator>();
    std::vector<std::string> changes;

    AnimatorFixture() {
        animator.entryState = "Idle";
        animator.AddParameter("goingLeft", P::Bool);
        animator.AddParameter("leftValue", P::Float, 0.25f);
        animator.AddParameter("Gear", P::Int, 1);
        animator.AddParameter("Shift", P::Trigger);
        animator.onParameterChanged = [this](Animator&, const std::string& p) { changes.push_back(p); };
        // Runs once the entry state and the parameters are in place. The hook is already set, yet
        // the tests expect `changes` to start empty, so rebinding must not report the starting
        // values.
        animator.Rebind();
    }
};

TEST_F(AnimatorFixture, TypedParametersAndTheChangeHook) {
    EXPECT_FALSE(animator.GetBool("goingLeft"));
    EXPECT_FLOAT_EQ(animator.GetFloat("leftValue"), 0.25f);
    EXPECT_EQ(animator.GetInteger("Gear"), 1);

    animator.SetBool("goingLeft", true);
    animator.SetBool("goingLeft", true);  // no change, no call
    animator.SetFloat("leftValue", 0.8f);
    animator.SetInteger("Gear", 3);
    animator.SetInteger("Gear", 3);
    EXPECT_TRUE(animator.GetBool("goingLeft"));
    EXPECT_FLOAT_EQ(animator.GetFloat("leftValue"), 0.8f);
    EXPECT_EQ(animator.GetInteger("Gear"), 3);
    // Five setter calls leave three names, because setting a value that is already there does not
    // reach the hook.
    EXPECT_EQ(changes, (std::vector<std::string>{"goingLeft", "leftValue", "Gear"}));
}

TEST_F(AnimatorFixture, TriggersStaySetUntilConsumed) {
    animator.SetTrigger("Shift");
    animator.SetTrigger("Shift");
    // Setting a trigger that is already set is no change, so the second call adds nothing.
    EXPECT_EQ(changes, std::vector<std::string>{"Shift"});
    // A passing frame must not clear the trigger; ConsumeTrigger or ResetTrigger does that.
    world.Step(kFrame);
    EXPECT_TRUE(animator.IsTriggerSet("Shift"));
    // Returns whether the trigger was set and clears it in the same call, so the second call gives
    // false.
    EXPECT_TRUE(animator.ConsumeTrigger("Shift"));
    EXPECT_FALSE(animator.ConsumeTrigger("Shift"));
    animator.SetTrigger("Shift");
    animator.ResetTrigger("Shift");
    EXPECT_FALSE(animator.IsTriggerSet("Shift"));
}

struct MisuseCase {
    const char* name;
    std::function<void(Animator&)> call;
    // May be just a part of the logged line, as in the TriggerAsBool case, because the count looks
    // for lines containing it.
    const char* line;
};

class AnimatorMisuse : public AnimatorFixture, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(AnimatorMisuse, LogsOnceAndChangesNothing) {
    const MisuseCase& c = GetParam();
    c.call(animator);
    c.call(animator);
    EXPECT_EQ(world.GetLog().Count(c.line), 1u) << c.line;
    // Counting the whole log as well catches a second message with other words, which the check
    // above would miss.
    EXPECT_EQ(world.GetLog().Lines().size(), 1u);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(animator.GetBool("goingLeft"));
    EXPECT_FLOAT_EQ(animator.GetFloat("leftValue"), 0.25f);
    EXPECT_EQ(animator.GetInteger("Gear"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorMisuse,
    ::testing::Values(
        MisuseCase{"SetUndeclared", [](Animator& a) { a.SetBool("GoingLeft", true); },
                   "Animator SetBool on DriftCar: parameter GoingLeft does not exist"},
        MisuseCase{"SetWrongType", [](Animator& a) { a.SetFloat("goingLeft", 1.0f); },
                   "Animator SetFloat on DriftCar: parameter goingLeft is a bool"},
        MisuseCase{"ReadWrongType",
                   [](Animator& a) { EXPECT_EQ(a.GetInteger("leftValue"), 0); },
                   "Animator GetInteger on DriftCar: parameter leftValue is a float"},
        MisuseCase{"TriggerAsBool", [](Animator& a) { a.SetBool("Shift", true); },
                   "parameter Shift is a trigger"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorFixture, HidingResetsDisablingKeeps) {
    animator.SetBool("goingLeft", true);
    animator.Play("Drift");
    world.RunFor(0.5f);
    EXPECT_EQ(animator.GetCurrentState(), "Drift");
    EXPECT_FLOAT_EQ(animator.GetStateTime(), 0.5f);

    // Disabling the component differs from hiding its object: half a second passes here and the
    // state time stays at 0.5.
    animator.SetEnabled(false);  // "the animator stopped": time stands, values stay
    world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(animator.GetStateTime(), 0.5f);
    EXPECT_TRUE(animator.GetBool("goingLeft"));
    animator.SetEnabled(true);

    // Hiding puts parameters back to their declared values and the state back to entryState with
    // its time at 0.
    car.SetActive(false);
    car.SetActive(true);
    EXPECT_FALSE(animator.GetBool("goingLeft"));
    EXPECT_EQ(animator.GetCurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator.GetStateTime(), 0.0f);

    // With this set, hiding keeps the values: Gear reads 4 afterwards and not its declared 1.
    animator.keepStateOnDisable = true;
    animator.SetInteger("Gear", 4);
    car.SetActive(false);
    car.SetActive(true);
    EXPECT_EQ(animator.GetInteger("Gear"), 4);
}

}  // namespace
}  // namespace sl::test
