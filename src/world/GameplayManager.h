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
//   GameplayManagerViews.cpp    the changes of view: menu -> garage, menu -> city, city ->
//                               garage, city -> menu, garage -> city, the garage smoke
//   GameplayManagerCamera.cpp   the chase presets, their blend, the orbit switch and its icons
//   GameplayManagerCalls.cpp    the seams to mission calls, undercover and the reward offers;
//                               mission points
//   GameplayManagerRace.cpp     the mission flow every kind goes through: the transition, the
//                               kind's set-up, the banner, the countdown, the checkpoint chain,
//                               the finish, retry and leave
//   GameplayManagerFinish.cpp   the finish screen and its settlement through the mission kind,
//                               the settlement steps the kinds share, the double reward and the
//                               campaign steps without a finish screen
//   GameplayManagerPause.cpp    the pause menu and its music switch
//   GameplayManagerMap.cpp      the map, its one-time unlock, the corner map, closing the map
//   GameplayManagerHud.cpp      the notices and the repair point
//   GameplayManagerPolice.cpp   the delivery's hits and hand-over, the police brought into a
//                               mission, the chase's start and end, the bust, the police reset
//
// What a mission kind does is in its own file (src/missions/*Mission.cpp, the steps); the hub
// reaches it through the kinds' table (missions/MissionKind.h) and the kinds reach the hub
// through MissionHost, which it implements. The mission state (the course, the set-ups, the
// banner, the finish screen) is MissionFields, inherited, so it reads as the hub's own. The
// components below the hub report through their folders' interfaces (MenuHost, GarageHost,
// RewardHost), also implemented here.
//
// Scene fields are set by the scene builder; "state" fields are the hub's own. Every reference
// is weak: a missing optional object is skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "garage/GarageHost.h"
#include "menus/MenuHost.h"
#include "missions/MissionFields.h"
#include "missions/MissionHost.h"
#include "police/PoliceHost.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/World.h"
#include "progression/RewardHost.h"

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
class AudioManager;
class BustManager;
// Classes of the later subsystems; the hub only holds references to them until they land.
class OWMissionManager;
class MapMissionManager;
class MusicPlayer;
class OWRankManager;
class OWReward;
class GarageManager;
class NosBarCheck;

class GameplayManager : public Component,
                        public MissionFields,
                        public MissionHost,
                        public PoliceHost,
                        public MenuHost,
                        public GarageHost,
                        public RewardHost {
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
    // The chase-preset blend now running. A new toggle stops it and blends on from wherever
    // the camera stands, so two blends never fight over the camera and only the last one,
    // once complete, writes its preset.
    SequenceHandle CameraBlend;                      // state
    // The pause menu holds the game: time scale 0 and the global audio pause, until resumed
    // or until the player goes to the main menu.
    bool GamePaused = false;                         // state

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
    // Finish screen and rewards
    // ======================================================================================
    ObjectRef DoubleRewardPopup;
    ObjectRef NoThanksButton;
    ObjectRef VideoAdsPopup;
    Ref<OWCreditManager> creditsManager;
    Ref<OWRankManager> rankManager;
    Ref<OWReward> rewardManager;
    Ref<MapMissionManager> mapMissionManager;
    ObjectRef UndercoverUnlock;

    // ======================================================================================
    // Police (GameplayManagerPolice.cpp); the chase state and the cop cars are MissionFields
    // ======================================================================================
    Ref<BustManager> bustManagers;   // found when unset
    Ref<AudioManager> audioManager;  // the chase cue; optional

    // ======================================================================================
    // The player's EMP (GameplayManagerEMP.cpp); the button itself is MissionFields.EMPButton
    // ======================================================================================
    ObjectRef ImpoundButton;  // the undercover run's impound button, optional
    ObjectRef EMPAnim;        // the pointer at the EMP button, optional
    // The undercover tutorial's impound line: the tutorial sets it when it runs.
    std::function<void()> ImpoundTutorialSubtitle;
    // A cop-mode press: the tutorial's impound line, or the impound button.
    void CopEMPActivated() override;
    // Waits 1.2 s, then the cue "EMP".
    Sequence PlayEMPMsg();
    // The end of a mission: a running stun of any player car ends without handing control back.
    void CancelPlayerStuns();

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
    void PlayButton() override;

    // Into the city.
    void StartGameNormally() override;
    void SpawnPlayerAtRandom();
    Sequence SpawnPlayer();                 // variant A
    Sequence SpawnPlayerAfterTransition();  // variant B

    // Menu and garage views.
    void GoToGarageFromMenu() override;
    Sequence GarageView();
    void BackFromMenu() override;
    Sequence SpawnPlayerFromMenu();
    void PlayUndercover() override;

    // Camera.
    void ChangeCameraType();
    void LoadOrbitCameraState();

    // Mission points and the seams to the mission calls and reward offers.
    void ShowRacePoints() override;
    void HideRacePoints() override;
    void RingMissionCall();
    Sequence ShowDoubleRewardMenu();

    // ======================================================================================
    // City <-> garage and menu (GameplayManagerViews.cpp), chase-preset blend and orbit switch
    // (GameplayManagerCamera.cpp), pause, map, HUD notices and the repair point
    // (GameplayManagerPause.cpp, GameplayManagerMap.cpp, GameplayManagerHud.cpp)
    // ======================================================================================
    void GoToGarage() override;
    void GotoMainMenuFromWorld();
    Sequence MenuView();
    void BackFromGarage() override;
    Sequence SpawnPlayerFromGarage();
    void ShowCarSmoke(int CarToSelect, bool show) override;
    void SetSelectedIndex(int32_t index) override { SelectedIndex = index; }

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
    void ShowCornerMap() override;
    void ShowDummyMap();
    // The map's close: markers back, the mission points when free, the current call when
    // automatic calls are on and nothing waits, then the map hidden.
    void CloseMap() override;
    void SetAutomaticMissions(bool on) override { AutomaticMissions = on; }

    Sequence ShowNotification(float ShowDelay);
    // The mini and the short warning notice with this text, shown again from the start when
    // already showing.
    void ShowMiniNotification(const std::string& text);
    void ShowCopNotification(const std::string& text);
    void StopCarAtRepair();
    void ResumeCarAtRepair();
    void PaidRepair();
    // Restores full health; only while a delivery runs.
    void RepairCar() override;
    // A delivery (campaign or side) is running: the only time a repair does anything.
    bool DeliveryRunning() const;
    static constexpr int kRepairPrice = 1000;

    // ======================================================================================
    // The mission flow: every mission starts here, its kind sets it up, street races run and
    // finish here (GameplayManagerRace.cpp, GameplayManagerFinish.cpp)
    // ======================================================================================
    void MissionRace(int AIIndex, MissionType missionType, int ScenarioIndex) override;
    Sequence StartRaceAfterTransition(int AIIndex, MissionType missionType, int ScenarioIndex);
    Sequence ShowRaceInfo();
    Sequence CountdownAndStart();
    void StartRace();
    void CheckpointTriggererd(bool isLast) override;
    // Decides the running race once; a later call in the same race does nothing.
    void FinishRace(bool iswin) override;
    void HideTutorialPopup();
    void ShowMissionObjectives(const std::string& text) override;
    void RetryMission() override;
    void LeaveMissionAndRestart();
    Sequence ShowFinishScreen();
    void FinishScreenContinue();
    MissionType CurrentMissionType() const override;

    // ======================================================================================
    // Settlement and rewards: the steps the mission kinds' settlements share, the double-reward
    // offer, the campaign steps without a finish screen (GameplayManagerFinish.cpp)
    // ======================================================================================
    void Respawn(bool isDouble) override;
    void OwnCarBack() override;
    void PoliceReset(bool isDouble) override;
    void BailNotice() override;
    void PointsAndGarage() override;
    void ShowGaragePointIfVisited() override;
    void FailedCall() override;
    void DeliveryHealthReset() override;
    void Pay(int32_t amount) override;
    void AdvanceCampaign() override;
    // The stored campaign index one on (campaign steps that settle no mission: the map unlock, the
    // garage visit).
    void AdvanceStoredCampaign();
    void RestartCalledMission() override;
    void ShowDoubleRewardAd();
    void DoubleRewardReceived() override;
    Sequence ShowRankNotification(float delay, bool isRank);
    void MissionDone() override;
    Sequence UndercoverUnlockCheck();
    void CompletegarageMission();
    void UpdateCredits() override;
    void ShowRewardMenu();
    void HideRewardMenu();
    void RewardReceived(const std::string& text);
    // The repair popup's video button: the repair comes when the video has paid.
    void ShowRepairAd();

    // ======================================================================================
    // Deliveries and the police (GameplayManagerPolice.cpp)
    // ======================================================================================
    void GetDamage(float damage) override;
    void CarDelivered() override;
    void EnableCops() override;
    Sequence EnableCopsSequence();
    void ShowMiniNotice(const std::string& text) override { ShowMiniNotification(text); }
    bool CopChaseOn() const override { return CopChaseStarted; }
    void SetCopChaseEnded(int copIndex, bool ended) override;
    void ChaseStarted() override;
    void ChaseEnded() override;
    void PlayerBusted() override;
    void CopEliminated(int copIndex) override;
    // The cop smash's takedowns (reported by its status panel): the chase over once no police
    // car chases any more, and the mission over once all are down.
    void CopTakedown(int copIndex) override;
    void TakedownFinished(int TakedownReward) override;
    BustManager* Meter();
    // Every cop car back in its box: control and AI on, its chase detection and busting reset,
    // hidden; the chase state cleared and the meter reset.
    void ClearPolice();
    // The police helicopter (GameplayManagerPolice.cpp [Helicopter]): brought in behind and
    // above the player's car; sent away (its EndHeliChase) when it is up; a blast of its EMP
    // that caught a car.
    void ShowHeliCop() override;
    void SendHeliAway();
    void HeliEMPHit(GameObject& carRoot);

    // ======================================================================================
    // The doors below the hub: what the missions, the menu, the garage and the grants ask of it
    // ======================================================================================
    MissionFields& Mission() override { return *this; }
    const MissionFields& Mission() const override { return *this; }
    World& HostWorld() const override { return GetWorld(); }
    OWMissionManager* Calls() const override;
    VehicleController* PlayerCar() override;
    // The car at SelectedIndex; null (with one log line) when the list has none there.
    VehicleController* SelectedCar() override;
    VehicleController* RosterCar(int32_t index) override;
    size_t RosterSize() const override { return PlayerCars.size(); }
    const std::vector<ObjectRef>& StartPoints() const override { return PlayerStartSpawns; }
    void SetCameraMode(CarCameraMode mode) override;
    void CoverWithOverlay() override { ShowOverlay(TransitionOnly); }
    void SetNoticeText(const std::string& text) override;
    void ShowNoticeAfter(float delay) override { StartSequence(ShowNotification(delay)); }
    void AddPointsAfter(float delay, bool isRank) override { StartSequence(ShowRankNotification(delay, isRank)); }
    void HideRepairNotice() override;
    MusicPlayer* Music() const override;
    bool MissionBusy() const override { return MissionActivated || MissionObjectiveShown || SideMissionActive; }
    ObjectRef MiniNotice() const override { return MiniNotification; }
    Ref<Text> MiniNoticeText() const override { return MiniNotificationText; }
    bool DoubleRewardOffered() const override { return showDouble; }

    // ---- Read-outs for tests and tools ----------------------------------------------------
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

    void ReturnToCity(Sequence spawn);

    // Spawn-sequence steps shared by the variants.
    void LockHudButtons(bool locked);
    void PlaceCarAtRandomStart(VehicleController& car);
    void HandControlToPlayer();
    static void SetGarageEffects(VehicleController& car, bool on);

    int callsRung_ = 0;
};

}  // namespace sl
