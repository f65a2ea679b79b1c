#pragma once
// Watches a race start frame by frame and notes every change of what the player sees and
// holds (banner, camera, countdown panels, HUD, control of both cars) with the game time of
// the frame it happened in, so a test can compare the whole start with the moments it should
// have, to the frame.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "world/GameplayManager.h"

namespace sl::testing {

using Moments = std::vector<std::pair<std::string, double>>;

class RaceStartWatch {
public:
    RaceStartWatch(GameplayManager& hub, CarCamera& cam, VehicleController& player) {
        auto live = [](const ObjectRef& o) { return o && o->IsLive(); };
        auto panel = [&hub, live](size_t i) {
            return [&hub, live, i] { return i < hub.CountDownUI.size() && live(hub.CountDownUI[i]); };
        };
        watches_ = {
            {"banner", [&hub, live] { return live(hub.RaceInfoMainUI); }},
            {"fixed", [&cam] { return cam.cameraMode == static_cast<int>(CarCameraMode::Fixed); }},
            {"cinematic", [&cam] { return cam.cameraMode == static_cast<int>(CarCameraMode::Cinematic); }},
            {"panel3", panel(3)},
            {"panel2", panel(2)},
            {"panel1", panel(1)},
            {"panel0", panel(0)},
            {"controls", [&hub, live] { return live(hub.MobileControlsUI) && live(hub.TopArea); }},
            {"playerControl", [&player] { return player.CanControl(); }},
            {"aiControl", [&hub] { return hub.AICar && hub.AICar->CanControl(); }},
        };
        for (Watch& w : watches_) w.was = w.on();
    }

    // Call after every frame.
    void Poll(double now) {
        for (Watch& w : watches_) {
            const bool v = w.on();
            if (v != w.was) events.emplace_back(w.name + (v ? " on" : " off"), now);
            w.was = v;
        }
    }

    // A race asked for at t0 (a whole frame) with a countdown from 3: the banner 0.5 s in,
    // 2.5 s still and 2.9 s circling (to the first frame that reaches it); 1.5 s later the
    // panels 3, 2, 1, 0 one second apart; the HUD with 1, both cars released with 0.
    static Moments Expected(double t0) {
        const double banner = t0 + 0.5, circling = banner + 2.5, off = t0 + 5.90625, three = off + 1.5;
        return {
            {"banner on", banner},           {"fixed on", banner},           {"playerControl off", banner},
            {"fixed off", circling},         {"cinematic on", circling},     {"banner off", off},
            {"cinematic off", off},          {"panel3 on", three},           {"panel3 off", three + 1},
            {"panel2 on", three + 1},        {"panel2 off", three + 2},      {"panel1 on", three + 2},
            {"controls on", three + 2},      {"panel1 off", three + 3},      {"panel0 on", three + 3},
            {"playerControl on", three + 3}, {"aiControl on", three + 3},    {"panel0 off", three + 4},
        };
    }
    static constexpr double kStartLength = 5.90625 + 1.5 + 4;  // to panel 0 going off

    Moments events;

private:
    struct Watch {
        std::string name;
        std::function<bool()> on;
        bool was = false;
    };
    std::vector<Watch> watches_;
};

}  // namespace sl::testing
