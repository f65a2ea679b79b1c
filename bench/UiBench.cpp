// The UI's per-event and per-frame costs: hit-testing a full HUD and a frame of touch input.
#include <benchmark/benchmark.h>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// A HUD of `panels` panels, each with a frame, a row of 8 buttons with labels, and 4 driving
// buttons: about 50 elements a panel, four levels deep.
void BuildHud(sl::World& world, int panels) {
    auto& canvas = world.CreateObject("HUD");
    canvas.AddComponent<sl::Canvas>();
    for (int p = 0; p < panels; ++p) {
        auto& panel = world.CreateObject("Panel" + std::to_string(p), &canvas);
        panel.AddComponent<sl::RectTransform>().Stretch();
        auto& frame = world.CreateObject("Frame", &panel);
        auto& frt = frame.AddComponent<sl::RectTransform>();
        frt.SetAnchor({0.5f, 0.5f});
        frt.sizeDelta = {1600, 900};
        frame.AddComponent<sl::Image>().raycastTarget = false;
        for (int b = 0; b < 8; ++b) {
            auto& button = world.CreateObject("Button" + std::to_string(b), &frame);
            auto& rt = button.AddComponent<sl::RectTransform>();
            rt.SetAnchor({0, 1});
            rt.anchoredPosition = {100.0f + 180.0f * b, -80.0f};
            rt.sizeDelta = {160, 80};
            button.AddComponent<sl::Image>();
            button.AddComponent<sl::Button>();
            auto& label = world.CreateObject("Label", &button);
            label.AddComponent<sl::RectTransform>().Stretch();
            label.AddComponent<sl::Text>("PLAY").raycastTarget = false;
        }
        for (int c = 0; c < 4; ++c) {
            auto& control = world.CreateObject("Control" + std::to_string(c), &frame);
            auto& rt = control.AddComponent<sl::RectTransform>();
            rt.SetAnchor({0, 0});
            rt.anchoredPosition = {150.0f + 300.0f * c, 150.0f};
            rt.sizeDelta = {200, 200};
            control.AddComponent<sl::Image>();
            control.AddComponent<sl::OnScreenButton>(sl::InputAction::Throttle);
        }
    }
}

// One hit test at a point covered only by the bottom-most panel's frame (the worst case: every
// element is tried).
void BM_UiRaycastMiss(benchmark::State& state) {
    sl::World world;
    BuildHud(world, static_cast<int>(state.range(0)));
    sl::EventSystem& es = sl::GetEventSystem(world);
    for (auto _ : state) benchmark::DoNotOptimize(es.Raycast({960, 540}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiRaycastMiss)->Arg(1)->Arg(4)->Arg(16);

// A frame with two fingers on driving buttons, one of them moving.
void BM_UiFrameTwoTouches(benchmark::State& state) {
    sl::World world;
    BuildHud(world, static_cast<int>(state.range(0)));
    sl::Input& in = sl::GetInput(world);
    sl::GetEventSystem(world);
    in.SetTouch(0, {250, 250}, sl::TouchPhase::Began);
    in.SetTouch(1, {550, 250}, sl::TouchPhase::Began);
    world.Step(1.0f / 64.0f);
    float x = 250;
    for (auto _ : state) {
        x = x > 300 ? 250 : x + 1;
        in.SetTouch(0, {x, 250}, sl::TouchPhase::Moved);
        world.Step(1.0f / 64.0f);
    }
}
BENCHMARK(BM_UiFrameTwoTouches)->Arg(1)->Arg(4);

}  // namespace
