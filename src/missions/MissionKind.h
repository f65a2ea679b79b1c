#pragma once
// A kind of open-world mission as one unit: how its call ends, how it is set up, started and
// settled, what the autopilot drives to, and what its campaign record must hold. The hub, the
// mission calls and the campaign check ask the kind of the running mission through one table
// (MissionKinds) instead of switching on MissionType.
//
// Adding a kind: one file that defines the kind (missions/<Kind>Mission.cpp or the folder of
// its subsystem) and one row in the built-in table (MissionKinds.cpp), or, for a kind of a
// test or a mod, MissionKinds::Register on the world's table with an id of its own.
//
// Kinds hold no state: the running mission's state is MissionFields, which the hub holds and
// reaches them through MissionHost. Every operation runs in the hub's frame, inside its
// sequences, so a kind may start sequences on the hub through the host's steps only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "missions/MissionType.h"

namespace sl {

class MissionHost;
class OWMissionManager;
class VehicleController;
class World;
struct AutopilotObjective;
struct CampaignCheck;
struct OWMission;

// How a kind's call ends when the voice is over.
enum class CallEnding {
    None,                   // nothing to offer: the call just ends
    RacePoint,              // the race point and the objective banner at once
    RacePointLateObjective, // the race point; the objective once the notice is gone
    Message,                // the objective and what the message reveals; nothing to accept
};

// What the autopilot's mission verb does at a moment of the running mission: drive its
// objective (the race's checkpoints, the kind's Objective) on to the finish screen, or stop at a
// dead end with its reason in the verb's log line.
struct AutopilotTurn {
    bool drives = false;
    std::string deadEnd;  // why the autopilot cannot play this step, when it does not drive
};

// What MissionRace was given.
struct MissionStart {
    int32_t AIIndex = 0;
    int32_t ScenarioIndex = 0;
};

class MissionKind {
public:
    virtual ~MissionKind() = default;

    // The kind's name as logs and scripts show it ("Race").
    virtual std::string_view Name() const = 0;

    // ---- The calls --------------------------------------------------------------------------
    // A campaign call may offer it (campaign records of other kinds are refused).
    virtual bool IsCampaignKind() const { return false; }
    virtual CallEnding OnCallEnd() const { return CallEnding::None; }
    // Offered at a race point in the city, where the player accepts it.
    bool HasRacePoint() const {
        return OnCallEnd() == CallEnding::RacePoint || OnCallEnd() == CallEnding::RacePointLateObjective;
    }
    // Counts as a side mission while it runs (the menu refuses other missions, the failure
    // notice reloads the campaign's mission).
    virtual bool IsSide() const { return false; }
    // Starts through the hub's race flow (MissionRace); false for steps that only show.
    virtual bool StartsThroughRaceFlow() const { return true; }
    // Before the start: the set-up that the kind reads from the profile's cycles instead of the
    // call (side missions, undercover runs), written into the calls' fields.
    virtual void ReadStoredSetUp(OWMissionManager& /*calls*/, MissionHost* /*host*/) const {}
    // After the start: what the city's mission points do now the mission runs.
    virtual void Accepted(OWMissionManager& calls, MissionHost* host) const;

    // ---- The race flow ----------------------------------------------------------------------
    // Whether the mission can start at all (a race needs its course); logs why not.
    virtual bool CanStart(MissionHost& /*host*/, const MissionStart& /*start*/) const { return true; }
    // After the transition: places the cars and sets the banner. True when the banner and the
    // countdown follow.
    virtual bool SetUp(MissionHost& host, const MissionStart& start) const = 0;
    // The banner's bottom line: the call card's name, or "Side Mission".
    virtual std::string BannerBottomLine(const MissionHost& host) const;
    // The car the player drives in this mission.
    virtual VehicleController* MissionCar(MissionHost& host) const;
    // At the start signal.
    virtual void Start(MissionHost& /*host*/) const {}
    // The kind's tutorial popup was closed.
    virtual void TutorialDismissed(MissionHost& /*host*/) const {}
    // A lost mission offers the retry on the finish screen.
    virtual bool RetryWhenLost() const { return false; }
    // Where the autopilot drives while the mission runs.
    virtual void Objective(const MissionHost& /*host*/, AutopilotObjective& /*out*/) const {}
    // The autopilot playing the mission (`autopilot mission`), asked every frame from the offer
    // until the finish screen; a kind may do a player's step here (close its tutorial). A kind
    // without a part of its own is a dead end.
    virtual AutopilotTurn AutopilotPlay(MissionHost& /*host*/) const {
        return {false, "the autopilot has no part for " + std::string(Name()) + " missions yet"};
    }

    // ---- Settlement -------------------------------------------------------------------------
    // The finish screen's continue: pays, moves the campaign or the side cycles on and brings
    // the player back into the city, by the outcome in MissionFields (isWin, busted). False
    // when the kind has no finish screen to settle.
    virtual bool Settle(MissionHost& /*host*/) const { return false; }

    // ---- Data -------------------------------------------------------------------------------
    // What a campaign record of this kind must hold ("mission 3: ScenarioIndex 7 is outside").
    virtual void CheckRecord(const OWMission& /*m*/, const std::string& /*where*/, CampaignCheck& /*check*/) const {}
};

// The kinds by MissionType: the built-in rows, and kinds registered by id.
class MissionKinds {
public:
    MissionKinds();  // the built-in rows

    // The built-in table, for readers without a world (the campaign check).
    static const MissionKinds& Builtin();

    // The kind of that type; null for a type without a row.
    const MissionKind* Find(MissionType type) const;
    // Adds a kind under an id of its own, or replaces a row.
    void Register(MissionType id, std::shared_ptr<const MissionKind> kind);

private:
    std::map<int32_t, std::shared_ptr<const MissionKind>> rows_;
};

// The world's table: the built-in rows, plus whatever was registered on this world. It
// survives scene loads.
MissionKinds& GetMissionKinds(World& world);
const MissionKind* FindMissionKind(World& world, MissionType type);

// A kind's name for a log line: its own, else the enumeration's, else its number.
std::string MissionKindText(World& world, MissionType type);

}  // namespace sl
