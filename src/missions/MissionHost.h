#pragma once
// What the missions ask of the world they run in: the one door from src/missions to the world
// hub, which implements it. The mission kinds, the mission calls and the checkpoints report
// here and never name the hub, so a new subsystem's missions plug in without including it.
//
// The state every kind works on is MissionFields (Mission()); the rest are the hub's shared
// steps, each one operation of the hub's own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "missions/MissionFields.h"
#include "missions/MissionType.h"
#include "platform/Handle.h"

namespace sl {

class GameObject;
class MusicPlayer;
class OWMissionManager;
class VehicleController;
class World;
enum class CarCameraMode : int;

class MissionHost {
public:
    virtual ~MissionHost() = default;

    // ---- State and world --------------------------------------------------------------------
    virtual MissionFields& Mission() = 0;
    virtual const MissionFields& Mission() const = 0;
    virtual World& HostWorld() const = 0;
    // The mission calls of the scene; null in a scene without them.
    virtual OWMissionManager* Calls() const = 0;
    // The kind of the running or chosen mission: the calls' own, else what MissionRace was
    // last given.
    virtual MissionType CurrentMissionType() const = 0;

    // ---- Cars -------------------------------------------------------------------------------
    // The car the player drives now: the registered one, else the selected roster car.
    virtual VehicleController* PlayerCar() = 0;
    // The player's own car (the roster's selected one); null when the roster has none there.
    virtual VehicleController* SelectedCar() = 0;
    // The roster car at that index (the delivery cars are roster cars); null outside it.
    virtual VehicleController* RosterCar(int32_t index) = 0;
    virtual size_t RosterSize() const = 0;
    // The city's start points (the undercover run starts on one).
    virtual const std::vector<ObjectRef>& StartPoints() const = 0;

    // ---- Views and notices ------------------------------------------------------------------
    virtual void SetCameraMode(CarCameraMode mode) = 0;
    // The transition overlay over a change of view.
    virtual void CoverWithOverlay() = 0;
    virtual void GoToGarage() = 0;
    virtual void ShowCornerMap() = 0;
    virtual void ShowRacePoints() = 0;
    virtual void HideRacePoints() = 0;
    // The map closed: the HUD markers and mission points back, and the next call when the
    // calls come by themselves and the player is free.
    virtual void CloseMap() = 0;
    // The automatic calls switched on or off (the profile's flag is the caller's to write).
    virtual void SetAutomaticMissions(bool on) = 0;
    virtual void ShowMissionObjectives(const std::string& text) = 0;
    // The generic notice's text, and the notice shown after a delay.
    virtual void SetNoticeText(const std::string& text) = 0;
    virtual void ShowNoticeAfter(float delay) = 0;
    // Mission points added after a delay: rank points for races, else heat points.
    virtual void AddPointsAfter(float delay, bool isRank) = 0;
    virtual void HideRepairNotice() = 0;
    virtual MusicPlayer* Music() const = 0;

    // ---- The race flow ----------------------------------------------------------------------
    // Starts a mission of that kind behind the transition: the kind's set-up, the banner, the
    // countdown.
    virtual void MissionRace(int AIIndex, MissionType missionType, int ScenarioIndex) = 0;
    virtual void CheckpointTriggererd(bool isLast) = 0;
    virtual void FinishRace(bool iswin) = 0;

    // ---- Deliveries -------------------------------------------------------------------------
    // A hit on the delivery car; only while a delivery runs.
    virtual void GetDamage(float damage) = 0;
    // The drop-off reached with no chase on; once per delivery.
    virtual void CarDelivered() = 0;
    // The police brought into the running mission (the pick-up zone was left).
    virtual void EnableCops() = 0;
    virtual void ShowMiniNotice(const std::string& text) = 0;

    // ---- Cop smash --------------------------------------------------------------------------
    // A police car taken down: that cop no longer chases; the chase ends once none does.
    virtual void CopTakedown(int copIndex) = 0;
    // The last police car down: the finish screen, with TakedownReward as the mission's bonus.
    virtual void TakedownFinished(int TakedownReward) = 0;

    // ---- Settlement steps -------------------------------------------------------------------
    // Back into the city behind the overlay; isDouble ends the spawn on the double offer.
    virtual void Respawn(bool isDouble) = 0;
    // The mission's car left behind and the player's own registered again.
    virtual void OwnCarBack() = 0;
    virtual void PoliceReset(bool isDouble) = 0;
    virtual void BailNotice() = 0;
    // The garage point when visited; the mission points when calls are off.
    virtual void PointsAndGarage() = 0;
    // The garage point when visited.
    virtual void ShowGaragePointIfVisited() = 0;
    virtual void FailedCall() = 0;
    virtual void DeliveryHealthReset() = 0;
    virtual void Pay(int32_t amount) = 0;
    virtual void UpdateCredits() = 0;
    virtual void AdvanceCampaign() = 0;
    virtual void RetryMission() = 0;
    // The mission the calls offer now, started again (the first race is never failed for
    // good); without calls, what ran.
    virtual void RestartCalledMission() = 0;

    // ---- Police helicopter ------------------------------------------------------------------
    // The police helicopter brought in over the player (a delivery's pursuit, a cop smash above
    // heat level 1); nothing when the scene has none.
    virtual void ShowHeliCop() = 0;
};

}  // namespace sl
