// The control layout editor and the HUD's loader on a small canvas: two controls, pointer
// presses and drags through the event system, the stored layout keys.
#include "menus/CustomizableUI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrameStep.h"
#include "menus/ControlLayout.h"
#include "menus/ControlLoader.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "profile/ProfileKeys.h"

namespace sl {
namespace customizable_ui_test {

// Screen and canvas are both 1920x1080, so canvas units are pixels.
struct Editor {
    // Fields and lists are filled in before EndBuild, because tests read the captured layout
    // straight after this constructor, without a World step. The screen size is set first, so that
    // screen points and canvas units agree from the start.
    explicit Editor(World& w) : world(w) {
        GetScreenSize(w) = ScreenSize{1920, 1080};
        w.BeginBuild();
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        area = &w.CreateObject("Area", &canvas);
        area->AddComponent<RectTransform>().Stretch();
        area->AddComponent<Image>();
        editor = &area->AddComponent<CustomizableUI>();
        // Element 0 at the lower left, pivot at its lower-left corner; element 1 in the middle,
        // pivot at its centre.
        Add({0, 0}, {300, 200}, {200, 100});
        // The two pivots make the scaling test tell apart growing from a corner and growing from
        // the middle.
        Add({0.5f, 0.5f}, {1000, 500}, {200, 100});
        GameObject& s = w.CreateObject("Slider", &canvas);
        s.AddComponent<RectTransform>().sizeDelta = {400, 40};
        slider = &s.AddComponent<Slider>();
        slider->SetMinValue(0.0f);  // the editor raises an authored minimum of 0
        // A scale of 1 is the shipped size; the maximum of 2 leaves room for the 1.2 and 1.5 the
        // tests set.
        slider->SetMaxValue(2.0f);
        editor->resizeSlider = slider;
        // Walks over the addresses of the editor's four button fields, giving each a button of its
        // own.
        for (auto* field : {&editor->resetButton, &editor->defaultButton, &editor->confirmButton, &editor->cancelButton})
            *field = &w.CreateObject("Button", &canvas).AddComponent<Button>();
        w.EndBuild();
    }
    void Add(Vec2 pivot, Vec2 position, Vec2 size) {
        // The number in the name is the list's length before the push below, so it equals the
        // element's index.
        GameObject& o = world.CreateObject("Control" + std::to_string(editor->uiElements.size()), area);
        auto& rt = o.AddComponent<RectTransform>();
        // Anchored to the lower-left corner, so anchoredPosition is the pivot's distance from that
        // corner in pixels.
        rt.SetAnchor({0, 0});
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        editor->uiElements.push_back(&rt);
        // Pushed together with the element: an element and its selector share one index, and the
        // lists must stay the same length.
        editor->Selectors.push_back(&world.CreateObject("Selector", &o));
    }
    RectTransform& El(int i) { return *editor->uiElements[static_cast<size_t>(i)].Get(); }
    // Worked out afresh on each call, so it follows moves and resizes. At first element 0 covers
    // 300 to 500 by 200 to 300, which puts its centre at (400, 250); the centre of element 1 is
    // (1000, 500).
    Vec2 Centre(int i) { return *El(i).LocalToScreenPoint(El(i).GetRect().Center()); }
    void Press(Vec2 at) {
        GetEventSystem(world).PointerDown(0, at);
        GetEventSystem(world).PointerUp(0, at);
    }
    void Drag(Vec2 from, Vec2 by) {
        EventSystem& e = GetEventSystem(world);
        e.PointerDown(0, from);
        // Two moves, the first half way, so the editor has to add up steps correctly. Dragging
        // element 0 by (50, 40) sends (400, 250), (425, 270), then (450, 290).
        e.PointerMove(0, from + by * 0.5f);
        e.PointerMove(0, from + by);
        e.PointerUp(0, from + by);
    }
    // The pointers below refer to objects that belong to this world, so it has to outlive the
    // Editor; the tests declare it first.
    World& world;
    GameObject* area = nullptr;
    CustomizableUI* editor = nullptr;
    Slider* slider = nullptr;
};

// The fallback of -1 makes a missing key fail a comparison, as no expected value is -1.
float Stored(World& w, int i, const char* field) { return w.Prefs().GetFloat(keys::ControlLayoutKey(i, field), -1); }

TEST(CustomizableUI, TheFirstOpeningCapturesTheShippedLayoutOnce) {
    const auto file = std::filesystem::temp_directory_path() / ("streetline-layout-" + std::to_string(getpid()) + ".db");
    // A file left by an earlier process with the same id would already hold a captured layout and
    // spoil the first opening.
    std::filesystem::remove(file);
    {
        World w;
        // The store has to be in place before the Editor is built, since building it captures the
        // defaults into whatever store the world has.
        w.SetPreferences(std::make_unique<Preferences>(file, &w.GetLog()));
        Editor e(w);
        EXPECT_EQ(Stored(w, 0, keys::layout::DefaultPosX), 300.0f);
        EXPECT_EQ(Stored(w, 1, keys::layout::DefaultHeight), 100.0f);
        EXPECT_EQ(w.Prefs().PendingCount(), 0u) << "flushed";
        EXPECT_FALSE(w.Prefs().HasKey(keys::ControlLayoutKey(0, keys::layout::PosX))) << "nothing saved yet";
        EXPECT_EQ(e.El(0).anchoredPosition, Vec2(300, 200));
        EXPECT_GE(e.slider->GetMinValue(), 0.1f) << "the slider never scales a control to nothing";
    }
    // A later run whose scene moved element 0: the shipped values stay those first seen.
    World w;
    w.SetPreferences(std::make_unique<Preferences>(file, &w.GetLog()));
    Editor again(w);
    again.El(0).anchoredPosition = {900, 900};
    again.editor->ResetToShippedDefaults();
    EXPECT_EQ(again.El(0).anchoredPosition, Vec2(300, 200));
    // ResetSelectedElement needs a selection, so element 1 is pressed first. The position is then
    // written directly, past the editor, and the reset must still find (1000, 500).
    again.Press(again.Centre(1));
    again.El(1).anchoredPosition = {10, 10};
    again.editor->ResetSelectedElement();
    EXPECT_EQ(again.El(1).anchoredPosition, Vec2(1000, 500));
    std::filesystem::remove(file);
}

TEST(CustomizableUI, PressSelectsDragMovesAndTheSliderScalesAroundThePivot) {
    World w;
    Editor e(w);
    // Dragging with nothing selected moves nothing: the press on empty space deselects first.
    e.Drag({1500, 1000}, {-300, -300});
    EXPECT_EQ(e.editor->selectedElement, CustomizableUI::kNone);
    EXPECT_EQ(e.El(0).anchoredPosition, Vec2(300, 200));

    // The grab point is (100, 50) away from the pivot. If the control jumped to the pointer it
    // would end at (450, 290) instead of (350, 240).
    e.Drag(e.Centre(0), {50, 40});
    EXPECT_EQ(e.editor->selectedElement, 0);
    EXPECT_TRUE(e.editor->Selectors[0]->IsActiveSelf());
    EXPECT_FALSE(e.editor->Selectors[1]->IsActiveSelf());
    EXPECT_EQ(e.El(0).anchoredPosition, Vec2(350, 240)) << "follows the pointer, no jump";

    // The scale applies to the shipped size: 200 by 100 times 1.5 gives 300 by 150.
    e.slider->SetValue(1.5f);
    EXPECT_EQ(e.El(0).sizeDelta, Vec2(300, 150));
    EXPECT_EQ(e.El(0).GetOffsetMin(), Vec2(350, 240)) << "the lower-left pivot stays put";

    e.Press(e.Centre(1));
    EXPECT_EQ(e.slider->GetValue(), 1.0f) << "the slider shows the selected control's scale";
    e.slider->SetValue(1.5f);
    EXPECT_EQ(e.El(1).sizeDelta, Vec2(300, 150));
    EXPECT_EQ(e.El(1).anchoredPosition, Vec2(1000, 500)) << "the centre pivot stays put";
    // With the pivot at the centre, half the new size lies on each side: 1000 - 150 = 850 and 500
    // - 75 = 425.
    EXPECT_EQ(e.El(1).GetOffsetMin(), Vec2(850, 425));

    // A press on empty space deselects, which also puts the slider back from 1.5 to 1.
    e.Press({1800, 1000});
    EXPECT_EQ(e.editor->selectedElement, CustomizableUI::kNone);
    EXPECT_EQ(e.slider->GetValue(), 1.0f);
    EXPECT_FALSE(e.editor->Selectors[0]->IsActiveSelf());
}

TEST(CustomizableUI, CancelRestoresPositionsSizesAndScales) {
    World w;
    Editor e(w);
    e.Drag(e.Centre(0), {100, 0});
    e.slider->SetValue(1.5f);
    e.Drag(e.Centre(1), {0, 100});
    // Nothing has been confirmed yet, so cancel goes back to the shipped layout, for both elements
    // and not just the selected one.
    e.editor->RevertChanges();
    EXPECT_EQ(e.El(0).anchoredPosition, Vec2(300, 200));
    EXPECT_EQ(e.El(0).sizeDelta, Vec2(200, 100));
    EXPECT_EQ(e.El(1).anchoredPosition, Vec2(1000, 500));
    EXPECT_EQ(e.editor->sliderValues[0], 1.0f) << "the scale goes back with the size";
    // Choosing element 0 again shows its restored scale; the slider moving must not resize it.
    e.Press(e.Centre(0));
    EXPECT_EQ(e.slider->GetValue(), 1.0f);
    EXPECT_EQ(e.El(0).sizeDelta, Vec2(200, 100));

    // Confirm, then cancel, changes nothing.
    e.Drag(e.Centre(0), {100, 0});
    e.slider->SetValue(1.2f);
    e.editor->SaveControlSettings();
    EXPECT_EQ(w.Prefs().PendingCount(), 0u) << "flushed";
    // After a confirm, the saved layout is what cancel returns to: x is 300 + 100 = 400, and the
    // size is 200 by 100 times 1.2, or 240 by 120.
    e.editor->RevertChanges();
    EXPECT_EQ(e.El(0).anchoredPosition, Vec2(400, 200));
    EXPECT_EQ(e.El(0).sizeDelta, Vec2(240, 120));
    EXPECT_FLOAT_EQ(e.slider->GetValue(), 1.2f) << "set silently to the restored scale";
    EXPECT_EQ(e.El(0).sizeDelta, Vec2(240, 120));
    EXPECT_FLOAT_EQ(Stored(w, 0, keys::layout::SliderValue), 1.2f);
}

TEST(CustomizableUI, ResetsUseTheShippedLayoutAndStoreNothing) {
    World w;
    Editor e(w);
    // With no selection the reset writes a log line and carries on; it must not index the lists
    // with kNone.
    e.editor->ResetSelectedElement();
    EXPECT_TRUE(w.GetLog().Contains("No UI element is selected to reset."));

    e.Drag(e.Centre(0), {100, 100});
    e.slider->SetValue(1.5f);
    e.Drag(e.Centre(1), {100, 100});
    e.editor->SaveControlSettings();
    // The drag before the save left element 1 selected, so element 0 has to be chosen again.
    e.Press(e.Centre(0));
    e.editor->ResetSelectedElement();
    EXPECT_EQ(e.El(0).anchoredPosition, Vec2(300, 200));
    EXPECT_EQ(e.El(0).sizeDelta, Vec2(200, 100));
    EXPECT_EQ(e.slider->GetValue(), 1.0f);
    EXPECT_EQ(e.El(1).anchoredPosition, Vec2(1100, 600)) << "only the selected one";
    // The reset moved the control on screen to 300, while the store keeps the confirmed 400 until
    // the next SaveControlSettings.
    EXPECT_EQ(Stored(w, 0, keys::layout::PosX), 400.0f) << "nothing stored before confirm";

    e.editor->ResetToShippedDefaults();
    EXPECT_EQ(e.El(1).anchoredPosition, Vec2(1000, 500));
    e.editor->SaveControlSettings();
    EXPECT_EQ(Stored(w, 1, keys::layout::PosX), 1000.0f);
}

TEST(ControlLoader, TheHudTakesOnlyWholeSavedLayouts) {
    const struct {
        const char* name;
        bool posX, posY, width, height;
        float w;
        // Whether the saved layout is used. It is all or nothing: with a bad or missing width, the
        // valid stored position is ignored as well.
        bool applied;
    } cases[] = {
        {"all four keys", true, true, true, true, 260, true},
        {"a key missing", true, true, false, true, 260, false},
        {"a size of 0", true, true, true, true, 0, false},
        {"a negative size", true, true, true, true, -50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Preferences& p = w.Prefs();
        using namespace keys::layout;
        // Only element 0 gets keys, so element 1 shows in each case that a control without a saved
        // layout stays where the scene put it.
        if (c.posX) p.SetFloat(keys::ControlLayoutKey(0, PosX), 500);
        if (c.posY) p.SetFloat(keys::ControlLayoutKey(0, PosY), 300);
        if (c.width) p.SetFloat(keys::ControlLayoutKey(0, Width), c.w);
        if (c.height) p.SetFloat(keys::ControlLayoutKey(0, Height), 130);
        w.BeginBuild();
        GameObject& hud = w.CreateObject("Hud");
        hud.AddComponent<Canvas>();
        hud.AddComponent<RectTransform>().Stretch();
        auto& loader = hud.AddComponent<ControlLoader>();
        for (int i = 0; i < 2; ++i) {
            auto& rt = w.CreateObject("Pedal", &hud).AddComponent<RectTransform>();
            rt.SetAnchor({1, 0});
            rt.pivot = {1, 0};
            rt.anchoredPosition = {-60, 60};
            rt.sizeDelta = {200, 100};
            loader.uiElements.push_back(&rt);
        }
        hud.SetActive(false);
        w.EndBuild();
        // The HUD is built hidden and then shown, and the checks follow without a World step, so
        // the layout must be in place as soon as the HUD appears.
        hud.SetActive(true);
        const RectTransform& saved = *loader.uiElements[0].Get();
        EXPECT_EQ(saved.anchoredPosition, c.applied ? Vec2(500, 300) : Vec2(-60, 60));
        EXPECT_EQ(saved.sizeDelta, c.applied ? Vec2(260, 130) : Vec2(200, 100));
        EXPECT_EQ(loader.uiElements[1].Get()->anchoredPosition, Vec2(-60, 60)) << "never saved: the scene layout";
    }
}

}  // namespace customizable_ui_test
}  // namespace sl
