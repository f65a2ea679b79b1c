#pragma once
// The hub's fields for starting missions that the race flow needs beyond its own (those sit
// with the hub's other fields in GameplayManager.h): the delivery, cop-smash and undercover
// set-ups it places and shows, and the running mission as MissionRace was given it. The hub
// inherits them, so they read as its own fields.

#include <cstdint>
#include <string>
#include <vector>

#include "missions/MissionType.h"
#include "platform/Handle.h"

namespace sl {

class VehicleController;

struct GameplayRaceFields {
    // ---- Delivery set-up --------------------------------------------------------------------
    std::vector<ObjectRef> DeliveryPickups;     // per delivery point index
    std::vector<ObjectRef> DeliveryDropOff;
    std::vector<ObjectRef> DeliveryCopTrigger;  // the pick-up zone that releases the police
    int32_t DeliveryIndex = 0;                  // state: point index of the running delivery
    int32_t DeliveryCarIndex = 0;               // state: PlayerCars index of the delivery car
    ObjectRef DeliveryStausBase;                // the delivery status panel
    float percent = 1.0f;                       // state: Damage / 100, the health bar fill

    // ---- Cop smash set-up -------------------------------------------------------------------
    std::vector<Ref<VehicleController>> CopCars;
    std::vector<ObjectRef> CopSmashSpawnPoints;  // the last one is never drawn
    ObjectRef CopSmashStausBase;
    ObjectRef EMPButton;

    // ---- Undercover set-up ------------------------------------------------------------------
    std::vector<Ref<VehicleController>> PlayerCopCars;
    int32_t PlayerCopCarIndex = 0;  // state

    // ---- The running mission (state) --------------------------------------------------------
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
    // The autopilot's objective provider for races and deliveries is registered.
    bool RaceObjectiveRegistered = false;
};

}  // namespace sl
