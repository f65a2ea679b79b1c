// The cop smash, campaign and side: the cops on their spawn points, released once the tutorial
// is done (with the police helicopter above heat level 1), taken down one by one on the status
// panel (CopTakedownStatus), and the settlement.
//
// What it pays: a campaign cop smash MissionReward, a side one 1000, both 10 heat points;
// busted nothing.
//
// The autopilot plays it as a player would: it closes the tutorial, rams the nearest police
// car still running until it is down, then the next, and fires the EMP (its input action) at
// any police car within kAutopilotEmpRange.

#include <cmath>
#include <memory>
#include <string>

#include "missions/CopTakedownStatus.h"
#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIQuery.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "progression/OWRankManager.h"
#include "progression/PlayerData.h"

namespace sl {

namespace {

// The police helicopter joins a cop smash from this heat level up.
constexpr int32_t kHeliHeatLevel = 2;
// Clicks the one live, interactable button of that name, as a player's tap would.
void ClickIfLive(World& world, const char* name) {
    const auto found = UIQuery::FindClickables(world, name);
    if (found.size() == 1 && found.front()->IsInteractable()) UIQuery::Click(*found.front());
}

// Metres from a police car at which the autopilot fires the EMP.
constexpr float kAutopilotEmpRange = 20.0f;
// Metres within which the autopilot chases a police car to ram it; farther off it drives there
// over the roads.
constexpr float kRamRange = 55.0f;
// After a ram the autopilot backs away from the stunned car for a run-up: until this far, or
// for at most this long.
constexpr float kRunUpDistance = 16.0f;
constexpr double kRunUpSeconds = 2.0;
// Slower than this (km/h) for this long, the autopilot's car is held up and backs off.
constexpr float kHeldUpSpeed = 3.0f;
constexpr double kHeldUpSeconds = 1.5;

// The autopilot's own state in a cop smash, per world: its input source for the EMP, taken
// once, and the end of a run-up it is backing away for.
struct AutopilotSmash {
    InputSource empSource = -1;
    double backingUntil = -1.0;
    bool runUp = false;     // backing for a run-up at a stunned police car, not out of a hold-up
    double movingAt = 0.0;  // the last time the car moved
};

// The police car at that index, when it is out and not yet taken down.
VehicleController* RunningCop(const MissionHost& host, size_t i) {
    const MissionFields& m = host.Mission();
    VehicleController* cop = i < m.CopCars.size() ? m.CopCars[i].Get() : nullptr;
    if (!cop || !cop->GetGameObject().IsLive()) return nullptr;
    if (const CopTakedownStatus* status = CopTakedownStatus::Instance(host.HostWorld());
        status && i < status->CopStatus.size() && status->CopStatus[i])
        return nullptr;
    return cop;
}

// The nearest police car still running, and its distance.
VehicleController* NearestRunningCop(const MissionHost& host, float* distance) {
    const VehicleController* car = VehicleSceneManager::GetPlayerVehicle(host.HostWorld());
    if (!car) return nullptr;
    const Vec3 here = car->GetTransform().GetPosition();
    VehicleController* best = nullptr;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < host.Mission().CopCars.size(); ++i) {
        VehicleController* cop = RunningCop(host, i);
        if (!cop) continue;
        const float d = Distance(cop->GetTransform().GetPosition(), here);
        if (!best || d < bestDistance) {
            best = cop;
            bestDistance = d;
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

// Brings the police helicopter in over the cop smash. The hub's ShowHeliCop takes this over
// once the helicopter flies (it starts the chase as well as showing it).
void BringInPoliceHelicopter(MissionHost& host) { host.ShowHeliCop(); }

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
    // Far off, the nearest police car still running is driven to along the roads at speed, as
    // through a checkpoint; near, it is chased and rammed.
    void Objective(const MissionHost& host, AutopilotObjective& out) const override {
        if (!host.Mission().MissionActivated) return;
        float distance = 0.0f;
        VehicleController* cop = NearestRunningCop(host, &distance);
        if (!cop) return;
        if (distance > kRamRange)
            out.checkpoints.push_back(&cop->GetGameObject());
        else
            out.ram = &cop->GetGameObject();
    }
    AutopilotTurn AutopilotPlay(MissionHost& host) const override;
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
    World& world = host.HostWorld();
    for (const Ref<VehicleController>& ref : m.CopCars) {
        if (VehicleController* cop = ref.Get()) {
            cop->GetGameObject().SetActive(true);
            cop->SetHandbrakeInput(0.0f);
            cop->SetCanControl(true);
        }
    }
    world.GetLog().Write("CopSmash: " + std::to_string(m.CopCars.size()) + " police cars released");
    const OWRankManager* rank = world.FindComponent<OWRankManager>();
    const PlayerData* levels = rank ? rank->playerData.get() : nullptr;
    if (levels && levels->currentHeatLevel >= kHeliHeatLevel) BringInPoliceHelicopter(host);
    m.ObjectiveTakedownKey = Translate(host.HostWorld(), "ObjectiveTakedownKey");
    SetText(m.ObjectiveLabel, m.ObjectiveTakedownKey);
    Show(m.ObjectivesTag, true);
    Show(m.CopSmashStausBase, true);
}

AutopilotTurn CopSmashMission::AutopilotPlay(MissionHost& host) const {
    MissionFields& m = host.Mission();
    if (const GameObject* tutorial = m.CopSmashTutorial.Get(); tutorial && tutorial->IsLive()) TutorialDismissed(host);
    World& world = host.HostWorld();
    AutopilotSmash& state = world.Static<AutopilotSmash>();
    float distance = 0.0f;
    const VehicleController* cop = NearestRunningCop(host, &distance);

    // A ram leaves the police car stunned against the bumper: back off for a run-up, then ram
    // again (Objective drives at it). A car held up (a wreck in its lane, a wall) backs off too.
    const double now = world.GetTime().time;
    const VehicleController* me = VehicleSceneManager::GetPlayerVehicle(world);
    if (const Autopilot* ap = Autopilot::Find(world); ap && me)
        if (AIDriver* driver = ap->GetDriver()) {
            const bool stunned = cop && !cop->CanControl();
            if (std::fabs(me->GetForwardSpeed()) > kHeldUpSpeed || now < state.backingUntil) state.movingAt = now;
            if (now >= state.backingUntil) {
                state.runUp = stunned && distance < kRunUpDistance * 0.5f;
                if (state.runUp || now - state.movingAt > kHeldUpSeconds) {
                    state.backingUntil = now + kRunUpSeconds;
                    state.movingAt = now;
                }
            }
            if (state.runUp && !(stunned && distance < kRunUpDistance)) state.backingUntil = -1.0;
            driver->SetThrottleInput(now < state.backingUntil ? -1.0f : 1.0f);
        }

    // The EMP as the player fires it: its key, pressed and let go on the next turn, while a
    // police car is in range. Without an EMP in the game the key does nothing, and ramming alone
    // takes the police cars down.
    // Like a player it fires only a ready button (charged, not cooling down) and turns down
    // the out-of-charges popup, which stops the game until answered, to ram on.
    Input& input = GetInput(world);
    if (state.empSource < 0) state.empSource = input.NewSource();
    if (const GameObject* popup = world.Find("EMPPopup"); popup && popup->IsLive()) ClickIfLive(world, "EMPNoButton");
    const GameObject* button = m.EMPButton.Get();
    const Button* press = button ? button->GetComponent<Button>() : nullptr;
    const GameObject* empty = world.Find("EMPGetMore");
    const bool ready = button && button->IsLive() && press && press->IsInteractable() && !(empty && empty->IsLive());
    const bool inRange = m.EnableEMP && ready && cop && distance <= kAutopilotEmpRange;
    if (inRange && !input.GetActionHeld(InputAction::Emp))
        input.Hold(InputAction::Emp, 1.0f, state.empSource);
    else
        input.Release(InputAction::Emp, state.empSource);
    return {true, {}};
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
