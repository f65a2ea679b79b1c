// The car delivery, campaign and side: the delivery car at its pick-up, the drop-off and the
// police zone shown once the tutorial is done, and the pay by the car's remaining health.
//
// What it pays: a campaign delivery 250 + health share x (MissionReward - 250), a side delivery
// 250 + health share x 1250, both 10 heat points; busted nothing. Every delivery, busted or
// not, leaves the car's health at 100 % for the next one. A side delivery moves the side cycles
// on when it is delivered.
//
// On the way: the car takes hits only while it is the delivery car (its damage filter is set
// for the delivery and cleared at the end); leaving the pick-up zone brings in the police
// (DeliveryZones.h, the hub's EnableCops). Every ending runs the police reset, delivered or
// busted, so no cop is left in the city whether or not it ever saw the player.
//
// The autopilot drives to the drop-off; while a chase is on it drives instead to the city's
// start point farthest from the cop, and on to the next such point when it gets there, until
// the chase ends.

#include <memory>
#include <string>

#include "missions/CampaignData.h"
#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "missions/OWMissionManager.h"
#include "garage/GetCustomizeData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kDeliveryNoticeDelay = 2.5f;
// A getaway point reached: the autopilot picks the next one.
constexpr float kGetawayReached = 25.0f;
// Hits on the delivery car count against every layer.
constexpr LayerMask kEveryLayer = ~LayerMask{0};

void DamageFilter(VehicleController* car, bool on) {
    if (car) car->SetDamageLayerMask(on ? kEveryLayer : 0);
}

class DeliveryMission final : public MissionKind {
public:
    explicit DeliveryMission(bool side) : side_(side) {}

    std::string_view Name() const override { return side_ ? "SideDelivery" : "Delivery"; }
    bool IsCampaignKind() const override { return !side_; }
    CallEnding OnCallEnd() const override { return side_ ? CallEnding::None : CallEnding::RacePointLateObjective; }
    bool IsSide() const override { return side_; }

    void ReadStoredSetUp(OWMissionManager& calls, MissionHost* host) const override {
        if (!side_) return;
        // The roster and the points come from the hub: the calls' own lists are not the ones used.
        calls.DeliveryCarIndex = calls.StoredIndex(keys::SideDeliveryIndex, keys::SideDeliveryIndexDefault,
                                                   host ? host->RosterSize() : 0, "roster cars");
        calls.DeliveryPointIndex =
            calls.StoredIndex(keys::SideDeliveryPointIndex, 0, host ? host->Mission().DeliveryPickups.size() : 0, "delivery pick-ups");
    }

    bool SetUp(MissionHost& host, const MissionStart& start) const override;
    VehicleController* MissionCar(MissionHost& host) const override {
        if (VehicleController* car = host.RosterCar(host.Mission().DeliveryCarIndex)) return car;
        return host.PlayerCar();
    }
    void Start(MissionHost& host) const override;
    void TutorialDismissed(MissionHost& host) const override {
        if (side_) return;
        host.HostWorld().Prefs().SetString(keys::Delivery_Tutorial, "Done");
        Show(host.Mission().DeliveryTutorial, false);
        ObjectiveStep(host);
    }
    void Objective(const MissionHost& host, AutopilotObjective& out) const override {
        const MissionFields& m = host.Mission();
        if (!m.MissionActivated) return;
        if (const GameObject* away = m.DeliveryGetaway.Get(); m.CopChaseStarted && away) {
            out.point = away->GetTransform().GetPosition();
            return;
        }
        if (GameObject* drop = At(m.DeliveryDropOff, m.DeliveryIndex); drop && drop->IsLive())
            out.point = drop->GetTransform().GetPosition();
    }
    // Closes the first delivery's tutorial as the player would, then drives to the drop-off,
    // shaking off a chase on the way.
    AutopilotTurn AutopilotPlay(MissionHost& host) const override {
        if (const GameObject* tutorial = host.Mission().DeliveryTutorial.Get(); tutorial && tutorial->IsLive())
            TutorialDismissed(host);
        ChooseGetaway(host);
        return {true, {}};
    }
    bool Settle(MissionHost& host) const override;

    void CheckRecord(const OWMission& m, const std::string& where, CampaignCheck& check) const override {
        check.Index(where, "DeliveryPoint", m.DeliveryPoint, check.limits.deliveryPoints, "delivery points");
        check.Index(where, "DeliveryCarIndex", m.DeliveryCarIndex, check.limits.playerCars, "player cars");
    }

private:
    static void HealthReset(MissionFields& m);
    static void ChooseGetaway(MissionHost& host);
    static void ObjectiveStep(MissionHost& host);
    // The delivery car goes back into the roster hidden, unless it is the player's own.
    static void HideDeliveryCar(MissionHost& host, VehicleController* deliveryCar) {
        if (deliveryCar && deliveryCar != host.SelectedCar()) deliveryCar->GetGameObject().SetActive(false);
    }
    // Back to where the player may pick the next mission.
    void Points(MissionHost& host) const {
        if (side_)
            host.ShowRacePoints();
        else
            host.PointsAndGarage();
    }

    bool side_;
};

void DeliveryMission::HealthReset(MissionFields& m) {
    m.percentDeliveryReward = 100.0f;
    m.Damage = 100;
    m.percent = 1.0f;
    SetText(m.DeliveryHealthLabel, std::to_string(m.Damage) + " %");
    if (Image* bar = m.DeliveryHealthbar.Get()) bar->SetFillAmount(1.0f);
}

void DeliveryMission::ChooseGetaway(MissionHost& host) {
    MissionFields& m = host.Mission();
    if (!m.CopChaseStarted) {
        m.DeliveryGetaway.Reset();
        return;
    }
    const VehicleController* car = host.PlayerCar();
    const VehicleController* cop = m.CopCars.empty() ? nullptr : m.CopCars.front().Get();
    if (!car || !cop) return;
    const Vec3 here = car->GetTransform().GetPosition();
    const GameObject* current = m.DeliveryGetaway.Get();
    if (current && Distance(current->GetTransform().GetPosition(), here) > kGetawayReached) return;
    // The start point farthest from the cop that the car is not standing on already.
    const Vec3 copAt = cop->GetTransform().GetPosition();
    const GameObject* best = nullptr;
    float bestDistance = -1.0f;
    for (const ObjectRef& ref : host.StartPoints()) {
        const GameObject* p = ref.Get();
        if (!p || p == current) continue;
        const Vec3 at = p->GetTransform().GetPosition();
        if (Distance(at, here) <= kGetawayReached) continue;
        const float d = Distance(at, copAt);
        if (d > bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    m.DeliveryGetaway = const_cast<GameObject*>(best);
}

bool DeliveryMission::SetUp(MissionHost& host, const MissionStart&) const {
    MissionFields& m = host.Mission();
    World& world = host.HostWorld();
    m.ExtraReward = 0;
    m.CarWasDelivered = false;
    m.DeliveryGetaway.Reset();
    Show(m.ObjectivesTag, false);
    host.SetCameraMode(CarCameraMode::Fixed);
    // Every delivery starts on a whole car: a busted delivery is never settled with a health
    // reset, so nothing else brings the health back before the next one.
    HealthReset(m);

    VehicleController* car = host.RosterCar(m.DeliveryCarIndex);
    const GameObject* pickup = At(m.DeliveryPickups, m.DeliveryIndex);
    if (!car || !pickup) {
        world.GetLog().Write("GameplayManager: no delivery car " + std::to_string(m.DeliveryCarIndex) +
                             " or pick-up " + std::to_string(m.DeliveryIndex));
    } else {
        SwapPlayerCar(world, *car);
        car->GetGameObject().SetActive(true);
        VehicleSceneManager::Transport(*car, pickup->GetTransform().GetPosition(), pickup->GetTransform().GetRotation());
        car->SetHandbrakeInput(0.0f);
        car->SetCanControl(false);
        DamageFilter(car, true);
        if (auto* look = car->GetComponent<GetCustomizeData>()) look->LoadDeliveryData();
    }
    SetBanner(host, "TRANSPORTER", "TRANSPORTER");
    return true;
}

void DeliveryMission::ObjectiveStep(MissionHost& host) {
    MissionFields& m = host.Mission();
    World& world = host.HostWorld();
    Show(At(m.DeliveryDropOff, m.DeliveryIndex), true);
    Show(At(m.DeliveryCopTrigger, m.DeliveryIndex), true);
    m.ObjectiveDeliverKey = Translate(world, "ObjectiveDeliverKey");
    SetText(m.ObjectiveLabel, m.ObjectiveDeliverKey);
    Show(m.ObjectivesTag, true);
    host.HideRepairNotice();
    Show(m.DeliveryStausBase, true);
    host.SetNoticeText(Translate(world, "NotificationDeliverKey"));
    host.ShowNoticeAfter(kDeliveryNoticeDelay);
}

void DeliveryMission::Start(MissionHost& host) const {
    MissionFields& m = host.Mission();
    if (VehicleController* car = host.RosterCar(m.DeliveryCarIndex)) {
        car->StartEngine();
        car->SetCanControl(true);
    }
    if (!side_ && !host.HostWorld().Prefs().HasKey(keys::Delivery_Tutorial)) {
        Show(m.DeliveryTutorial, true);
        return;
    }
    ObjectiveStep(host);
}

bool DeliveryMission::Settle(MissionHost& host) const {
    MissionFields& m = host.Mission();
    World& world = host.HostWorld();
    m.MissionActivated = false;
    if (side_) m.SideMissionActive = false;
    Show(m.FinishScreen, false);
    VehicleController* deliveryCar = host.RosterCar(m.DeliveryCarIndex);
    DamageFilter(deliveryCar, false);
    m.DeliveryGetaway.Reset();
    if (m.busted) {
        host.BailNotice();
        host.OwnCarBack();
        host.PoliceReset(false);
        host.ShowNoticeAfter(kSettleNoticeDelay);
        HideDeliveryCar(host, deliveryCar);
        host.DeliveryHealthReset();
        Points(host);
        return true;
    }
    int32_t pay = 0;
    if (side_) {
        // The next side delivery is another car to another place.
        Preferences& prefs = world.Prefs();
        const int32_t point = prefs.GetInt(keys::SideDeliveryPointIndex);
        const int32_t car = prefs.GetInt(keys::SideDeliveryIndex, keys::SideDeliveryIndexDefault);
        HideDeliveryCar(host, deliveryCar);
        prefs.SetInt(keys::SideDeliveryIndex, Cycle(car, kSideCycleCars, 1));
        prefs.SetInt(keys::SideDeliveryPointIndex, Cycle(point, kSideCyclePlaces, 0));
        prefs.Save();
        host.SetCameraMode(CarCameraMode::Cinematic);
        host.OwnCarBack();
        host.PoliceReset(true);
        m.ExtraReward = 0;
        pay = DeliveryPay(m.percentDeliveryReward, MissionPay::kSideDeliveryReward - MissionPay::kDeliveryBaseReward);
        host.Pay(pay);
        host.SetNoticeText(Translate(world, "NotificationRewardAdded") + " " + std::to_string(pay));
        host.ShowNoticeAfter(kSettleNoticeDelay);
        host.DeliveryHealthReset();
        host.AddPointsAfter(kSettlePointsDelay, false);
        host.ShowRacePoints();
        return true;
    }
    host.AdvanceCampaign();
    host.SetCameraMode(CarCameraMode::Cinematic);
    host.SetNoticeText(Translate(world, "NotificationRewardAdded"));
    host.OwnCarBack();
    host.PoliceReset(true);
    if (HasEndNotice(host)) host.ShowNoticeAfter(kSettleNoticeDelay);
    HideDeliveryCar(host, deliveryCar);
    m.ExtraReward = 0;
    pay = DeliveryPay(m.percentDeliveryReward, CalledReward(host) - MissionPay::kDeliveryBaseReward);
    host.Pay(pay);
    host.DeliveryHealthReset();
    host.PointsAndGarage();
    host.AddPointsAfter(kSettlePointsDelay, false);
    return true;
}

}  // namespace

std::shared_ptr<const MissionKind> MakeDeliveryMission(bool side) { return std::make_shared<DeliveryMission>(side); }

}  // namespace sl
