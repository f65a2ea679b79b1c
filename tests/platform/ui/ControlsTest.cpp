// Buttons, toggles, sliders, drop-downs, input fields and images: what they accept, whom they
// notify and when they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace sl::test {
namespace {

TEST(Image, FillAmountIsClamped) {
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities clamp to the nearer end. NaN compares false with every bound, so it needs a
    // defined result of its own: it reads as 0, which also lets the loop compare with plain
    // equality.
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f},         {0.25f, 0.25f},
                                             {1.0f, 1.0f},  {1.5f, 1.0f},         {inf, 1.0f},
                                             {-inf, 0.0f},  {std::nanf(""), 0.0f}};
    Image img;
    for (auto [in, out] : cases) {
        img.SetFillAmount(in);
        EXPECT_EQ(img.GetFillAmount(), out) << in;
    }
}

// A click runs the listeners that were registered when it began. Changes made by a listener take
// effect from the next click, so a handler may edit the list it is being called from.
TEST(Button, ListenersRunInOrderAddedOverTheListAsItStood) {
    UiScene s;
    auto& b = s.Element("Play", {100, 100}, {50, 50}).AddComponent<Button>();
    Trace t;
    b.onClick.AddListener("First", [&] { t.push_back("First"); });
    b.onClick.AddListener("Second", [&] {
        t.push_back("Second");
        // Both calls run again on the second click. Third is already gone by then, and a Late
        // added during that click must not run in it, which is why its trace holds a single Late.
        b.onClick.RemoveListener("Third");                            // still runs this time
        b.onClick.AddListener("Late", [&] { t.push_back("Late"); });  // runs from next time
    });
    b.onClick.AddListener("Third", [&] { t.push_back("Third"); });
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(Join(t), "First Second Third");
    t.clear();
    b.Click();
    EXPECT_EQ(Join(t), "First Second Late");
    EXPECT_TRUE(b.onClick.HasOperation("First"));
    EXPECT_FALSE(b.onClick.HasOperation("Third"));
}

// Every control the player operates refuses in the same situations.
struct BlockCase {
    const char* name;
    // Receives the control's object and its parent panel.
    std::function<void(GameObject& control, GameObject& panel)> arrange;
    // The expected answer for the button, the toggle and the field alike; a case in which they
    // differ does not fit this table.
    bool responds;
};

class Blocking : public ::testing::TestWithParam<BlockCase> {};

// Nests Outer, Panel and the three controls, so that a case can lock a control itself, its parent
// or its grandparent. Each control is then operated once, checking both the returned answer and
// the effect.
TEST_P(Blocking, ButtonToggleAndFieldAgree) {
    UiScene s;
    GameObject& outer = s.Element("Outer", {500, 500}, {400, 400}, nullptr, false);
    GameObject& panel = s.Element("Panel", {0, 0}, {400, 400}, &outer, false);
    GameObject& b = s.Element("B", {0, 0}, {50, 50}, &panel);
    GameObject& t = s.Element("T", {0, 0}, {50, 50}, &panel);
    GameObject& f = s.Element("F", {0, 0}, {50, 50}, &panel);
    auto& button = b.AddComponent<Button>();
    auto& toggle = t.AddComponent<Toggle>();
    auto& field = f.AddComponent<InputField>();
    int clicks = 0;
    button.onClick.AddListener("Count", [&] { ++clicks; });
    // The arrangement runs three times, with a new control but the same panel each time, so
    // whatever it does to the panel must bear repeating.
    GetParam().arrange(b, panel);
    GetParam().arrange(t, panel);
    GetParam().arrange(f, panel);

    const bool r = GetParam().responds;
    EXPECT_EQ(button.Click(), r);
    // A refused click must also leave the listeners alone; returning false is not enough.
    EXPECT_EQ(clicks, r ? 1 : 0);
    EXPECT_EQ(toggle.Click(), r);
    // The toggle starts off, so one accepted click leaves it on and a refused one leaves it off,
    // making the state equal to the expected answer.
    EXPECT_EQ(toggle.IsOn(), r);
    EXPECT_EQ(field.Type("x"), r);
    EXPECT_EQ(field.GetText(), r ? "x" : "");
}

// Reuses a group already on the object. Cases call this repeatedly for the same panel, and each
// call has to reach the same component, or a setting made by one call would be missed by the next.
CanvasGroup& Group(GameObject& o) {
    if (auto* g = o.GetComponent<CanvasGroup>()) return *g;
    return o.AddComponent<CanvasGroup>();
}

// The arrangements go through Selectable, which must find the button, the toggle and the input
// field alike, because the pointer is used unchecked. The case names become part of the test
// names, so they must be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Selectable, Blocking,
    ::testing::Values(
        BlockCase{"Responds", [](GameObject&, GameObject&) {}, true},
        BlockCase{
            "NotInteractable",
            [](GameObject& c, GameObject&) { c.GetComponent<Selectable>()->interactable = false; },
            false},
        BlockCase{
            "ComponentDisabled",
            [](GameObject& c, GameObject&) { c.GetComponent<Selectable>()->SetEnabled(false); },
            false},
        BlockCase{"Hidden", [](GameObject& c, GameObject&) { c.SetActive(false); }, false},
        BlockCase{"ParentHidden", [](GameObject&, GameObject& p) { p.SetActive(false); }, false},
        BlockCase{"GroupNotInteractable",
                  [](GameObject&, GameObject& p) { Group(p).interactable = false; }, false},
        BlockCase{"OuterGroupNotInteractable",
                  [](GameObject&, GameObject& p) { Group(*p.GetParent()).interactable = false; },
                  false},
        BlockCase{"DisabledGroupHasNoSay",
                  [](GameObject&, GameObject& p) {
                      // The lock is set before the group is disabled, so the case shows that a
                      // disabled group's lock is ignored, not merely that an unlocked group lets
                      // input through.
                      Group(p).interactable = false;
                      Group(p).SetEnabled(false);
                  },
                  true},
        BlockCase{"InvisibleGroupStillResponds",
                  [](GameObject&, GameObject& p) { Group(p).SetAlpha(0); }, true},
        BlockCase{"IgnoringParentGroupsShieldsFromOuterLock",
                  [](GameObject&, GameObject& p) {
                      // The lock sits on Outer, the grandparent. With the flag set on Panel, the
                      // controls answer to Panel's own group, which is interactable, and the outer
                      // lock no longer reaches them.
                      Group(*p.GetParent()).interactable = false;
                      Group(p).ignoreParentGroups = true;
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasGroup, AlphaMultipliesThroughParents) {
    UiScene s;
    GameObject& a = s.Element("A", {0, 0}, {10, 10}, nullptr, false);
    GameObject& b = s.Element("B", {0, 0}, {10, 10}, &a, false);
    GameObject& c = s.Element("C", {0, 0}, {10, 10}, &b);
    a.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    b.AddComponent<CanvasGroup>().SetAlpha(2.0f);  // clamped to 1
    // The image multiplies its own colour alpha into that of its groups: 0.5 from A, 1 from B
    // after clamping and 0.5 from the colour give 0.125 doubled, that is 0.25.
    c.GetComponent<Image>()->color.a = 0.5f;
    EXPECT_FLOAT_EQ(c.GetComponent<Image>()->EffectiveAlpha(), 0.25f);
    b.GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Asking the group function leaves out the image's colour, so this 0.25 is 0.5 from A times
    // 0.5 from B.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.25f);
    // From here A no longer counts, and B's 0.5 is all that remains.
    b.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.5f);
}

// ---- Set with and without notifying --------------------------------------------------------

struct NotifyCase {
    const char* name;
    // Acts on a fresh control, logging each notification into the trace; returns the value.
    std::function<std::string(Trace&)> run;
    // The final value as text, in the form the matching helper returns; drop-downs add the caption
    // after a colon.
    const char* value;
    // The logged notifications in order, separated by blanks; empty means that no listener ran.
    const char* notified;
};

class Notify : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(Notify, ValueAndListeners) {
    Trace t;
    // Running the case fills the trace, so this check has to come before the one that reads it.
    EXPECT_EQ(GetParam().run(t), GetParam().value);
    EXPECT_EQ(Join(t), GetParam().notified);
}

// The %g format drops trailing zeros, so 5.0f logs as 5 and the tables can use short texts.
std::string Str(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Wraps an action for the table. The action is captured by value because the returned function
// runs long after this call has ended. Each run builds its own world, so cases share no state.
template <class F>
std::function<std::string(Trace&)> OnToggle(F act) {
    return [act](Trace& t) {
        World w;
        auto& tg = w.CreateObject("T").AddComponent<Toggle>();
        tg.onValueChanged.AddListener("Log", [&](bool on) { t.push_back(on ? "on" : "off"); });
        act(tg);
        return std::string(tg.IsOn() ? "on" : "off");
    };
}

// Works on a range from 0 to 10. The range and rounding are set before the listener is added, so
// the trace holds only what the action itself causes.
template <class F>
std::function<std::string(Trace&)> OnSlider(F act, bool whole = false) {
    return [act, whole](Trace& t) {
        World w;
        auto& sl = w.CreateObject("S").AddComponent<Slider>();
        sl.SetMaxValue(10);
        sl.SetWholeNumbers(whole);
        sl.onValueChanged.AddListener("Log", [&](float v) { t.push_back(Str(v)); });
        act(sl);
        return Str(sl.GetValue());
    };
}

// Returns value and caption together, such as 2:High, so a case fails if the label does not follow
// the value, even on a silent set.
template <class F>
std::function<std::string(Trace&)> OnDropdown(F act) {
    return [act](Trace& t) {
        World w;
        auto& d = w.CreateObject("D").AddComponent<Dropdown>();
        auto& caption = w.CreateObject("Caption").AddComponent<Text>();
        d.captionText = &caption;
        d.SetOptions({"Low", "Medium", "High"});
        d.onValueChanged.AddListener("Log", [&](int v) { t.push_back(std::to_string(v)); });
        act(d);
        return std::to_string(d.GetValue()) + ":" + caption.GetText();
    };
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Notify,
    ::testing::Values(
        NotifyCase{"ToggleSetNotifiesOnChangeOnly", OnToggle([](Toggle& t) {
                       // The second call repeats the current value and logs nothing, so three
                       // calls leave two entries.
                       t.SetIsOn(true);
                       t.SetIsOn(true);
                       t.SetIsOn(false);
                   }),
                   "off", "on off"},
        NotifyCase{"ToggleSilentSet", OnToggle([](Toggle& t) { t.SetIsOnWithoutNotify(true); }),
                   "on", ""},
        NotifyCase{"ToggleClickFlips", OnToggle([](Toggle& t) {
                       t.Click();
                       t.Click();
                   }),
                   "off", "on off"},
        NotifyCase{"SliderSet", OnSlider([](Slider& s) { s.SetValue(5); }), "5", "5"},
        NotifyCase{"SliderClampsHigh", OnSlider([](Slider& s) { s.SetValue(15); }), "10", "10"},
        NotifyCase{"SliderClampedToSameValueIsNoChange",
                   OnSlider([](Slider& s) { s.SetValue(-3); }), "0", ""},
        NotifyCase{"SliderSilentSet", OnSlider([](Slider& s) { s.SetValueWithoutNotify(7); }), "7",
                   ""},
        NotifyCase{"SliderNotANumberReadsAsMinimum", OnSlider([](Slider& s) {
                       // Moving to 4 first makes the fall to the minimum visible as a change; from
                       // the initial 0 it would notify nobody.
                       s.SetValue(4);
                       s.SetValue(std::nanf(""));
                   }),
                   "0", "4 0"},
        NotifyCase{"SliderWholeNumbersRound", OnSlider([](Slider& s) { s.SetValue(2.6f); }, true),
                   "3", "3"},
        NotifyCase{"SliderShrinkingRangeReclamps", OnSlider([](Slider& s) {
                       // Narrowing the range counts as a change of value: 8 no longer fits under
                       // 6, so the slider moves to 6 and notifies, although the 8 itself was set
                       // silently.
                       s.SetValueWithoutNotify(8);
                       s.SetMaxValue(6);
                   }),
                   "6", "6"},
        NotifyCase{"SliderReversedRange", OnSlider([](Slider& s) {
                       // A minimum of 20 above the maximum of 10 is read as the range 10 to 20.
                       // The initial 0 is therefore moved to 10 and notified at once, and 15 is
                       // then accepted unchanged.
                       s.SetMinValue(20);
                       s.SetValue(15);
                   }),
                   "15", "10 15"},
        NotifyCase{"DropdownSet", OnDropdown([](Dropdown& d) { d.SetValue(2); }), "2:High", "2"},
        NotifyCase{"DropdownClampsPastTheEnd", OnDropdown([](Dropdown& d) { d.SetValue(9); }),
                   "2:High", "2"},
        NotifyCase{"DropdownNegativeIsFirst", OnDropdown([](Dropdown& d) { d.SetValue(-1); }),
                   "0:Low", ""},
        NotifyCase{"DropdownSilentSet", OnDropdown([](Dropdown& d) { d.SetValueWithoutNotify(1); }),
                   "1:Medium", ""},
        NotifyCase{"DropdownFewerOptionsReclampSilently", OnDropdown([](Dropdown& d) {
                       // Only the 2 is logged. Replacing the list moves the value to 0 and
                       // refreshes the caption without calling listeners, unlike a slider whose
                       // range shrinks.
                       d.SetValue(2);
                       d.SetOptions({"Only"});
                   }),
                   "0:Only", "2"},
        NotifyCase{"DropdownNoOptions", OnDropdown([](Dropdown& d) {
                       // With nothing to choose from, the value stays at 0, the caption is empty
                       // and setting 3 is no change.
                       d.ClearOptions();
                       d.SetValue(3);
                   }),
                   "0:", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToggleGroup, KeepsOneOnAndNotifiesTheOneTurnedOff) {
    UiScene s;
    auto& group = s.canvasObject.AddComponent<ToggleGroup>();
    Trace t;
    std::vector<Toggle*> toggles;
    for (const char* name : {"High", "Medium", "Low"}) {
        auto& tg = s.Element(name, {0, 0}, {10, 10}).AddComponent<Toggle>();
        // The trace is shared by reference, while the name is copied because the loop variable is
        // gone when the listener runs.
        tg.onValueChanged.AddListener(
            "Log", [&t, name](bool on) { t.push_back(std::string(name) + (on ? "+" : "-")); });
        tg.SetGroup(&group);
        toggles.push_back(&tg);
    }
    // Turning Low on later switches High off first, so High- is logged before Low+.
    toggles[0]->SetIsOn(true);
    toggles[2]->GetGameObject().SetActive(false);
    toggles[2]->SetIsOn(true);  // a hidden member still takes part
    EXPECT_EQ(Join(t), "High+ High- Low+");
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);

    // Setting by code works on a hidden toggle, but a click is refused there, so the object must
    // be shown again before the clicks below.
    toggles[2]->GetGameObject().SetActive(true);
    t.clear();
    // The click is accepted and returns true even though the group keeps the state as it was and
    // no listener runs.
    EXPECT_TRUE(toggles[2]->Click());  // the only one on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(Join(t), "");
    group.SetAllTogglesOff();  // refused while switching off is not allowed
    EXPECT_TRUE(toggles[2]->IsOn());

    group.allowSwitchOff = true;
    toggles[2]->Click();
    EXPECT_FALSE(group.AnyTogglesOn());

    // A member destroyed leaves the group.
    toggles[1]->SetIsOn(true);
    // The pointer in toggles[1] must not be used after this. The group drops the member at once,
    // leaving two, and reports no active toggle, since the destroyed one was the one on.
    s.world.Destroy(&toggles[1]->GetGameObject());
    EXPECT_EQ(group.Toggles().size(), 2u);
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}

// ---- Input fields --------------------------------------------------------------------------

// The traces outlive the world, which ends the edit as it closes.
struct FieldTraces {
    Trace changes;
    Trace ends;
};

// The order of the bases matters: FieldTraces is built first and destroyed last. The end-of-edit
// listener can still run while UiScene closes, and by then it may touch only the traces, as the
// members declared here are already gone.
struct FieldScene : FieldTraces, UiScene {
    // These members initialise in the order declared; the field and both texts need fieldObject,
    // so it has to stay first.
    GameObject& fieldObject = Element("NameCard", {500, 500}, {400, 80});
    InputField& field = fieldObject.AddComponent<InputField>();
    Text& shown = world.CreateObject("Text", &fieldObject).AddComponent<Text>();
    Text& hint = world.CreateObject("Placeholder", &fieldObject).AddComponent<Text>();
    FieldScene() {
        field.textComponent = &shown;
        field.placeholder = &hint;
        field.SetPlaceholderText("Tap to enter Username...");
        field.onValueChanged.AddListener("Changed",
                                         [this](const std::string& v) { changes.push_back(v); });
        field.onEndEdit.AddListener("SaveName",
                                    [this](const std::string& v) { ends.push_back(v); });
    }
};

TEST(InputField, TypedMarkupShowsAsTyped) {
    FieldScene s;
    EXPECT_TRUE(s.hint.IsEnabled());
    // Entering text is a whole edit: it focuses, types and finishes, so the end listener has run
    // once and the focus is gone afterwards.
    EXPECT_TRUE(s.field.EnterText("<color=red>Bob</color> & co"));
    EXPECT_EQ(s.field.GetText(), "<color=red>Bob</color> & co");
    EXPECT_EQ(s.shown.GetVisibleText(), "<color=red>Bob</color> & co");
    // A single run in the text's own colour shows that the tag was not interpreted as markup.
    ASSERT_EQ(s.shown.GetRuns().size(), 1u);
    EXPECT_EQ(s.shown.GetRuns()[0].color, s.shown.color);
    EXPECT_FALSE(s.hint.IsEnabled());
    EXPECT_EQ(Join(s.ends), "<color=red>Bob</color> & co");
    EXPECT_FALSE(s.field.IsFocused());
}

TEST(InputField, UntouchedFieldReadsEmptyWithTheHintShown) {
    FieldScene s;
    s.field.Activate();
    s.field.Deactivate();
    EXPECT_EQ(s.field.GetText(), "");
    EXPECT_EQ(s.field.GetPlaceholderText(), "Tap to enter Username...");
    EXPECT_EQ(s.hint.GetText(), "Tap to enter Username...");
    // An edit that changes nothing still reports its end. The count is checked because a joined
    // trace with one empty entry looks the same as an empty trace.
    ASSERT_EQ(s.ends.size(), 1u);
    EXPECT_EQ(s.ends[0], "");
}

TEST(InputField, LimitCountsCharactersAndNeverSplitsOne) {
    FieldScene s;
    s.field.SetCharacterLimit(3);
    s.field.Type("ñ");
    // One character is already held, so a and ñ fill the limit of 3. In UTF-8 that is five bytes,
    // so counting bytes would cut too early. The whole call notifies once.
    s.field.Type("a\nñu");  // the line break is dropped, 'u' is over the limit
    EXPECT_EQ(s.field.GetText(), "ñañ");
    EXPECT_EQ(Join(s.changes), "ñ ñañ");
    s.field.Type("x");  // full: no change, no notification
    EXPECT_EQ(s.changes.size(), 2u);
    // Removes a whole character, both bytes of ñ.
    s.field.Backspace();
    EXPECT_EQ(s.field.GetText(), "ña");
    s.field.SetText("abcdef");  // code is held to the limit too
    EXPECT_EQ(s.field.GetText(), "abc");
    // Lowering the limit cuts the text already held, and listeners hear of it.
    s.field.SetCharacterLimit(2);
    EXPECT_EQ(s.field.GetText(), "ab");
    // The last logged change must still be ab, which shows that the cut above was notified and
    // this set was not. The hint returns all the same.
    s.field.SetTextWithoutNotify("");
    EXPECT_EQ(s.changes.back(), "ab");
    EXPECT_TRUE(s.hint.IsEnabled());
}

TEST(InputField, HidingTheFieldEndsTheEdit) {
    FieldScene s;
    // Typing focuses the field by itself, without a call to Activate.
    s.field.Type("Ray");
    EXPECT_TRUE(s.field.IsFocused());
    // Hiding finishes the edit as a normal end would, handing the typed text to the end listener,
    // and the field then refuses further typing.
    s.fieldObject.SetActive(false);
    EXPECT_FALSE(s.field.IsFocused());
    EXPECT_EQ(Join(s.ends), "Ray");
    EXPECT_FALSE(s.field.Type("more"));
}

}  // namespace
}  // namespace sl::test
