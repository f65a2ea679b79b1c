#pragma once
// Every key of the player's profile, in one place. Names are case-sensitive and used exactly as
// the stored profiles have them, typos included ("OWMissioIndex" has no n): a renamed key would
// silently reset a player's progress. Game code never spells a key itself; it uses these.
//
// Conventions:
//   - a missing key reads as its type's zero (int 0, float 0, "") unless noted;
//   - a "flag" counts by presence only; the value given is what is written when it is set,
//     and no reader looks at it;
//   - a "scrambled" key holds a decimal number passed through the text scramble
//     (progression/Scramble.h); only its owner reads or writes it.
//
// Index:
//   [World and missions]   [Other subsystems]   [Career screens]
//   [Per-car keys]         [Cosmetic ownership marks]   [Control layout]

#include <string>
#include <string_view>

namespace sl::keys {

// ============================================================================================
// [World and missions]
// ============================================================================================

inline constexpr char FirstRun[] = "FirstRun";                // int flag, 1: spawned into the world once
inline constexpr char SelectedIndex[] = "SelectedIndex";      // int, 0: roster index of the driven car
inline constexpr char PlayerName[] = "PlayerName";            // string, "": the player's name
inline constexpr char ProfilePic[] = "ProfilePic";            // int, 0: avatar picture index
inline constexpr char GarageVisited[] = "GarageVisited";      // int flag, 1: first garage visit done
inline constexpr char MapEnabled[] = "MapEnabled";            // string flag, "Done": map opened once
inline constexpr char TPSCamera[] = "TPSCamera";              // int, 0: chase-camera preset (0 or 1)
inline constexpr char OrbitCameraEnabled[] = "OrbitCameraEnabled";  // int 1/0; absent: camera's own
inline constexpr char AutoMission[] = "AutoMission";          // string flag, "false": automatic calls off;
                                                              // the only flag that is ever deleted
inline constexpr char OWMissioIndex[] = "OWMissioIndex";      // int, 0: next campaign mission
inline constexpr char MissionReset[] = "MissionReset";        // int flag, 1: one-time move to 2 applied
inline constexpr char StoryMode[] = "StoryMode";              // string flag, "Completed": campaign won
inline constexpr char EndCall[] = "EndCall";                  // string flag, "Done": closing call played
inline constexpr char PlayerCopCar[] = "PlayerCopCar";        // int, 0: never written
inline constexpr char Delivery_Tutorial[] = "Delivery_Tutorial";  // string flag, "Done"
inline constexpr char CopSmash_Tutorial[] = "CopSmash_Tutorial";  // string flag, "Done"
inline constexpr char AudioPlayed[] = "AudioPlayed";          // int flag, 1: checkpoint voices heard
inline constexpr char SideRaceAIIndex[] = "SideRaceAIIndex";  // int, 0: next side-race AI car (wraps 12 -> 1)
inline constexpr char SideRaceScenarioIndex[] = "SideRaceScenarioIndex";  // int, 0: cycles 0, 1, 2
inline constexpr char SideDeliveryIndex[] = "SideDeliveryIndex";  // int, read with default 1 (wraps 12 -> 1)
inline constexpr int SideDeliveryIndexDefault = 1;
inline constexpr char SideDeliveryPointIndex[] = "SideDeliveryPointIndex";  // int, 0: cycles 0, 1, 2

// ============================================================================================
// [Other subsystems]
// ============================================================================================

inline constexpr char Money[] = "Money";                      // int, 0: plain money balance (shared with
                                                              // the career screens)
inline constexpr char Gold[] = "Gold";                        // int, 0: plain gold balance
inline constexpr char TotalMoney[] = "TotalMoney";            // scrambled, the record's start value
inline constexpr char TotalGold[] = "TotalGold";              // scrambled, the record's start value
inline constexpr char currentPlayerRank[] = "currentPlayerRank";  // scrambled
inline constexpr char playerRankPoints[] = "playerRankPoints";    // scrambled
inline constexpr char currentHeatLevel[] = "currentHeatLevel";    // scrambled
inline constexpr char heatLevelPoints[] = "heatLevelPoints";      // scrambled
inline constexpr char ClaimID[] = "ClaimID";                  // int, 0: next daily slot 0..6
inline constexpr char LastClaimDay[] = "LastClaimDay";        // int, default -1: day of month of last claim
inline constexpr int LastClaimDayDefault = -1;
inline constexpr char CurrentFreeCar[] = "CurrentFreeCar";    // int, 0: roster index of the next free car
inline constexpr char CurrentTimerCar[] = "CurrentTimerCar";  // int, 0: car being won by timer cards
inline constexpr char HalloweenCarShown[] = "HalloweenCarShown";  // flag, tested only, never written
inline constexpr char FirstTime[] = "FirstTime";              // string flag, "Yes": splash ran once
inline constexpr char UndercoverAvailable[] = "UndercoverAvailable";  // int flag, 1
inline constexpr char UndercoverCheck1[] = "UndercoverCheck1";        // int flag, 1: world notice shown
inline constexpr char UndercoverCheck2[] = "UndercoverCheck2";        // int flag, 1: menu notice shown
inline constexpr char UndercoverTutorial[] = "UndercoverTutorial";    // string flag, "Done"
inline constexpr char SelectedCopCar[] = "SelectedCopCar";    // int, 0: never written
inline constexpr char DriftMode[] = "DriftMode";              // int; absent: switch keeps its state; 4 drift
inline constexpr char Quality[] = "Quality";                  // string, default "Medium"
inline constexpr char QualityDefault[] = "Medium";
inline constexpr char LangID[] = "LangID";                    // int, 0: language index
inline constexpr char SelectedLanguage[] = "SelectedLanguage";  // string, "": language name
inline constexpr char Sensitivity[] = "Sensitivity";          // float, 0.5, written when absent
inline constexpr float SensitivityDefault = 0.5f;
inline constexpr char Controls[] = "Controls";                // string, "Tilt" or "Buttons"; "Tilt"
inline constexpr char ControlsDefault[] = "Tilt";             // written when absent
inline constexpr char ControlsTilt[] = "Tilt";
inline constexpr char ControlsButtons[] = "Buttons";
inline constexpr char AutoAccelerate[] = "AutoAccelerate";    // int 1/0, 0: touch play holds the throttle
inline constexpr char KeyBindings[] = "KeyBindings";          // string, "": remapped keys and pad buttons
inline constexpr char Mute[] = "Mute";                        // int, 0 (written when absent)
inline constexpr char Vol[] = "Vol";                          // float, 0.35 (written when absent)
inline constexpr float VolDefault = 0.35f;
inline constexpr char MuteMusic[] = "MuteMusic";              // int, 0 (written when absent)
inline constexpr char FirstMusic[] = "FirstMusic";            // int flag, 1
inline constexpr char ExitAd[] = "ExitAd";                    // string, "Yes" (written when absent) / "No"
inline constexpr char ExitAdDefault[] = "Yes";
inline constexpr char ShowTut[] = "ShowTut";                  // string flag, "Done": drag tutorial passed
inline constexpr char DriftTut[] = "DriftTut";                // string flag, "Done"
inline constexpr char CurrentPoints[] = "CurrentPoints";      // int, 0: style points of the last event
inline constexpr char CurrentTime[] = "CurrentTime";          // string, "": time text of the last event
inline constexpr char WinStatus[] = "WinStatus";              // string, "": "Win" or "Failed"
inline constexpr char Welcome[] = "Welcome";                  // string flag, "Done"

// ============================================================================================
// [Career screens] (the open world neither reads nor writes these)
// ============================================================================================

inline constexpr char CurrentMission[] = "CurrentMission";            // int
inline constexpr char CurrentDriftMission[] = "CurrentDriftMission";  // int
inline constexpr char LastShown[] = "LastShown";                      // string, "Done"
inline constexpr char LastDriftShown[] = "LastDriftShown";            // string, "Done"
inline constexpr char CurrentMoney[] = "CurrentMoney";                // int
inline constexpr char CurrentRank[] = "CurrentRank";                  // int
inline constexpr char PointsToNextRank[] = "PointsToNextRank";        // int
inline constexpr char LastPoints[] = "LastPoints";                    // int
inline constexpr char SliderVal[] = "SliderVal";                      // float
inline constexpr char MultiplayerRaces[] = "MultiplayerRaces";        // int
inline constexpr char ShowWelcome[] = "ShowWelcome";                  // string, "Done"
inline constexpr char PlayerEdit[] = "PlayerEdit";                    // string, "Shown"
inline constexpr char CopIndex[] = "CopIndex";                        // int
inline constexpr char StartCopTime[] = "StartCopTime";                // string
inline constexpr char Busted[] = "Busted";
inline constexpr char MissionTime[] = "MissionTime";
inline constexpr char TotalPoints[] = "TotalPoints";                  // int: style points
inline constexpr char ChainRewardIndex[] = "ChainRewardIndex";        // int
inline constexpr char FPoints[] = "FPoints";
inline constexpr char PauseAdCount[] = "PauseAdCount";
inline constexpr char FirstReward[] = "FirstReward";
inline constexpr char SecondReward[] = "2ndReward";  // a name cannot start with a digit
inline constexpr char ThirdReward[] = "3rdReward";
inline constexpr char ShowCheetah[] = "ShowCheetah";
inline constexpr char Maxed[] = "Maxed";
// Each career event also stores "Win" under its own mission name.

// ============================================================================================
// [Per-car keys]: the car's key name followed directly by a suffix
// ============================================================================================

namespace car {
// The 38 keys of a car record, in the order the record stores them.
inline constexpr char CarDsiplayName[] = "_CarDsiplayName";  // string; its presence marks the record stored
inline constexpr char CarIndex[] = "_CarIndex";              // int
inline constexpr char CarPrice[] = "_CarPrice";              // int
inline constexpr char Locked[] = "_Locked";                  // int 1/0
inline constexpr char isPro[] = "_isPro";                    // int 1/0
inline constexpr char isSignature[] = "_isSignature";        // int 1/0
inline constexpr char isWeekly[] = "_isWeekly";              // int 1/0
inline constexpr char isTimerCar[] = "_isTimerCar";          // int 1/0
inline constexpr char TimerCardsClaimed[] = "_TimerCardsClaimed";  // int
inline constexpr char SignatureIndex[] = "_SignatureIndex";  // int
inline constexpr char StockColor_R[] = "_StockColor_R";      // float
inline constexpr char StockColor_G[] = "_StockColor_G";      // float
inline constexpr char StockColor_B[] = "_StockColor_B";      // float
inline constexpr char StockColor_A[] = "_StockColor_A";      // float
inline constexpr char ColorIndex[] = "_ColorIndex";          // int
inline constexpr char VinylIndex[] = "_VinylIndex";          // int
inline constexpr char RimIndex[] = "_RimIndex";              // int
inline constexpr char SmokeIndex[] = "_SmokeIndex";          // int
inline constexpr char NeonIndex[] = "_NeonIndex";            // int
inline constexpr char EngineLvl[] = "_EngineLvl";            // int
inline constexpr char TurboLvl[] = "_TurboLvl";              // int
inline constexpr char NitroLvl[] = "_NitroLvl";              // int
inline constexpr char ECULvl[] = "_ECULvl";                  // int
inline constexpr char SuspensionLvl[] = "_SuspensionLvl";    // int
inline constexpr char EngineV[] = "_EngineV";                // int
inline constexpr char TurboV[] = "_TurboV";                  // int
inline constexpr char NitroV[] = "_NitroV";                  // int
inline constexpr char ECUV[] = "_ECUV";                      // int
inline constexpr char SuspensionV[] = "_SuspensionV";        // int
inline constexpr char SpeedValue[] = "_SpeedValue";          // float
inline constexpr char TurboValue[] = "_TurboValue";          // float
inline constexpr char SuspensionValue[] = "_SuspensionValue";  // float
inline constexpr char CarClass[] = "_CarClass";              // string
inline constexpr char MaxEngineTorque[] = "_MaxEngineTorque";  // int
inline constexpr char MaxSpeed[] = "_MaxSpeed";              // int
inline constexpr char NosUpgradeTime[] = "_NosUpgradeTime";  // float
inline constexpr char NosSpeed[] = "_NosSpeed";              // float
inline constexpr char TractionValue[] = "_TractionValue";    // float

// Career-event upgrade shop keys of the same car (no underscore before the first six).
inline constexpr char Accel[] = "Accel";                        // float
inline constexpr char Speed[] = "Speed";                        // float
inline constexpr char DefaultAccel[] = "DefaultAccel";          // float
inline constexpr char DefaultSpeed[] = "DefaultSpeed";          // float
inline constexpr char SpeedUpdatePrice[] = "SpeedUpdatePrice";  // int
inline constexpr char AccelUpdatePrice[] = "AccelUpdatePrice";  // int
inline constexpr char CareerColor[] = "_Color";                 // int: the selected swatch
}  // namespace car

// "X_CarPrice" for car X and suffix "_CarPrice".
inline std::string CarKey(std::string_view carName, std::string_view suffix) {
    std::string k;
    k.reserve(carName.size() + suffix.size());
    k.append(carName).append(suffix);
    return k;
}

// ============================================================================================
// [Cosmetic ownership marks]: car name, kind, item index ("X_Rim3"); the value is the index
// ============================================================================================

// Same order as the garage cards' ButtonType.
enum class Cosmetic : int { Color = 0, Vinyl = 1, Rim = 2, Neon = 3, Smoke = 4 };

inline std::string_view CosmeticSuffix(Cosmetic kind) {
    switch (kind) {
        case Cosmetic::Color: return "_Color";
        case Cosmetic::Vinyl: return "_Vinyl";
        case Cosmetic::Rim: return "_Rim";
        case Cosmetic::Neon: return "_Neon";
        case Cosmetic::Smoke: return "_Smoke";
    }
    return "_Color";
}

inline std::string OwnershipMarkKey(std::string_view carName, Cosmetic kind, int index) {
    return CarKey(carName, CosmeticSuffix(kind)) + std::to_string(index);
}

// ============================================================================================
// [Control layout]: "NewElement_{i}_" followed by a field
// ============================================================================================

namespace layout {
inline constexpr char PosX[] = "PosX";                // float, saved anchored position
inline constexpr char PosY[] = "PosY";
inline constexpr char Width[] = "Width";              // float, saved size
inline constexpr char Height[] = "Height";
inline constexpr char SliderValue[] = "SliderValue";  // float, scale slider, default 1
inline constexpr char DefaultPosX[] = "DefaultPosX";  // float, shipped values, captured once
inline constexpr char DefaultPosY[] = "DefaultPosY";
inline constexpr char DefaultWidth[] = "DefaultWidth";
inline constexpr char DefaultHeight[] = "DefaultHeight";
}  // namespace layout

inline std::string ControlLayoutKey(int element, std::string_view field) {
    return "NewElement_" + std::to_string(element) + "_" + std::string(field);
}

// ============================================================================================
// Where a stored value that could not be read is kept instead of being lost ("TotalMoney" ->
// "TotalMoney_Unreadable").
// ============================================================================================

inline std::string UnreadableKey(std::string_view key) { return std::string(key) + "_Unreadable"; }

}  // namespace sl::keys
