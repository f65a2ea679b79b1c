// The campaign's cop smash in the real open world: the takedowns on the status panel, the chase
// ending only when no police car chases any more, and the finish once every car is down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/CopTakedownStatus.h"
#include "missions/OWMissionManager.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleController.h"
#include "police/CopCarBust.h"
#include "profile/ProfileKeys.h"
#include "world/OpenWorldFixture.h"

namespace sl::testing {

namespace cop_smash_test {

class CopSmash : public OpenWorldFixture {
protected:
    // A returning player whose campaign stands at its cop smash, the tutorial seen, with the
    // police released.
    void StartCopSmash() {
        StartCampaignMission(5, keys::CopSmash_Tutorial, MissionType::CopSmash, "CopSmashStausBase", 20);
        ASSERT_EQ(Hub().CopCars.size(), 2u);
        for (const Ref<VehicleController>& cop : Hub().CopCars) {
            EXPECT_TRUE(cop->GetGameObject().IsLive());
            EXPECT_TRUE(cop->CanControl()) << "released by the countdown";
        }
        Frames(2);
    }
    CopTakedownStatus& Status() {
        auto* status = Named("CopSmashStausBase")->GetComponent<CopTakedownStatus>();
        EXPECT_NE(status, nullptr);
        return *status;
    }
};

// The takedowns as the police cars report them, over the chase each starts from: distinct cars
// count, an index outside the lists marks nothing but counts and still decides the chase, and
// the second distinct car ends the mission once.
TEST_F(CopSmash, TakedownsMarkCountAndEndTheChaseAndTheMission) {
    const struct {
        const char* name;
        std::vector<bool> chasing;  // per police car: in the chase when the takedowns come
        std::vector<int> takedowns;
        int count;
        std::vector<std::string> marks;
        bool pursuitOn;
        bool finished;
    } cases[] = {
        {"an index beyond the cars counts and marks nothing", {true, true}, {5}, 1, {"IconCopSmash", "IconCopSmash"},
         true, false},
        {"the same car twice is one takedown", {true, true}, {0, 0}, 1, {"CopTakenDown", "IconCopSmash"}, true, false},
        {"the chase ends once the other car stopped chasing", {true, false}, {0}, 1, {"CopTakenDown", "IconCopSmash"},
         false, false},
        {"an index outside the chase list still ends a chase nobody is in", {false, false}, {9}, 1,
         {"IconCopSmash", "IconCopSmash"}, false, false},
        {"the second distinct car ends the mission, once", {true, true}, {1, 0, 0}, 2, {"CopTakenDown", "CopTakenDown"},
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCopSmash();
        GameplayManager& hub = Hub();
        for (size_t i = 0; i < c.chasing.size(); ++i) hub.CopChaseEndStatus[i] = !c.chasing[i];
        hub.CopChaseStarted = true;
        Show(hub.InPursuitTag, true);

        CopTakedownStatus& status = Status();
        for (int index : c.takedowns) status.UpdateCopEliminated(index);
        EXPECT_EQ(status.eliminatedCopCount, c.count);
        EXPECT_EQ(status.cop1EliminatedImage->sprite, c.marks[0]);
        EXPECT_EQ(status.cop2EliminatedImage->sprite, c.marks[1]);
        EXPECT_EQ(status.allCopsEliminated, c.finished);
        EXPECT_EQ(Hub().MiniNotificationText->GetVisibleText(), "Cop taken down +25") << "shown, never paid";
        EXPECT_EQ(hub.CopChaseStarted, c.pursuitOn);
        EXPECT_EQ(hub.InPursuitTag->IsActiveSelf(), c.pursuitOn);

        Seconds(1.0f);
        EXPECT_EQ(Live("FinishScreen"), c.finished);
        EXPECT_EQ(W().GetLog().Count("All Cops Takedown"), c.finished ? 1u : 0u);
        if (c.finished) {
            EXPECT_EQ(hub.FinishScribbleText->GetVisibleText(), "COPS TAKEDOWN");
            EXPECT_EQ(hub.FinishMainText->GetVisibleText(), "Every police car is down");
            EXPECT_EQ(hub.ExtraReward, CopTakedownStatus::kTakedownReward);
            EXPECT_FALSE(ShownSelf("CopSmashStausBase"));
            EXPECT_FALSE(hub.EnableEMP);
            EXPECT_FALSE(hub.PlayerCar()->CanControl());
        }
    }
}

// Down by ramming, then settled: paid the mission's reward, the campaign moved on, every police
// car back in its box, and the next cop smash starts on clean marks.
TEST_F(CopSmash, RammedDownThenSettledAndTheNextStartsClean) {
    StartCopSmash();
    GameplayManager& hub = Hub();
    const auto ram = [&](VehicleController& cop) {
        for (int hit = 0; hit < 3; ++hit) {
            Collision c;
            c.other = &hub.PlayerCar()->GetGameObject();
            c.contactCount = 1;
            c.relativeSpeed = 15.0f;
            cop.GetComponent<CopCarBust>()->OnCollisionEnter(c);
            Seconds(1.25f);
        }
    };
    ram(*hub.CopCars[0]);
    EXPECT_EQ(Status().cop1EliminatedImage->sprite, "CopTakenDown");
    EXPECT_FALSE(Live("FinishScreen"));
    ram(*hub.CopCars[1]);
    for (int i = 0; i < 64 * 3 && !Live("FinishScreen"); ++i) Frames(1);
    ASSERT_TRUE(Live("FinishScreen"));

    hub.FinishScreenContinue();
    Seconds(3.0f);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 6);
    EXPECT_EQ(hub.ExtraReward, 0);
    for (const Ref<VehicleController>& cop : hub.CopCars) EXPECT_FALSE(cop->GetGameObject().IsLive());

    Show(hub.CopSmashStausBase, true);
    EXPECT_EQ(Status().eliminatedCopCount, 0);
    EXPECT_EQ(Status().cop1EliminatedImage->sprite, "IconCopSmash");
    EXPECT_EQ(Status().cop2EliminatedImage->sprite, "IconCopSmash");
}

}  // namespace cop_smash_test

}  // namespace sl::testing
