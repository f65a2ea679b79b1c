#pragma once
// The mission state and scene fields that the world hub holds for every mission kind: the
// course and the AI racer of a street race, the delivery, cop-smash and undercover set-ups, the
// banner, the countdown, the objective, the finish screen and the running mission. The hub
// inherits them, so they read as its own fields (GameplayManager.CurrentCheckpoint); the mission
// kinds reach them through MissionHost::Mission() without knowing the hub.
//
// Scene fields are set by the scene builder; "state" fields belong to the running mission.

#include <cstdint>
#include <string>
#include <vector>

#include "missions/MissionType.h"
#include "missions/RaceData.h"
#include "platform/Handle.h"
#include "platform/World.h"

namespace sl {

class Button;
class Image;
class Text;
class VehicleController;

struct MissionFields {
    // ---- Street race ------------------------------------------------------------------------
    std::vector<RaceData> raceData;
    std::vector<Template> AICars;  // AI racers; a race builds a copy of one
    Ref<VehicleController> AICar;  // state: the live AI copy during a race
    int32_t CurrentScenario = 0;
    int32_t CurrentCheckpoint = 0;
    ObjectRef PlayerSpawn;
    ObjectRef AISpawn;
    int32_t ExtraMissionReward = 0;
    int32_t ExtraReward = 0;
    bool isWin = false;

    // ---- Banner, countdown and objective ----------------------------------------------------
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
    ObjectRef ObjectivesTag;

    // ---- Finish screen ----------------------------------------------------------------------
    ObjectRef FinishScreen;
    Ref<Text> FinishMainText;
    Ref<Text> FinishScribbleText;
    Ref<Button> RetryButton;
    int32_t CurrentReward = 0;  // state: the last pay, which the double reward doubles
    bool busted = false;        // state

    // ---- Delivery ---------------------------------------------------------------------------
    std::vector<ObjectRef> DeliveryPickups;     // per delivery point index
    std::vector<ObjectRef> DeliveryDropOff;
    std::vector<ObjectRef> DeliveryCopTrigger;  // the pick-up zone that releases the police
    int32_t DeliveryIndex = 0;                  // state: point index of the running delivery
    int32_t DeliveryCarIndex = 0;               // state: PlayerCars index of the delivery car
    ObjectRef DeliveryStausBase;                // the delivery status panel
    ObjectRef DeliveryTutorial;
    Ref<Text> DeliveryHealthLabel;
    Ref<Image> DeliveryHealthbar;
    int32_t Damage = 100;                       // state, delivery car health in percent
    float percent = 1.0f;                       // state: Damage / 100, the health bar fill
    float percentDeliveryReward = 100.0f;       // state
    // state: the car was handed over at the drop-off; a second contact in the same delivery
    // (another collider, the same step) finds it done
    bool CarWasDelivered = false;
    std::vector<ObjectRef> DeliveryCopsPoints;  // per delivery point index: where the first cop enters
    // state: where the autopilot drives to shake off a chase (a city start point away from the cop)
    ObjectRef DeliveryGetaway;

    // ---- Cop smash --------------------------------------------------------------------------
    std::vector<Ref<VehicleController>> CopCars;
    std::vector<ObjectRef> CopSmashSpawnPoints;  // the last one is never drawn
    ObjectRef CopSmashStausBase;
    ObjectRef CopSmashTutorial;
    ObjectRef EMPButton;
    bool EnableEMP = false;

    // ---- Police ------------------------------------------------------------------------------
    bool CopChaseStarted = false;         // state: a chase is on
    std::vector<bool> CopChaseEndStatus;  // state, per cop car: true while it is not chasing
    int32_t chaseCount = 0;               // state: chase ends in the running cop smash
    ObjectRef InPursuitTag;
    ObjectRef HeliStatus;                 // the police helicopter's HUD status, optional
    ObjectRef HeliCop;                    // the police helicopter, optional
    float HeliCopEntryDistance = 60.0f;   // m behind the car where the helicopter comes in
    float HeliCopEntryHeight = 30.0f;     // m above the car there

    // ---- Undercover -------------------------------------------------------------------------
    std::vector<Ref<VehicleController>> PlayerCopCars;
    int32_t PlayerCopCarIndex = 0;  // state

    // ---- The running mission (state) --------------------------------------------------------
    bool MissionActivated = false;
    bool MissionObjectiveShown = false;
    bool SideMissionActive = false;
    // What MissionRace was given: the mission calls hold the same while the mission runs, and a
    // scene without them reads it here (CurrentMissionType, the retry).
    MissionType RunningMissionType = MissionType::Race;
    int32_t RunningAIIndex = 0;
    int32_t RunningScenarioIndex = 0;
    // The name on the mission's call card: the banner's bottom line of a campaign mission. The
    // mission calls write it when they load the mission.
    std::string MissionCallName;
    // A street race is between its set-up and its finish. Finishing clears it, so every later
    // contact of the same race (the AI and the player in one step, the AI finish and the chain
    // both) finds the race already decided.
    bool RaceRunning = false;
    // The race clock in game time: the start signal and the finish, negative until they come.
    // A pause stops it with the game.
    double RaceStartTime = -1.0;
    double RaceEndTime = -1.0;
    // The autopilot's objective provider for the running mission is registered.
    bool RaceObjectiveRegistered = false;

    // The course of that scenario; null outside raceData.
    const RaceData* Course(int32_t scenario) const {
        return scenario >= 0 && scenario < static_cast<int32_t>(raceData.size())
                   ? &raceData[static_cast<size_t>(scenario)]
                   : nullptr;
    }
    // Seconds on the race clock at game time `now`: 0 before the start signal, held at the finish.
    double RaceElapsed(double now) const {
        if (RaceStartTime < 0) return 0.0;
        const double end = RaceEndTime >= RaceStartTime ? RaceEndTime : now;
        return end > RaceStartTime ? end - RaceStartTime : 0.0;
    }
    // The running race's checkpoints still to pass, the next first (none outside a race).
    std::vector<ObjectRef> RemainingCheckpoints() const {
        std::vector<ObjectRef> out;
        const RaceData* race = Course(CurrentScenario);
        if (!RaceRunning || !race || CurrentCheckpoint < 0) return out;
        for (size_t i = static_cast<size_t>(CurrentCheckpoint); i < race->CheckpointTriggers.size(); ++i)
            out.push_back(race->CheckpointTriggers[i]);
        return out;
    }
};

}  // namespace sl
