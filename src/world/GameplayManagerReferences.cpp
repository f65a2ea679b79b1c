// The references the hub cannot work without, by the part of the open world that provides
// them; the open world's builder asks once the scene is built.
#include "world/GameplayManager.h"

#include <string>

#include "platform/ReferenceCheck.h"

namespace sl {

void GameplayManager::CheckReferences(ReferenceCheck& check) const {
    // The city, the camera, the first-run screens, the main menu, the HUD and the overlays.
    check.Require(Cam, "Cam");
    check.Require(SphereFollow, "SphereFollow");
    check.Require(GarageSpawn, "GarageSpawn");
    check.Require(Garage, "Garage");
    check.Require(GarageCamera, "GarageCamera");
    check.Require(MenuCamera, "MenuCamera");
    check.Require(GarageText, "GarageText");
    check.Require(GarageAnim, "GarageAnim");
    check.Require(MainMenuScreen, "MainMenuScreen");  // also where the daily claim lives
    check.Require(IntroStarter, "IntroStarter");
    check.Require(IntroUIMain, "IntroUIMain");
    check.Require(UserDataMain, "UserDataMain");
    check.Require(TapButton, "TapButton");
    check.Require(Transition, "Transition");
    check.Require(TransitionOnly, "TransitionOnly");
    check.Require(InitialPlayButton, "InitialPlayButton");
    check.Require(PlayRibbonText, "PlayRibbonText");
    check.Require(MobileControlsUI, "MobileControlsUI");
    check.Require(TopArea, "TopArea");
    check.Require(PauseButton, "PauseButton");
    check.Require(CornerMap, "CornerMap");
    check.Require(DummyMap, "DummyMap");
    check.Require(MapArrow, "MapArrow");
    check.Require(Garagepoint, "Garagepoint");
    check.Require(HudIndicator, "HudIndicator");
    check.Require(DeliveryHealthLabel, "DeliveryHealthLabel");
    check.Require(DeliveryHealthbar, "DeliveryHealthbar");
    check.Require(UserNameField, "UserNameField");
    check.Require(menuManager, "menuManager");
    check.Require(creditsManager, "creditsManager");
    check.RequireAll(PlayerCars, "PlayerCars");
    check.RequireAll(PlayerStartSpawns, "PlayerStartSpawns");
    // Race, delivery and cop smash, in that order.
    check.Require(SideMissionPoints.size() == 3, "SideMissionPoints");

    // The race flow: the courses, the AI racers and the race screens.
    check.Require(RaceInfoMainUI, "RaceInfoMainUI");
    check.Require(RaceInfoText, "RaceInfoText");
    check.Require(RaceInfoScribbleText, "RaceInfoScribbleText");
    check.Require(RaceBottomText, "RaceBottomText");
    check.Require(ObjectivesTag, "ObjectivesTag");
    check.Require(ObjectiveLabel, "ObjectiveLabel");
    check.Require(ScoreNotification, "ScoreNotification");
    check.Require(ScoreLabel, "ScoreLabel");
    check.Require(FinishScreen, "FinishScreen");
    check.Require(FinishMainText, "FinishMainText");
    check.Require(FinishScribbleText, "FinishScribbleText");
    check.Require(RetryButton, "RetryButton");
    check.Require(MissionLeavePopup, "MissionLeavePopup");
    check.Require(DeliveryTutorial, "DeliveryTutorial");
    check.Require(CopSmashTutorial, "CopSmashTutorial");
    check.Require(DeliveryStausBase, "DeliveryStausBase");
    check.Require(!raceData.empty(), "raceData");
    for (size_t i = 0; i < raceData.size(); ++i)
        for (const std::string& missing : raceData[i].MissingReferences())
            check.Require(false, "raceData[" + std::to_string(i) + "]." + missing);
    check.RequireAll(AICars, "AICars");
    // One panel a second of the countdown, and the start.
    check.Require(static_cast<int>(CountDownUI.size()) == countMax + 1, "CountDownUI");

    // The views, the notices, the repair point and the dashboard.
    check.Require(GarageMainUI, "GarageMainUI");
    check.Require(PauseMenu, "PauseMenu");
    check.Require(OnCallTag, "OnCallTag");
    check.Require(MainMenuButton, "MainMenuButton");
    check.Require(MusicMuteOn, "MusicMuteOn");
    check.Require(MusicMuteOff, "MusicMuteOff");
    check.Require(MapMain, "MapMain");
    check.Require(CopNotification, "CopNotification");
    check.Require(CopNotificationText, "CopNotificationText");
    check.Require(orbitOn, "orbitOn");
    check.Require(orbitOff, "orbitOff");
    check.Require(GenericNotification, "GenericNotification");
    check.Require(NotificationText, "NotificationText");
    check.Require(MiniNotification, "MiniNotification");
    check.Require(MiniNotificationText, "MiniNotificationText");
    check.Require(RepairPopup, "RepairPopup");  // also where the video repair goes
    check.Require(RepairPoint, "RepairPoint");
    check.Require(RepairNotification, "RepairNotification");
    check.Require(DriftOffDashboard, "DriftOffDashboard");

    // The rewards: the settlement pays rank and heat points.
    check.Require(rankManager, "rankManager");
}

}  // namespace sl
