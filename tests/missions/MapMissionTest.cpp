// The city map's missions in the real OpenWorld scene: the campaign card and its requirements,
// the popup's yes for every kind, closing the map, and the city's garage and side-mission points.
#include <gtest/gtest.h>

#include <string>

#include "missions/MapMission.h"
#include "missions/OWMissionManager.h"
#include "missions/SideMissionTrigger.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/VehicleController.h"
#include "progression/OWRankManager.h"
#include "progression/PlayerData.h"
#include "progression/Scramble.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"
#include "missions/MapFixture.h"

namespace sl::testing {
namespace map_mission_test {

class MapScene : public MapFixture {
protected:
    MapMissionManager& Map() {
        MapMissionManager* map = Hub().mapMissionManager.Get();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    MapMission& Campaign() { return *Map().CampaignMissions.at(0).Get(); }
    void OpenMap() {
        Hub().ShowMap();
        ASSERT_TRUE(Live("MapMain"));
    }
    bool Shown(const ObjectRef& o) { return o && o->IsLive(); }
};

// The first requirement the mission asks for decides; the tag says what is missing.
TEST_F(MapScene, TheCampaignCardOffersTheMissionOnlyWhenItsRequirementIsMet) {
    const struct {
        const char* name;
        int mission;   // 7 needs rank 2, 10 heat level 2, 12 a class "B" car; 3 nothing
        int car;       // roster index: 0..2 class C, 3..6 class B
        int rankPoints, heatPoints;
        bool available;
        const char* tag;  // the requirement tag shown, "" for none
        const char* value;
        bool stored = false;  // the points stored in the profile with a level they do not reach
    } cases[] = {
        {"no requirement", 3, 0, 0, 0, true, "", ""},
        {"rank too low", 7, 0, 0, 0, false, "RankTag", "2"},
        {"rank reached", 7, 0, 100000, 0, true, "", ""},
        {"heat too low", 10, 0, 0, 0, false, "HeatTag", "2"},
        {"heat reached", 10, 0, 0, 100000, true, "", ""},
        {"wrong class", 12, 0, 0, 0, false, "ClassTag", "B"},
        {"right class", 12, 4, 0, 0, true, "", ""},
        // The level is worked out from the stored points: a stored level alone unlocks nothing.
        {"stored rank 5 on 20 points", 7, 0, 20, 0, false, "RankTag", "2", true},
        {"stored heat 5 on 20 points", 10, 0, 0, 20, false, "HeatTag", "2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnPastTheMap(c.mission, [&](Preferences& p) {
            p.SetInt(keys::SelectedIndex, c.car);
            if (c.stored) {
                PlayerData stored;
                stored.encryptionKey = scramble::LoadScrambleKey(W().GetLog());
                stored.playerRankPoints = c.rankPoints;
                stored.heatLevelPoints = c.heatPoints;
                stored.currentPlayerRank = 5;
                stored.currentHeatLevel = 5;
                stored.SavePlayerData(p);
            }
        });
        if (OWRankManager* rank = Hub().rankManager.Get(); rank && !c.stored) {
            rank->playerData->playerRankPoints = c.rankPoints;
            rank->playerData->currentPlayerRank = OWRankManager::LevelFor(c.rankPoints, rank->rankThresholds);
            rank->playerData->heatLevelPoints = c.heatPoints;
            rank->playerData->currentHeatLevel = OWRankManager::LevelFor(c.heatPoints, rank->heatLevelThresholds);
        }
        if (c.stored) {
            const PlayerData& loaded = *Hub().rankManager->playerData;
            ASSERT_EQ(loaded.playerRankPoints, c.rankPoints);
            ASSERT_EQ(loaded.heatLevelPoints, c.heatPoints);
        }
        OpenMap();
        MapMissionManager& map = Map();
        EXPECT_EQ(map.CurrentMission, c.mission);
        EXPECT_TRUE(Shown(map.MissionInfo));
        EXPECT_TRUE(Campaign().GetGameObject().IsLive());
        EXPECT_EQ(Campaign().isAvailable, c.available);
        EXPECT_EQ(Shown(Campaign().Circle), c.available);
        for (const char* tag : {"ClassTag", "RankTag", "HeatTag"})
            EXPECT_EQ(Live(tag), std::string(tag) == c.tag) << tag;
        if (*c.tag) {
            GameObject* value = Named(c.tag)->FindChild("Value");
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->GetComponent<Text>()->GetText(), c.value);
        }

        // The press: the popup when available, else the requirement's explanation.
        Campaign().DisplayPopup();
        EXPECT_EQ(Live("Popup"), c.available);
        EXPECT_EQ(Live("RequirementPopup"), !c.available);
    }
}

TEST_F(MapScene, TheCardShowsNoCampaignButtonForAStepOrAMissionOnOffer) {
    SpawnPastTheMap(1);  // the garage step
    OpenMap();
    EXPECT_FALSE(Campaign().GetGameObject().IsLive());
    EXPECT_FALSE(Shown(Map().MissionInfo));

    // A called mission already on offer is reached at its race point.
    Hub().CloseMap();
    Prefs().SetInt(keys::OWMissioIndex, 4);
    Calls().GetMissionData();
    Calls().MissionShown = true;
    OpenMap();
    EXPECT_FALSE(Campaign().GetGameObject().IsLive());
    EXPECT_FALSE(Shown(Map().MissionInfo));
}

TEST_F(MapScene, YesStartsWhatThePopupOffersAndClosesTheMap) {
    const struct {
        MapButtonType kind;
        const char* title;  // translated
        bool missionRuns;
        MissionType running;
        bool inGarage;
        bool rings;  // the campaign's call
    } cases[] = {
        {MapButtonType::Mission, "CAMPAIGN MISSION", false, MissionType::Race, false, true},
        {MapButtonType::SideQuestRace, "SIDE MISSION", true, MissionType::SideRace, false, false},
        {MapButtonType::SideQuestDelivery, "SIDE MISSION", true, MissionType::SideDelivery, false, false},
        {MapButtonType::SideQuestCopSmash, "SIDE MISSION", true, MissionType::SideCopSmash, false, false},
        {MapButtonType::Garage, "ENTER GARAGE", false, MissionType::Race, true, false},
        {MapButtonType::Undercover, "UNDERCOVER", false, MissionType::Race, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SpawnPastTheMap(3);
        OpenMap();
        Map().ShowPopup(c.kind);
        EXPECT_EQ(Map().Title->GetText(), c.title);
        ASSERT_TRUE(Click("YesButton"));
        EXPECT_FALSE(Live("Popup"));
        EXPECT_EQ(Hub().MissionActivated, c.missionRuns);
        if (c.missionRuns) {
            EXPECT_EQ(Hub().RunningMissionType, c.running);
        }
        // The undercover run is the main menu's: the map stays open for another choice.
        EXPECT_EQ(Live("MapMain"), c.kind == MapButtonType::Undercover);
        Seconds(0.5f);
        EXPECT_EQ(Live("GarageMainUI"), c.inGarage);
        EXPECT_EQ(Calls().CallActivated, c.rings);
        if (c.rings) {
            EXPECT_EQ(Calls().CurrentMission, 3);
        }
    }
}

// From the map's first opening on the calls are off; the map is the way on, and switching the
// calls back on brings the next call by itself.
TEST_F(MapScene, TheCampaignGoesOnFromTheMapAfterItUnlocks) {
    Start([](Preferences& p) {
        p.SetInt(keys::FirstRun, 1);
        p.SetString(keys::PlayerName, "Max");
        p.SetInt(keys::GarageVisited, 1);
        p.SetInt(keys::OWMissioIndex, 2);
    });
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(0.5f + 1.0f + 2.5f);
    ASSERT_TRUE(Calls().CallActivated);  // the map step's call
    Seconds(30.0f);
    ASSERT_FALSE(Calls().CallActivated);

    Hub().ShowMap();  // the unlock: the campaign moves on to the delivery, calls off
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 3);
    EXPECT_TRUE(Prefs().HasKey(keys::AutoMission));
    ASSERT_TRUE(Click("ShowIndicators"));
    EXPECT_FALSE(Live("MapMain"));
    EXPECT_FALSE(Calls().CallActivated);  // calls off: nothing rings by itself

    // The campaign button takes the next mission's call.
    OpenMap();
    EXPECT_TRUE(Campaign().isAvailable);
    EXPECT_EQ(Map().MissionTagLabel->GetText(), "Special Delivery");
    EXPECT_EQ(Map().MissionTypeLabel->GetText(), "CAR DELIVERY");
    const int rungBefore = Hub().MissionCallsRung();
    Campaign().DisplayPopup();
    ASSERT_TRUE(Click("YesButton"));
    EXPECT_TRUE(Calls().CallActivated);
    EXPECT_EQ(Calls().CurrentMission, 3);
    EXPECT_FALSE(Live("MapMain"));
    EXPECT_EQ(Hub().MissionCallsRung(), rungBefore);  // the map's own call, no second one
    Seconds(30.0f);
    EXPECT_TRUE(Calls().MissionShown);

    // The calls switched back on: the next close rings by itself (once the phone is free).
    Calls().MissionShown = false;
    Hub().MissionObjectiveShown = false;
    OpenMap();
    Map().toggle->SetIsOn(true);
    EXPECT_FALSE(Prefs().HasKey(keys::AutoMission));
    EXPECT_TRUE(Hub().AutomaticMissions);
    EXPECT_EQ(Map().toggleText->GetText(), "Tap to Disable Auto Mission Calls");
    ASSERT_TRUE(Click("ShowIndicators"));
    EXPECT_TRUE(Calls().CallActivated);
    EXPECT_EQ(Hub().MissionCallsRung(), rungBefore + 1);

    Map().OnToggleChanged(false);
    EXPECT_EQ(Prefs().GetString(keys::AutoMission), "false");
    EXPECT_FALSE(Hub().AutomaticMissions);
}

// Closing the map rings only a free player's call: no mission running, calls on, no objective
// waiting and no call already ringing.
TEST_F(MapScene, ClosingTheMapRingsOnlyWhenThePlayerIsFree) {
    const struct {
        const char* name;
        bool running, callsOff, objective, ringing;
        bool rings;
    } cases[] = {
        {"free", false, false, false, false, true},
        {"mission running", true, false, false, false, false},
        {"calls off", false, true, false, false, false},
        {"objective waiting", false, false, true, false, false},
        {"call ringing", false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnPastTheMap(4);
        OpenMap();
        if (!c.callsOff) Prefs().DeleteKey(keys::AutoMission);
        Hub().MissionActivated = c.running;
        Hub().MissionObjectiveShown = c.objective;
        if (c.ringing) Calls().ShowMissionDetails();
        const int before = Hub().MissionCallsRung();
        Map().ShowIndicators();
        EXPECT_EQ(Hub().MissionCallsRung() - before, c.rings ? 1 : 0);
        EXPECT_FALSE(Live("MapMain"));
        EXPECT_FALSE(Shown(Map().MissionInfo));
    }
}

TEST_F(MapScene, TheCampaignButtonInUseWrapsAndNoButtonsIsNoFault) {
    SpawnPastTheMap(3);
    MapMissionManager& map = Map();
    map.ChangeMissionIndex();
    EXPECT_EQ(map.CampaignIndex, 0);  // one button: always that one
    map.CampaignMissions.push_back(map.CampaignMissions.front());
    map.ChangeMissionIndex();
    EXPECT_EQ(map.CampaignIndex, 1);
    map.ChangeMissionIndex();
    EXPECT_EQ(map.CampaignIndex, 0);
    // A settled campaign mission moves the button on; a campaign step (the map's own unlock,
    // the garage visit) moves only the campaign.
    Hub().AdvanceCampaign();
    EXPECT_EQ(map.CampaignIndex, 1);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 4);
    Hub().MissionDone();
    EXPECT_EQ(map.CampaignIndex, 1);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 5);
    map.CampaignMissions.clear();
    map.ChangeMissionIndex();
    EXPECT_EQ(map.CampaignIndex, 1);  // unchanged: no button to move to
    map.GetMissionData();  // nothing to show it on: no fault
}

TEST_F(MapScene, AStoredCarOutsideTheRosterReadsAsTheFirstCar) {
    SpawnPastTheMap(12, [](Preferences& p) { p.SetInt(keys::SelectedIndex, 4); });
    Prefs().SetInt(keys::SelectedIndex, 99);
    OpenMap();
    EXPECT_EQ(Map().SelectedIndex, 0);
    EXPECT_FALSE(Campaign().isAvailable);  // car 0 is class C
    EXPECT_TRUE(W().GetLog().Contains("SelectedIndex 99 is outside"));
}

// Driving into a point: the box for a free player, else the notice that says why not.
TEST_F(MapScene, TheCityPointsOfferTheirBoxOnlyToAFreePlayer) {
    const struct {
        const char* name;
        bool ringing, chase, running;
        const char* notice;  // "" when the box is offered
    } cases[] = {
        {"free", false, false, false, ""},
        {"call ringing", true, false, false, "Answer the call first"},
        {"police chase", false, true, false, "Lose the cops first"},
        {"mission running", false, false, true, "Finish the mission first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnPastTheMap(4);
        if (c.ringing) Calls().ShowMissionDetails();
        Hub().CopChaseStarted = c.chase;
        Hub().MissionActivated = c.running;
        GameObject* point = Named("SideDeliveryPoint");
        ASSERT_NE(point, nullptr);
        auto* trigger = point->GetComponent<SideMissionTrigger>();
        ASSERT_NE(trigger, nullptr);
        VehicleController* car = Hub().PlayerCar();
        ASSERT_NE(car, nullptr);
        trigger->OnTriggerEnter(car->GetGameObject());
        EXPECT_EQ(Live("SideAcceptBox"), !*c.notice);
        if (*c.notice) {
            EXPECT_EQ(Hub().MiniNotificationText->GetText(), c.notice);
        }
    }
}

TEST_F(MapScene, TheSidePointsBoxStartsItsOwnKindAndTheGaragePointLeadsToTheGarage) {
    SpawnPastTheMap(4);
    VehicleController* car = Hub().PlayerCar();
    ASSERT_NE(car, nullptr);
    Named("SideCopSmashPoint")->GetComponent<SideMissionTrigger>()->OnTriggerEnter(car->GetGameObject());
    ASSERT_TRUE(Live("SideAcceptBox"));
    EXPECT_EQ(Named("SideAcceptBox")->FindChild("BoxTitle")->GetComponent<Text>()->GetText(), "COP SMASH");
    ASSERT_TRUE(Click("SideAcceptBox/Accept"));
    EXPECT_TRUE(Hub().MissionActivated);
    EXPECT_EQ(Hub().RunningMissionType, MissionType::SideCopSmash);
    EXPECT_FALSE(Live("SideAcceptBox"));

    // A kind that is not a side mission starts nothing.
    SpawnPastTheMap(4);
    auto* accept = Named("SideAcceptBox")->GetComponent<SideMissionAcceptButton>();
    accept->sideMissionType = 3;
    accept->AcceptMission();
    EXPECT_FALSE(Hub().MissionActivated);

    auto* garage = Named("Garagepoint")->GetComponent<GarageTrigger>();
    ASSERT_NE(garage, nullptr);
    garage->OnTriggerEnter(Hub().PlayerCar()->GetGameObject());
    ASSERT_TRUE(Live("GarageAcceptBox"));
    ASSERT_TRUE(Click("GarageAcceptBox/Accept"));
    Seconds(0.5f);
    EXPECT_TRUE(Live("GarageMainUI"));
    EXPECT_FALSE(Live("GarageAcceptBox"));
}

}  // namespace map_mission_test
}  // namespace sl::testing
