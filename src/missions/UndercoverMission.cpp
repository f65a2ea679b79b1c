// The undercover run as the mission flow starts it: the player gets one of his own police cars
// on a start point of the city. The run itself (the helicopter, the targets, the results) has a
// controller of its own; this kind only brings the player to its start.

#include <memory>
#include <string>

#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

class UndercoverMission final : public MissionKind {
public:
    std::string_view Name() const override { return "Undercover"; }
    bool IsSide() const override { return true; }

    void ReadStoredSetUp(OWMissionManager& calls, MissionHost* host) const override {
        calls.PlayerCopCarIndex =
            calls.StoredIndex(keys::PlayerCopCar, 0, host ? host->Mission().PlayerCopCars.size() : 0, "police cars");
    }

    AutopilotTurn AutopilotPlay(MissionHost&) const override {
        return {false, "the undercover run has a controller of its own, with no objective for the autopilot"};
    }

    // The player gets one of his own police cars: the hub's cop cars are the AI police, which
    // would chase the car they were lent as.
    bool SetUp(MissionHost& host, const MissionStart&) const override {
        MissionFields& m = host.Mission();
        World& world = host.HostWorld();
        m.ExtraReward = 0;
        Show(m.ObjectivesTag, false);
        host.SetCameraMode(CarCameraMode::Fixed);
        VehicleController* car = At(m.PlayerCopCars, m.PlayerCopCarIndex);
        if (!car) {
            world.GetLog().Write("GameplayManager: no police car " + std::to_string(m.PlayerCopCarIndex) +
                                 " for the player");
        } else {
            SwapPlayerCar(world, *car);
            car->GetGameObject().SetActive(true);
            const std::vector<ObjectRef>& starts = host.StartPoints();
            if (!starts.empty()) {
                const int pick = world.GetRandom().Range(0, static_cast<int>(starts.size()));
                if (const GameObject* at = At(starts, pick))
                    VehicleSceneManager::Transport(*car, at->GetTransform().GetPosition(),
                                                   at->GetTransform().GetRotation());
            }
            car->SetCanControl(false);
        }
        SetText(m.RaceInfoScribbleText, "UNDERCOVER");
        return true;
    }

    std::string BannerBottomLine(const MissionHost&) const override { return "Hot Pursuit"; }
};

}  // namespace

std::shared_ptr<const MissionKind> MakeUndercoverMission() { return std::make_shared<UndercoverMission>(); }

}  // namespace sl
