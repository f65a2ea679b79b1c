#pragma once
// The race flow's small world with what the settlement pays through: the balance, the rank
// controller, a campaign of four missions (the last marked so), the notices, a second car to
// deliver, a cop car, the city's mission points, and the rewards' objects added by the open
// world's own builder, with the simulated ad networks set by the test. 1/64 s frames.

#include <memory>
#include <string>

#include "ads/AdScene.h"
#include "content/AdsObjects.h"
#include "content/RewardObjects.h"
#include "missions/OWMissionManager.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"
#include "progression/OWCreditManager.h"
#include "progression/OWRankManager.h"
#include "profile/ProfileKeys.h"
#include "world/RaceFlowFixture.h"

namespace sl::testing {

class SettlementFixture : public RaceFlowFixture {
public:
    static constexpr int32_t kMissionReward = 2000;

    // The end of a mission as its flow leaves it: the kind and the campaign mission loaded in
    // the mission controller, the player in the mission's car, and the finish screen up.
    struct Ending {
        MissionType kind = MissionType::Race;
        bool won = true;       // races: isWin; the others: not busted
        int32_t mission = 1;   // "OWMissioIndex"
        int32_t extra = 0;     // checkpoint bonuses
        float health = 100;    // the delivered car's health, percent
    };

protected:

    void BuildSettlement(const AdNetworkSettings& admob = test::Network(1.0f, 0.25f),
                         const AdNetworkSettings& yandex = test::Network(0.0f, 0.25f)) {
        Build(1);
        World& w = W();
        GameplayManager& hub = Hub();
        content::ConfigureAdNetworks(w, test::Data(admob, yandex));
        w.BeginBuild();
        GameObject& canvas = *w.Find("Canvas");

        GameObject& creditsObj = w.CreateObject(OWCreditManager::kObjectName, &canvas);
        hub.creditsManager = &creditsObj.AddComponent<OWCreditManager>();

        auto panel = [&](const std::string& name, ObjectRef& field, Ref<Text>& label) {
            GameObject& p = w.CreateObject(name, &canvas);
            p.AddComponent<RectTransform>();
            GameObject& t = w.CreateObject(name + "Text", &p);
            label = &t.AddComponent<Text>();
            p.SetActive(false);
            field = &p;
        };
        panel("GenericNotification", hub.GenericNotification, hub.NotificationText);
        panel("MiniNotification", hub.MiniNotification, hub.MiniNotificationText);

        GameObject& callsObj = w.CreateObject("MissionManager");
        auto& calls = callsObj.AddComponent<OWMissionManager>();
        for (int i = 0; i < 4; ++i) {
            OWMission m;
            m.Reward = kMissionReward;
            m.HasEndNotification = true;
            m.isLastMission = i == 3;
            calls.Missions.push_back(m);
        }
        calls.gameplayManager = &hub;
        GameObject& failed = w.CreateObject("NotificationMain", &canvas);
        failed.SetActive(false);
        calls.NotificationMain = &failed;
        hub.missionManager = &calls;

        // The car a delivery hands the player, and one cop.
        const CarDefinition& def = *CarCatalog::Default().Find("Rook");
        GameObject* delivery = w.Instantiate(CarTemplate(def, "DeliveryCar"), {-20, 0.6f, -30}, Identity());
        delivery->SetActive(false);
        hub.PlayerCars.push_back(delivery->GetComponent<VehicleController>());
        GameObject* cop = w.Instantiate(CarTemplate(def, "CopCar"), {-40, 0.6f, -30}, Identity());
        cop->AddComponent<AIDriver>();
        hub.CopCars.push_back(cop->GetComponent<VehicleController>());

        GameObject& garagePoint = w.CreateObject("Garagepoint");
        garagePoint.SetActive(false);
        hub.Garagepoint = &garagePoint;
        for (int i = 0; i < 3; ++i) {
            GameObject& p = w.CreateObject("SideMissionPoint" + std::to_string(i));
            p.SetActive(false);
            hub.SideMissionPoints.push_back(&p);
        }

        content::AddRewardObjects(w, canvas, hub);
        w.EndBuild();
    }

    OWMissionManager& Calls() { return *Hub().missionManager; }
    OWCreditManager& Credits() { return *Hub().creditsManager; }
    PlayerData& Points() { return *Hub().rankManager->playerData; }
    VehicleController& DeliveryCar() { return *Hub().PlayerCars[1]; }
    int32_t Money() {
        Credits().UpdateCredits();
        return Credits().TotalMoney;
    }
    bool Live(const ObjectRef& o) { return o && o->IsLive(); }
    std::string Visible(const Ref<Text>& t) { return t ? t->GetVisibleText() : std::string(); }
    bool Click(const std::string& key) {
        const auto found = UIQuery::FindClickables(W(), key);
        EXPECT_EQ(found.size(), 1u) << key;
        return found.size() == 1 && UIQuery::Click(*found.front());
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 64.0f + 0.5f)); }

    void EndMission(const Ending& e) {
        GameplayManager& hub = Hub();
        Prefs().SetInt(keys::OWMissioIndex, e.mission);
        Calls().GetMissionData();
        Calls().missionType = e.kind;
        hub.RunningMissionType = e.kind;
        hub.MissionActivated = true;
        hub.SideMissionActive = IsSideMission(e.kind);
        hub.ExtraReward = e.extra;
        hub.isWin = IsRace(e.kind) && e.won;
        hub.busted = !IsRace(e.kind) && !e.won;
        if (IsDelivery(e.kind)) {
            hub.DeliveryCarIndex = 1;
            hub.Damage = static_cast<int32_t>(e.health);
            hub.percentDeliveryReward = e.health;
            DeliveryCar().GetGameObject().SetActive(true);
            VehicleSceneManager::RegisterPlayerVehicle(W(), DeliveryCar());
        }
        hub.FinishScreen->SetActive(true);
    }
    // Through the spawn and the double-reward offer's delay.
    void UntilBackInTheCity() { Seconds(0.5f + 1.0f + 2.5f + 0.5f + 0.25f); }
};

}  // namespace sl::testing
