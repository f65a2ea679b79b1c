// The campaign's first delivery in the real open world, with its real cop car: the hits, the
// repair point, the police coming in as the car leaves the pick-up, the drop-off refused during
// a chase, the hand-over and its pay, the bust and its settlement, and the next delivery
// starting clean.
#include <gtest/gtest.h>

#include <string>

#include "missions/OWMissionManager.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/BustManager.h"
#include "police/ChaseDetection.h"
#include "police/CopCarBust.h"
#include "police/DynamicHelicopterController.h"
#include "police/HeliEMPSystem.h"
#include "profile/ProfileKeys.h"
#include "progression/OWCreditManager.h"
#include "world/OpenWorldFixture.h"

namespace sl::testing {

namespace delivery_police_test {

class DeliveryPolice : public OpenWorldFixture {
protected:
    // A returning player whose campaign stands at its first delivery, in the city, with the
    // delivery started and running (the car at the pick-up, under the player's control).
    void StartDelivery() {
        StartCampaignMission(3, keys::Delivery_Tutorial, MissionType::Delivery, "DeliveryStausBase", 15);
        ASSERT_TRUE(Hub().MissionActivated);
        Frames(4);
    }
    VehicleController& Car() { return *Hub().RosterCar(Hub().DeliveryCarIndex); }
    VehicleController& Cop() { return *Hub().CopCars.front(); }
    GameObject& DropOff() { return *Hub().DeliveryDropOff[static_cast<size_t>(Hub().DeliveryIndex)]; }
    Vec3 Pos(const VehicleController& c) { return c.GetTransform().GetPosition(); }
    int32_t Money() {
        OWCreditManager& credits = *Hub().creditsManager;
        credits.UpdateCredits();
        return credits.TotalMoney;
    }
    std::string Mini() { return Hub().MiniNotificationText->GetVisibleText(); }
    // The player's car moved by hand (as if driven) to a point, at rest.
    void Put(VehicleController& car, const Vec3& at) {
        VehicleSceneManager::Transport(car, at, car.GetTransform().GetRotation());
        Frames(2);
    }
    // The car drives out of the pick-up zone: the police come in.
    void LeavePickup() {
        ASSERT_TRUE(Live("CopTrigger" + std::to_string(Hub().DeliveryIndex)));
        Car().GetRigidBody()->SetVelocity(Car().GetTransform().Forward() * 12.0f);
        Seconds(2.5f);
        ASSERT_TRUE(Cop().GetGameObject().IsLive()) << "the cop is released as the car leaves the zone";
    }
    void StartChase() {
        // The cop sees the car at its next detection.
        Put(Cop(), Pos(Car()) + Vec3(0, 0, 30));
        Cop().SetCanControl(false);
        Cop().SetHandbrakeInput(1.0f);
        Seconds(1.25f);
        ASSERT_TRUE(Hub().CopChaseStarted);
    }
    void FinishAndContinue() {
        for (int i = 0; i < 64 * 5 && !Live("FinishScreen"); ++i) Frames(1);
        ASSERT_TRUE(Live("FinishScreen"));
        Hub().FinishScreenContinue();
        Seconds(5.0f);
    }
};

TEST_F(DeliveryPolice, HitsCostHealthByTheCollisionRuleAndShowTheRepairPoint) {
    StartDelivery();
    GameplayManager& hub = Hub();
    EXPECT_EQ(hub.Damage, 100);
    EXPECT_FALSE(ShownSelf("RepairPoint"));

    // A hard hit: the car driven into the parked cop car at 15 m/s.
    Cop().GetGameObject().SetActive(true);
    Put(Cop(), Pos(Car()) + Car().GetTransform().Forward() * 8.0f);
    Cop().SetCanControl(false);
    Car().GetRigidBody()->SetVelocity(Car().GetTransform().Forward() * 15.0f);
    Seconds(1.0f);
    EXPECT_GE(hub.Damage, 96);
    EXPECT_LE(hub.Damage, 99) << "one hit costs 1 to 4";
    EXPECT_TRUE(ShownSelf("RepairPoint"));
    EXPECT_TRUE(ShownSelf("RepairNotification"));
    EXPECT_EQ(hub.DeliveryHealthLabel->GetVisibleText(), std::to_string(hub.Damage) + " %");
    EXPECT_NE(Mini().find(std::to_string(100 - hub.Damage)), std::string::npos) << Mini();

    // Fractions are dropped after the subtraction; the bar follows the health.
    hub.Damage = 100;
    hub.GetDamage(12.5f);
    EXPECT_EQ(hub.Damage, 87);
    EXPECT_FLOAT_EQ(hub.DeliveryHealthbar->GetFillAmount(), 0.87f);
}

TEST_F(DeliveryPolice, HitsOutsideADeliveryChangeNothing) {
    Start([](Preferences& p) { p.SetInt(keys::FirstRun, 1); });
    Frames(4);
    GameplayManager& hub = Hub();
    hub.GetDamage(3.0f);
    EXPECT_EQ(hub.Damage, 100);
    EXPECT_FALSE(ShownSelf("RepairPoint"));
}

// The police come in once; the drop-off refuses the car during the chase; the chase lost, the
// car is handed over once, paid by its health, the campaign moves on and no cop is left.
TEST_F(DeliveryPolice, DeliveredOnceAfterTheChaseIsLostAndPaidByHealth) {
    StartDelivery();
    GameplayManager& hub = Hub();
    const int32_t before = Money();
    EXPECT_FALSE(Cop().GetGameObject().IsLive());
    LeavePickup();
    const Vec3 copPoint = hub.DeliveryCopsPoints[static_cast<size_t>(hub.DeliveryIndex)]->GetTransform().GetPosition();
    EXPECT_LT(Distance(Pos(Cop()), copPoint), 1.0f);
    EXPECT_EQ(W().GetLog().Count("released at"), 1);
    AudioSource* siren = Cop().GetComponent<CopCarBust>()->copSiren.Get();
    ASSERT_NE(siren, nullptr);
    EXPECT_TRUE(siren->IsPlaying());
    StartChase();
    EXPECT_EQ(hub.ObjectiveLabel->GetVisibleText(), Translate(W(), "LosethecopsKey"));
    EXPECT_TRUE(ShownSelf("InPursuitTag"));

    // Into the drop-off during the chase: refused.
    Put(Car(), DropOff().GetTransform().GetPosition());
    Frames(4);
    EXPECT_EQ(Mini(), Translate(W(), "LosetheCops"));
    EXPECT_FALSE(hub.CarWasDelivered);

    // Far from the cop for the countdown: the chase is lost and the cop leaves.
    Put(Car(), Pos(Cop()) + Vec3(0, 0, 300));
    Seconds(7.0f);
    EXPECT_FALSE(hub.CopChaseStarted);
    EXPECT_FALSE(Cop().GetGameObject().IsLive());
    EXPECT_EQ(hub.ObjectiveLabel->GetVisibleText(), Translate(W(), "ObjectiveDeliverKey"));

    // Handed over at 60 % health, once though the car meets the drop-off again.
    hub.Damage = 60;
    Put(Car(), DropOff().GetTransform().GetPosition());
    Frames(4);
    EXPECT_TRUE(hub.CarWasDelivered);
    EXPECT_FLOAT_EQ(hub.percentDeliveryReward, 60.0f);
    EXPECT_EQ(hub.Damage, 100);
    hub.CarDelivered();
    EXPECT_EQ(W().GetLog().Count("released at"), 1) << "the pick-up zone fired once";

    FinishAndContinue();
    EXPECT_EQ(Money() - before, 250 + 3 * (2000 - 250) / 5);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 4);
    EXPECT_FALSE(Cop().GetGameObject().IsLive());
}

// Delivered without the police ever seeing the player: the released cop is still cleared away.
TEST_F(DeliveryPolice, ADeliveryTheCopsNeverSawLeavesNoCopInTheCity) {
    StartDelivery();
    LeavePickup();
    Put(Car(), DropOff().GetTransform().GetPosition());
    Frames(4);
    ASSERT_TRUE(Hub().CarWasDelivered);
    FinishAndContinue();
    EXPECT_FALSE(Cop().GetGameObject().IsLive());
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 4);
}

// One cop at the stopped car fills the meter in 5 s; the bust settles as lost, and the next
// delivery starts whole with no police in the city and every chase field clear.
TEST_F(DeliveryPolice, ABustSettlesAsLostAndTheNextDeliveryStartsClean) {
    StartDelivery();
    GameplayManager& hub = Hub();
    const int32_t before = Money();
    LeavePickup();
    hub.Damage = 130;  // a health out of range still gives a share of 0..100
    Car().SetHandbrakeInput(1.0f);
    Car().GetRigidBody()->SetVelocity(Vec3(0));  // stopped: it does not run into the cop
    Put(Cop(), Pos(Car()) + Vec3(0, 0, 6));
    Cop().SetCanControl(false);
    Cop().SetHandbrakeInput(1.0f);
    BustManager& meter = *hub.bustManagers;
    Seconds(2.0f);
    EXPECT_GT(meter.Fill(), 0.2f);
    EXPECT_FALSE(hub.busted);
    Seconds(3.25f);
    ASSERT_TRUE(hub.busted);
    EXPECT_EQ(meter.GetCurrentBustTime(), 0.0f);
    EXPECT_EQ(hub.FinishScribbleText->GetVisibleText(), "BUSTED");
    EXPECT_FLOAT_EQ(hub.percentDeliveryReward, 100.0f);
    EXPECT_FALSE(Cop().GetGameObject().IsLive());

    FinishAndContinue();
    EXPECT_EQ(Money(), before) << "a bust pays nothing";
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 3);
    EXPECT_FALSE(hub.busted);
    EXPECT_FALSE(hub.CopChaseStarted);
    for (bool ended : hub.CopChaseEndStatus) EXPECT_TRUE(ended);
    auto* driver = Cop().GetComponent<AIDriver>();
    EXPECT_TRUE(driver->targetsInZone.empty());
    EXPECT_FALSE(Cop().GetComponent<ChaseDetection>()->once);
    EXPECT_TRUE(Cop().GetComponent<CopCarBust>()->IsEnabled());

    // The next delivery: whole, and no police until the pick-up zone is left again.
    OWMissionManager& calls = *hub.missionManager;
    calls.GetMissionData();
    calls.AcceptMission();
    for (int i = 0; i < 64 * 15 && !ShownSelf("DeliveryStausBase"); ++i) Frames(1);
    EXPECT_EQ(hub.Damage, 100);
    EXPECT_EQ(hub.DeliveryHealthLabel->GetVisibleText(), "100 %");
    EXPECT_FALSE(Cop().GetGameObject().IsLive());
    EXPECT_FALSE(hub.CopChaseStarted);
}

// The guards of the police's bringing in and of the chase-end status.
TEST_F(DeliveryPolice, MissingPolicePiecesAreSkippedWithALogLine) {
    StartDelivery();
    GameplayManager& hub = Hub();
    hub.SetCopChaseEnded(7, true);
    EXPECT_TRUE(W().GetLog().Contains("cop 7 is outside the chase-end status of 2"));

    const auto points = hub.DeliveryCopsPoints;
    hub.DeliveryCopsPoints.resize(static_cast<size_t>(hub.DeliveryIndex));
    hub.EnableCops();
    EXPECT_TRUE(W().GetLog().Contains("no cop point for delivery route"));
    EXPECT_FALSE(Cop().GetGameObject().IsLive());
    hub.DeliveryCopsPoints = points;

    const auto cops = hub.CopCars;
    hub.CopCars.clear();
    hub.EnableCops();
    EXPECT_TRUE(W().GetLog().Contains("no cop cars to bring in"));
    hub.CopCars = cops;
}

// The police helicopter in a delivery's pursuit: up 2 s after the cop, behind and above the car;
// it catches up, warns and fires on the stopped car (the hub hears the hit); losing the cops
// sends it away with its notice, and it is gone 2.5 s later.
TEST_F(DeliveryPolice, TheHelicopterJoinsThePursuitFiresAndLeavesWhenTheCopsAreLost) {
    StartDelivery();
    GameplayManager& hub = Hub();
    GameObject& heli = *hub.HeliCop;
    EXPECT_FALSE(heli.IsLive());
    LeavePickup();
    for (int i = 0; i < 64 * 3 && !heli.IsLive(); ++i) Frames(1);
    ASSERT_TRUE(heli.IsLive()) << "2 s after the cop";
    EXPECT_TRUE(ShownSelf("HeliStatus"));
    EXPECT_EQ(W().Find("StockLebel")->GetComponent<Text>()->GetVisibleText(), "3x");
    EXPECT_GT(heli.GetTransform().GetPosition().y, Pos(Car()).y + 20.0f) << "it comes in above the roofs";
    StartChase();
    Car().SetHandbrakeInput(1.0f);
    Car().SetCanControl(false);
    auto* emp = heli.GetComponent<HeliEMPSystem>();
    int frames = 0;
    while (!ShownSelf("HeliEMPWarning") && frames++ < 64 * 30) Frames(1);
    ASSERT_TRUE(ShownSelf("HeliEMPWarning")) << "it reaches the stopped car and warns";
    EXPECT_EQ(W().Find("HeliEMPWarningText")->GetComponent<Text>()->GetVisibleText(),
              Translate(W(), "EMP_INCOMING"));
    EXPECT_LE(Distance(heli.GetTransform().GetPosition(), Pos(Car())), emp->empRadius);
    Seconds(3.0f + 2 * kFrame);
    EXPECT_EQ(emp->HitCount(), 1);
    EXPECT_TRUE(W().GetLog().Contains("the helicopter's EMP hit " + Car().GetGameObject().GetName()));
    EXPECT_EQ(W().Find("StockLebel")->GetComponent<Text>()->GetVisibleText(), "2x");

    hub.ChaseEnded();  // as the cop's detection sends it
    EXPECT_TRUE(heli.GetComponent<DynamicHelicopterController>()->IsLeaving());
    EXPECT_EQ(hub.CopNotificationText->GetVisibleText(), Translate(W(), "HeliChaseEnded"));
    EXPECT_FALSE(ShownSelf("HeliStatus"));
    Seconds(2.5f + 2 * kFrame);
    EXPECT_FALSE(heli.IsLive());
}

// Busted while the helicopter's warning shows: the helicopter is sent away once (the bust ends
// the chase and then sends it again), the warning stays up while it flies off and goes with it.
TEST_F(DeliveryPolice, BustedDuringAHelicopterWarningSendsTheHelicopterAway) {
    StartDelivery();
    GameplayManager& hub = Hub();
    GameObject& heli = *hub.HeliCop;
    LeavePickup();
    StartChase();
    Car().SetHandbrakeInput(1.0f);
    Car().SetCanControl(false);
    int frames = 0;
    while (!ShownSelf("HeliEMPWarning") && frames++ < 64 * 30) Frames(1);
    ASSERT_TRUE(ShownSelf("HeliEMPWarning"));
    const size_t leaving = W().GetLog().Count("DynamicHelicopterController: leaving");
    hub.PlayerBusted();
    EXPECT_EQ(W().GetLog().Count("DynamicHelicopterController: leaving"), leaving + 1);
    EXPECT_TRUE(heli.GetComponent<DynamicHelicopterController>()->IsLeaving());
    EXPECT_TRUE(ShownSelf("HeliEMPWarning")) << "the warning stays as it was";
    EXPECT_FALSE(ShownSelf("HeliStatus"));
    Seconds(2.5f + 2 * kFrame);
    EXPECT_FALSE(heli.IsLive());
    EXPECT_FALSE(ShownSelf("HeliEMPWarning"));
    EXPECT_EQ(heli.GetComponent<HeliEMPSystem>()->HitCount(), 0);
}

}  // namespace delivery_police_test

}  // namespace sl::testing
