// The cop smash, campaign and side: the cops on their spawn points, released once the tutorial
// is done, and the settlement.
//
// What it pays: a campaign cop smash MissionReward, a side one 1000, both 10 heat points;
// busted nothing.

#include <memory>
#include <string>

#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

class CopSmashMission final : public MissionKind {
public:
    explicit CopSmashMission(bool side) : side_(side) {}

    std::string_view Name() const override { return side_ ? "SideCopSmash" : "CopSmash"; }
    bool IsCampaignKind() const override { return !side_; }
    CallEnding OnCallEnd() const override { return side_ ? CallEnding::None : CallEnding::RacePoint; }
    bool IsSide() const override { return side_; }

    bool SetUp(MissionHost& host, const MissionStart& start) const override;
    void Start(MissionHost& host) const override {
        if (VehicleController* car = host.PlayerCar()) car->SetCanControl(true);
        if (!side_ && !host.HostWorld().Prefs().HasKey(keys::CopSmash_Tutorial)) {
            Show(host.Mission().CopSmashTutorial, true);
            return;
        }
        ReleaseStep(host);
    }
    void TutorialDismissed(MissionHost& host) const override {
        if (side_) return;
        host.HostWorld().Prefs().SetString(keys::CopSmash_Tutorial, "Done");
        Show(host.Mission().CopSmashTutorial, false);
        ReleaseStep(host);
    }
    AutopilotTurn AutopilotPlay(MissionHost&) const override {
        return {false, "smashing cop cars needs a chase target, and the autopilot only drives to points and checkpoints"};
    }
    bool Settle(MissionHost& host) const override;

private:
    static void ReleaseStep(MissionHost& host);

    bool side_;
};

bool CopSmashMission::SetUp(MissionHost& host, const MissionStart&) const {
    MissionFields& m = host.Mission();
    World& world = host.HostWorld();
    m.EnableEMP = true;
    m.ExtraReward = 0;
    Show(m.ObjectivesTag, false);
    host.SetCameraMode(CarCameraMode::Fixed);

    // Each cop on a point drawn from all but the last, never the previous cop's. With a single
    // drawable point there is no other to draw, so the cops share it rather than wait forever;
    // with none they stay where they are. Every cop waits for the release all the same.
    const int drawable = static_cast<int>(m.CopSmashSpawnPoints.size()) - 1;
    if (drawable < 2 && m.CopCars.size() > 1)
        world.GetLog().WriteOnce("GameplayManager.copSpawns",
                                 "GameplayManager: a cop smash with two cops or more needs three spawn points");
    int previous = -1;
    for (const Ref<VehicleController>& ref : m.CopCars) {
        VehicleController* cop = ref.Get();
        if (!cop) continue;
        cop->SetCanControl(false);
        if (drawable < 1) continue;
        int r = world.GetRandom().Range(0, drawable);
        while (drawable > 1 && r == previous) r = world.GetRandom().Range(0, drawable);
        if (const GameObject* at = At(m.CopSmashSpawnPoints, r))
            VehicleSceneManager::Transport(*cop, at->GetTransform().GetPosition(), at->GetTransform().GetRotation());
        previous = r;
    }

    if (VehicleController* car = host.PlayerCar()) {
        car->SetCanControl(false);
        car->GetGameObject().SetActive(true);
    }
    SetBanner(host, "GETAWAY", "GETAWAY");
    return true;
}

void CopSmashMission::ReleaseStep(MissionHost& host) {
    MissionFields& m = host.Mission();
    for (const Ref<VehicleController>& ref : m.CopCars) {
        if (VehicleController* cop = ref.Get()) {
            cop->GetGameObject().SetActive(true);
            cop->SetCanControl(true);
        }
    }
    // The police helicopter joins above heat level 1 once it patrols the city.
    m.ObjectiveTakedownKey = Translate(host.HostWorld(), "ObjectiveTakedownKey");
    SetText(m.ObjectiveLabel, m.ObjectiveTakedownKey);
    Show(m.ObjectivesTag, true);
    Show(m.CopSmashStausBase, true);
}

bool CopSmashMission::Settle(MissionHost& host) const {
    MissionFields& m = host.Mission();
    World& world = host.HostWorld();
    m.MissionActivated = false;
    if (side_) m.SideMissionActive = false;
    Show(m.FinishScreen, false);
    if (m.busted) {
        host.BailNotice();
        host.PoliceReset(false);
        host.ShowNoticeAfter(kSettleNoticeDelay);
        host.UpdateCredits();
        if (side_)
            host.ShowRacePoints();
        else
            host.PointsAndGarage();
        return true;
    }
    if (!side_) host.AdvanceCampaign();
    host.SetCameraMode(CarCameraMode::Cinematic);
    if (!side_) host.SetNoticeText(Translate(world, "NotificationTaskReward"));
    host.CoverWithOverlay();
    host.PoliceReset(true);
    if (!side_ && HasEndNotice(host)) host.ShowNoticeAfter(kSettleNoticeDelay);
    m.ExtraReward = 0;
    const int32_t reward = side_ ? MissionPay::kSideMissionReward : CalledReward(host);
    host.Pay(reward);
    if (side_) {
        host.SetNoticeText(Translate(world, "NotificationTaskReward") + " " + std::to_string(reward));
        host.ShowNoticeAfter(kSettleNoticeDelay);
        host.ShowGaragePointIfVisited();
        host.ShowRacePoints();
    } else {
        host.PointsAndGarage();
    }
    host.AddPointsAfter(kSettlePointsDelay, false);
    return true;
}

}  // namespace

std::shared_ptr<const MissionKind> MakeCopSmashMission(bool side) { return std::make_shared<CopSmashMission>(side); }

}  // namespace sl
