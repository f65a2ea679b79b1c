#pragma once
// The world hub: one per open-world scene. It reads the profile at creation, runs the first-run
// introduction or the returning player's garage-and-menu view, and moves the game between the
// views (menu, garage, city, missions) with timed sequences behind the transition overlays.
//
// One class, split by concern into files of its own:
//   GameplayManager.cpp         creation: the start steps, shared helpers (the selected car, the
//                               player's name, the garage set)
//   GameplayManagerStart.cpp    first run and the returning player's view: FirstRun,
//                               ShowTapButton, ShowUserMenu, SaveUserDetails, EnableInitialCars,
//                               WaitAndShowGarageCar, ShowInitialMenu, ShowMainMenuFirstRun,
//                               ShowMainMenuNormally, PlayButton
//   GameplayManagerSpawn.cpp    the road into the city: StartGameNormally, SpawnPlayerAtRandom,
//                               SpawnPlayer (variant A), SpawnPlayerAfterTransition (variant B)
//   GameplayManagerViews.cpp    menu -> garage and menu -> city: GoToGarageFromMenu, GarageView,
//                               BackFromMenu, SpawnPlayerFromMenu
//   GameplayManagerCamera.cpp   chase presets and the orbit switch
//   GameplayManagerCalls.cpp    the seams to mission calls, undercover and the reward offers;
//                               mission points
//   GameplayManagerRace.cpp     starting a mission and running a street race (fields of their
//                               own in GameplayRaceFields.h)
//   GameplayManagerFinish.cpp   the finish screen, every mission's settlement, the double
//                               reward and the campaign steps without a finish screen
//   GameplayManagerCityViews.cpp  city -> garage, city -> menu, garage -> city, garage smoke
//   GameplayManagerCameraBlend.cpp  the chase-preset blend, orbit toggle and icons
//   GameplayManagerPause.cpp    the pause menu and its music switch
//   GameplayManagerMap.cpp      the map, its one-time unlock, the corner map, closing the map
//   GameplayManagerHud.cpp      the notices and the repair point (state of these five files in
//                               GameplayViewFields.h)
//
// Scene fields are set by the scene builder; "state" fields are the hub's own. Every reference
// is weak: a missing optional object is skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "missions/RaceData.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "world/GameplayRaceFields.h"
#include "world/GameplayViewFields.h"

namespace sl {

class Animation;
class Button;
class CarCamera;
class IndicatorRenderer;
class Image;
class InputField;
class SplineFollower;
class Text;
class Text3D;
class VehicleController;
class OWCreditManager;
class MenuManager;
class AdManager;
// Classes of the later subsystems; the hub only holds references to them until they land.
class OWMissionManager;
class MapMissionManager;
class MusicPlayer;
class OWRankManager;
class OWReward;
class GarageManager;
class NosBarCheck;

class GameplayManager : public Component, public GameplayRaceFields, public GameplayViewFields {
public:
    // ======================================================================================
    // Start and spawning
    // ======================================================================================
    std::vector<Ref<VehicleController>> PlayerCars;  // roster order; index = "SelectedIndex"
    int32_t SelectedIndex = 0;                       // state
    Ref<CarCamera> Cam;
    Ref<SplineFollower> SphereFollow;                // carries the camera in the fly-over
    std::vector<float> TPSDistance{6.5f, 9.0f};      // chase presets by CameraModeIndex
    std::vector<float> TPSHeight{2.0f, 3.0f};
    int32_t CameraModeIndex = 0;                     // state, from "TPSCamera"
    std::vector<ObjectRef> PlayerStartSpawns;        // city start points
    ObjectRef GarageSpawn;
    ObjectRef Garage;
    ObjectRef GarageCamera;
    ObjectRef MenuCamera;
    Ref<Text3D> GarageText;
    Ref<Animation> GarageAnim;
    ObjectRef MainMenuScreen;
    ObjectRef IntroStarter;
    ObjectRef IntroUIMain;
    ObjectRef UserDataMain;                          // the name card
    ObjectRef TapButton;
    ObjectRef Transition;
    ObjectRef TransitionOnly;
    ObjectRef InitialPlayButton;
    Ref<Text> PlayRibbonText;
    ObjectRef MobileControlsUI;
    ObjectRef TopArea;
    Ref<Button> PauseButton;
    ObjectRef CornerMap;                             // its button is the corner-map button
    ObjectRef DummyMap;
    ObjectRef MapArrow;
    ObjectRef Garagepoint;
    Ref<IndicatorRenderer> HudIndicator;
    Ref<Text> DeliveryHealthLabel;
    Ref<Image> DeliveryHealthbar;
    int32_t Damage = 100;                            // state, delivery car health in percent
    std::string PlayerName;                          // state
    bool AutomaticMissions = true;                   // state: "AutoMission" absent
    bool showDouble = false;                         // state: the next spawn offers the double reward
    Ref<AdManager> FullScreenAd;                     // on "Interstitial Ad"; absent in a direct start
    float transitionDuration = 0.5f;                 // chase-preset blend, seconds

    // The name card's input field and the three side-mission points (race, delivery, cop
    // smash) that ShowRacePoints shows with the garage point.
    Ref<InputField> UserNameField;
    std::vector<ObjectRef> SideMissionPoints;

    // ======================================================================================
    // Views, camera, pause and map
    // ======================================================================================
    ObjectRef GarageMainUI;
    ObjectRef GarageAcceptBox;
    ObjectRef ObjectivesTag;
    ObjectRef PauseMenu;
    ObjectRef OnCallTag;
    Ref<Button> MainMenuButton;
    ObjectRef MusicMuteOn;
    ObjectRef MusicMuteOff;
    ObjectRef MissionLeavePopup;
    ObjectRef MapMain;
    ObjectRef CopNotification;
    Ref<Text> CopNotificationText;
    Ref<Image> orbitOn;                              // either may be missing
    Ref<Image> orbitOff;
    Ref<MenuManager> menuManager;
    Ref<MusicPlayer> musicPlayer;
    Ref<OWMissionManager> missionManager;
    bool MissionActivated = false;                   // state
    bool MissionObjectiveShown = false;              // state

    // ======================================================================================
    // HUD notices and repair
    // ======================================================================================
    ObjectRef GenericNotification;
    Ref<Text> NotificationText;
    ObjectRef MiniNotification;
    Ref<Text> MiniNotificationText;
    ObjectRef ScoreNotification;
    Ref<Text> ScoreLabel;
    ObjectRef RepairPopup;
    ObjectRef RepairPoint;
    ObjectRef RepairNotification;
    int32_t RepairCount = 0;
    Ref<NosBarCheck> DriftOffDashboard;

    // ======================================================================================
    // Race flow
    // ======================================================================================
    std::vector<RaceData> raceData;
    std::vector<Template> AICars;                    // AI racers; a race builds a copy of one
    Ref<VehicleController> AICar;                    // state: the live AI copy during a race
    int32_t CurrentScenario = 0;
    int32_t CurrentCheckpoint = 0;
    ObjectRef PlayerSpawn;
    ObjectRef AISpawn;
    int32_t ExtraMissionReward = 0;
    int32_t ExtraReward = 0;
    bool isWin = false;
    bool EnableEMP = false;
    int32_t countMax = 3;
    int32_t countDown = 0;
    std::vector<ObjectRef> CountDownUI;
    ObjectRef RaceInfoMainUI;
    Ref<Text> RaceInfoText;
    Ref<Text> RaceInfoScribbleText;
    Ref<Text> RaceBottomText;
    std::string RaceInfoKey;
    std::string ObjectiveRaceKey;
    std::string ObjectiveDeliverKey;
    std::string ObjectiveTakedownKey;
    Ref<Text> ObjectiveLabel;
    ObjectRef FinishScreen;
    Ref<Text> FinishMainText;
    Ref<Text> FinishScribbleText;
    Ref<Button> RetryButton;
    ObjectRef DeliveryTutorial;
    ObjectRef CopSmashTutorial;
    bool SideMissionActive = false;

    // ======================================================================================
    // Finish screen and rewards
    // ======================================================================================
    ObjectRef DoubleRewardPopup;
    ObjectRef NoThanksButton;
    ObjectRef VideoAdsPopup;
    int32_t CurrentReward = 0;
    float percentDeliveryReward = 100.0f;
    bool busted = false;
    Ref<OWCreditManager> creditsManager;
    Ref<OWRankManager> rankManager;
    Ref<OWReward> rewardManager;
    Ref<MapMissionManager> mapMissionManager;
    ObjectRef UndercoverUnlock;

    // ======================================================================================
    // Operations
    // ======================================================================================
    void Awake() override;  // the start steps
    void CheckReferences(ReferenceCheck& check) const override;

    // First run and the returning player's view.
    void FirstRun();
    Sequence ShowTapButton();
    void ShowUserMenu();
    void SaveUserDetails();
    void EnableInitialCars();
    Sequence WaitAndShowGarageCar();
    void ShowInitialMenu();
    Sequence ShowMainMenuFirstRun();
    Sequence ShowMainMenuNormally();
    void PlayButton();

    // Into the city.
    void StartGameNormally();
    void SpawnPlayerAtRandom();
    Sequence SpawnPlayer();                 // variant A
    Sequence SpawnPlayerAfterTransition();  // variant B

    // Menu and garage views.
    void GoToGarageFromMenu();
    Sequence GarageView();
    void BackFromMenu();
    Sequence SpawnPlayerFromMenu();
    void PlayUndercover();

    // Camera.
    void ChangeCameraType();
    void LoadOrbitCameraState();

    // Mission points and the seams to the mission calls and reward offers.
    void ShowRacePoints();
    void HideRacePoints();
    void RingMissionCall();
    Sequence ShowDoubleRewardMenu();

    // ======================================================================================
    // City <-> garage and menu, chase-preset blend and orbit switch, pause, map, HUD notices
    // and the repair point (GameplayManagerCityViews.cpp, GameplayManagerCameraBlend.cpp,
    // GameplayManagerPause.cpp, GameplayManagerMap.cpp, GameplayManagerHud.cpp; state in
    // GameplayViewFields.h)
    // ======================================================================================
    void GoToGarage();
    void GotoMainMenuFromWorld();
    Sequence MenuView();
    void BackFromGarage();
    Sequence SpawnPlayerFromGarage();
    void ShowCarSmoke(int CarToSelect, bool show);

    void ToggleCamera();
    Sequence SmoothTransition();
    void ToggleOrbitCamera();
    void SaveOrbitCameraState();
    void UpdateOrbitStatus();

    void PauseGame();
    void ResumeGame();
    void ExitGame();
    void MuteUnMute();

    void ShowMap();
    void ShowCornerMap();
    void ShowDummyMap();
    // The map's close: markers back, the mission points when free, the current call when
    // automatic calls are on and nothing waits, then the map hidden.
    void CloseMap();

    Sequence ShowNotification(float ShowDelay);
    // The mini and the short warning notice with this text, shown again from the start when
    // already showing.
    void ShowMiniNotification(const std::string& text);
    void ShowCopNotification(const std::string& text);
    void StopCarAtRepair();
    void ResumeCarAtRepair();
    void PaidRepair();
    // Restores full health; only while a delivery runs.
    void RepairCar();
    // A delivery (campaign or side) is running: the only time a repair does anything.
    bool DeliveryRunning() const;
    static constexpr int kRepairPrice = 1000;

    // ======================================================================================
    // Race flow: every mission starts here; street races run and finish here
    // (GameplayManagerRace.cpp, GameplayManagerFinish.cpp)
    // ======================================================================================
    void MissionRace(int AIIndex, MissionType missionType, int ScenarioIndex);
    Sequence StartRaceAfterTransition(int AIIndex, MissionType missionType, int ScenarioIndex);
    Sequence ShowRaceInfo();
    Sequence CountdownAndStart();
    void StartRace();
    void CheckpointTriggererd(bool isLast);
    // Decides the running race once; a later call in the same race does nothing.
    void FinishRace(bool iswin);
    void HideTutorialPopup();
    void ShowMissionObjectives(const std::string& text);
    void RetryMission();
    void LeaveMissionAndRestart();
    Sequence ShowFinishScreen();
    void FinishScreenContinue();
    // The running race's checkpoints still to pass, the next first (none outside a race).
    std::vector<ObjectRef> RemainingCheckpoints() const;
    // The kind of the running or chosen mission: the mission calls' own, else what
    // MissionRace was last given.
    MissionType CurrentMissionType() const;

    // ======================================================================================
    // Settlement and rewards: every mission's pay-out, the double-reward offer, the campaign
    // steps without a finish screen (GameplayManagerFinish.cpp)
    // ======================================================================================
    void ShowDoubleRewardAd();
    void DoubleRewardReceived();
    Sequence ShowRankNotification(float delay, bool isRank);
    void MissionDone();
    Sequence UndercoverUnlockCheck();
    void CompletegarageMission();
    void UpdateCredits();
    void ShowRewardMenu();
    void HideRewardMenu();
    void RewardReceived(const std::string& text);
    // The repair popup's video button: the repair comes when the video has paid.
    void ShowRepairAd();
    // Points and money of the settlements.
    static constexpr int kMissionPoints = 10;
    static constexpr int kSideMissionReward = 1000;
    static constexpr int kDeliveryBaseReward = 250;
    static constexpr int kSideDeliveryReward = 1500;

private:
    void SettleRace();
    void SettleDelivery();
    void SettleCopSmash();
    void SettleSideRace();
    void SettleSideDelivery();
    void SettleSideCopSmash();
    void Respawn(bool isDouble);
    void OwnCarBack();
    void PoliceReset(bool isDouble);
    void BailNotice();
    void PointsAndGarage();
    void FailedCall();
    void DeliveryHealthReset();
    void Pay(int amount);
    void AdvanceCampaign();

public:
    // ---- Read-outs for tests and tools ----------------------------------------------------
    // The car at SelectedIndex; null (with one log line) when the list has none there.
    VehicleController* SelectedCar();
    // How many mission calls the spawn sequences asked to ring.
    int MissionCallsRung() const { return callsRung_; }

    // The hint the name card's field shows while empty, and the name stored for an empty card.
    static constexpr const char* kUserNameHint = "Tap to enter Username...";
    static constexpr const char* kDefaultPlayerName = "Rookie";

private:
    // Start-step helpers.
    void ReadCameraPreset();
    // Creation keeps the scene's index when the key is absent; variant B reads it as 0.
    void ReadSelectedIndex(bool keepSceneValueWhenAbsent);
    void ApplyMapState();

    // The player's name, as plain text capped at the name card's limit, onto the garage sign.
    void ShowPlayerNameOnSign();
    std::string CappedName(const std::string& name) const;
    // The garage set and the selected car parked in it (first-run reveal, menu view).
    void ShowGarageSet();
    void ParkSelectedCarInGarage(bool showEffects = true);
    void DetachCameraFromFlyOver();

    // Shows a transition overlay; one already showing starts its fade over, so it covers this
    // change of view too.
    void ShowOverlay(const ObjectRef& overlay);

    // Spawn-sequence steps shared by the variants.
    void LockHudButtons(bool locked);
    void PlaceCarAtRandomStart(VehicleController& car);
    void HandControlToPlayer();
    static void SetGarageEffects(VehicleController& car, bool on);

    int callsRung_ = 0;
};

}  // namespace sl
