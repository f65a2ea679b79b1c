#pragma once
// The career's other menu scenes, reached from the hub's buttons ("PoliceRacesButton",
// "TimeTrialButton", "OnlineButton"):
//
//   "PoliceRaces"  the police race screen (CopSmashManager): "RaceButton0".. with their
//                  "Label", "RaceName0".., "Prize0".., the busted panel "BustedBase" with "BailButton"
//                  (BustedButton), the wait panel "SkipBase" with "SkipButton", "NoAds",
//                  "BackButton"; and the kept timer "CopSmashTimer" with its notices
//                  "ActivatedNotify", "TaskCompleted", "Bailed".
//   "TimeTrial"    the time-trial list (TimeTrialMissions): cards "Card0".. each with "Title",
//                  "Prize", "RaceButton"; "Prev", "Next", "BackButton".
//   "Multiplayer"  the online race (SetupMultiplayer): "ConnectingObj", "PlayerData" (its
//                  "CarName"), "Searching", "EnemyData" ("CarName"), "RaceButton", "Prompt"
//                  (its "PromptBack"), "BackButton".
//
// Police race prizes, time-trial cards and the online race's probe address, prize and car
// names come from data/career.json ("police", "timeTrials", "online").

namespace sl {
class CareerHub;
class GameObject;
class World;
}  // namespace sl

namespace sl::content {

struct UiKit;

void BuildPoliceRacesScene(World& world);
void BuildTimeTrialScene(World& world);
void BuildMultiplayerScene(World& world);
// The hub's buttons to the three screens above, along its bottom edge.
void AddCareerModeButtons(const UiKit& ui, GameObject& screen, CareerHub& hub);

}  // namespace sl::content
