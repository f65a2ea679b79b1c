#pragma once
// The real "OpenWorld" scene of a returning player, driven into the city: where the car
// stands, what the HUD shows, and the hub's locks.

#include <cmath>
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/VehicleController.h"
#include "world/GameplayManager.h"
#include "world/OpenWorldFixture.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {

class CityFixture : public OpenWorldFixture {
protected:
    // A returning player called "Max" with automatic calls off, unless prepare says otherwise,
    // from the garage-and-menu start through the story's Play to the first frame on which the
    // spawn has handed the car over and the HUD buttons work.
    void EnterCity(const std::function<void(Preferences&)>& prepare = {}) {
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetString(keys::PlayerName, "Max");
            p.SetString(keys::AutoMission, "false");
            if (prepare) prepare(p);
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(4.0f);
        ASSERT_FALSE(Live("TransitionOnly"));
        ASSERT_FALSE(HudButtonsLocked());
    }

    VehicleController& Car() {
        VehicleController* car = Hub().SelectedCar();
        EXPECT_NE(car, nullptr);
        return *car;
    }
    bool Near(const VehicleController& car, const ObjectRef& spot) {
        const Vec3 p = car.GetGameObject().GetTransform().GetPosition();
        const Vec3 s = spot->GetTransform().GetPosition();
        return std::abs(p.x - s.x) < 0.5f && std::abs(p.z - s.z) < 0.5f;
    }
    bool AtStartPoint(const VehicleController& car) {
        for (const ObjectRef& start : Hub().PlayerStartSpawns)
            if (Near(car, start)) return true;
        return false;
    }
    bool AtGarageSpawn(const VehicleController& car) { return Near(car, Hub().GarageSpawn); }

    bool HudButtonsLocked() {
        return !Hub().PauseButton->interactable ||
               !Hub().CornerMap->GetComponentInChildren<Button>(true)->interactable;
    }
    bool MarkersVisible() { return Hub().HudIndicator->visible; }
    std::string TextOf(const Ref<Text>& label) { return label->GetVisibleText(); }
    float TimeScale() { return W().GetTime().timeScale; }
};

}  // namespace sl::testing
