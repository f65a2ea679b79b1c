// The hub's side of the player's EMP: a bust in the middle of a stun, and the cop-mode press
// before and after the undercover tutorial.
#include <gtest/gtest.h>

#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/GetBoostEffect.h"
#include "profile/ProfileKeys.h"
#include "world/OpenWorldFixture.h"

namespace sl::testing {

namespace gameplay_manager_emp_test {

class GameplayManagerEMP : public OpenWorldFixture {};

// A helicopter EMP stuns the delivery car; the bust ends the mission before the stun runs out:
// the stun's cover goes and the car stays held for the finish screen.
TEST_F(GameplayManagerEMP, TheMissionsEndCancelsARunningStun) {
    StartCampaignMission(3, keys::Delivery_Tutorial, MissionType::Delivery, "DeliveryStausBase", 15);
    ASSERT_TRUE(Hub().MissionActivated);
    Frames(4);
    VehicleController* car = VehicleSceneManager::GetPlayerVehicle(W());
    ASSERT_NE(car, nullptr);
    auto* fx = car->GetComponent<GetBoostEffect>();
    ASSERT_NE(fx, nullptr) << "every player car carries its effects";
    ASSERT_TRUE(car->CanControl());

    fx->PlayerGotHit();
    EXPECT_TRUE(ShownSelf("UIDisabler"));
    EXPECT_TRUE(ShownSelf("EMPNotification"));
    Seconds(1.0f);
    Hub().PlayerBusted();
    Seconds(fx->HitTimer + 1.0f);
    EXPECT_FALSE(fx->IsStunned());
    EXPECT_FALSE(ShownSelf("UIDisabler"));
    EXPECT_FALSE(ShownSelf("EMPNotification"));
    EXPECT_FALSE(car->CanControl()) << "the finish holds the car; the stun gave nothing back";
}

TEST_F(GameplayManagerEMP, ACopModePressOpensTheImpoundStepOnceTheTutorialIsDone) {
    for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone ? "tutorial done" : "tutorial not done");
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            if (tutorialDone) p.SetString(keys::UndercoverTutorial, "Done");
        });
        Frames(2);
        W().BeginBuild();
        GameObject& impound = W().CreateObject("ImpoundButton");
        GameObject& pointer = W().CreateObject("EMPAnim");
        W().EndBuild();
        impound.SetActive(false);
        Hub().ImpoundButton = &impound;
        Hub().EMPAnim = &pointer;
        int subtitles = 0;
        Hub().ImpoundTutorialSubtitle = [&] { ++subtitles; };
        Hub().CopEMPActivated();
        EXPECT_EQ(subtitles, tutorialDone ? 0 : 1);
        EXPECT_EQ(impound.IsActiveSelf(), tutorialDone);
        EXPECT_EQ(pointer.IsActiveSelf(), !tutorialDone);
    }
}

}  // namespace gameplay_manager_emp_test

}  // namespace sl::testing
