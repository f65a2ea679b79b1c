// The table of mission kinds and what every kind shares.

#include <string>

#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/OWMissionManager.h"
#include "platform/World.h"

namespace sl {

// Each kind's file makes its rows.
std::shared_ptr<const MissionKind> MakeRaceMission(bool side);
std::shared_ptr<const MissionKind> MakeDeliveryMission(bool side);
std::shared_ptr<const MissionKind> MakeCopSmashMission(bool side);
std::shared_ptr<const MissionKind> MakeGarageStep();
std::shared_ptr<const MissionKind> MakeMessageStep();
std::shared_ptr<const MissionKind> MakeUndercoverMission();

// The table is filled through the same Register that later callers use. Race, delivery and cop
// smash kinds get two rows each from one maker, whose flag is true for the side row, so a campaign
// kind and its side twin are separate objects under separate numbers.
MissionKinds::MissionKinds() {
    Register(MissionType::Race, MakeRaceMission(false));
    Register(MissionType::Delivery, MakeDeliveryMission(false));
    Register(MissionType::CopSmash, MakeCopSmashMission(false));
    Register(MissionType::Garage, MakeGarageStep());
    Register(MissionType::Message, MakeMessageStep());
    Register(MissionType::SideRace, MakeRaceMission(true));
    Register(MissionType::SideDelivery, MakeDeliveryMission(true));
    Register(MissionType::SideCopSmash, MakeCopSmashMission(true));
    Register(MissionType::Undercover, MakeUndercoverMission());
}

// Built at the first call and shared by every caller. It is const, so kinds registered on a
// world's table do not show up here.
const MissionKinds& MissionKinds::Builtin() {
    static const MissionKinds table;
    return table;
}

// Looks up without inserting, so asking for an unknown number leaves the table as it was. The
// table keeps ownership: a returned pointer may dangle once Register replaces or removes that row.
const MissionKind* MissionKinds::Find(MissionType type) const {
    auto it = rows_.find(static_cast<int32_t>(type));
    return it == rows_.end() ? nullptr : it->second.get();
}

// The last registration of an id wins. A null kind removes the row, after which Find returns null
// for that id.
void MissionKinds::Register(MissionType id, std::shared_ptr<const MissionKind> kind) {
    if (kind)
        rows_[static_cast<int32_t>(id)] = std::move(kind);
    else
        rows_.erase(static_cast<int32_t>(id));
}

MissionKinds& GetMissionKinds(World& world) { return world.Static<MissionKinds>(); }

const MissionKind* FindMissionKind(World& world, MissionType type) { return GetMissionKinds(world).Find(type); }

// With a row, type 5 gives that kind's own Name(). Without one it gives "SideRace", and an
// unregistered 42 gives "kind 42".
std::string MissionKindText(World& world, MissionType type) {
    if (const MissionKind* kind = FindMissionKind(world, type)) return std::string(kind->Name());
    const std::string_view name = MissionTypeName(type);
    return name.empty() ? "kind " + std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

// ============================================================================================
// What kinds share unless they say otherwise
// ============================================================================================

void MissionKind::Accepted(OWMissionManager& calls, MissionHost* host) const {
    // AcceptMission calls this after MissionRace and passes a null host when the calls have no
    // hub. In that case only the calls' current race point is hidden and no side flag is set.
    if (host) host->HideRacePoints();
    calls.ShowRacePoint(false);
    if (host && IsSide()) host->Mission().SideMissionActive = true;
}

std::string MissionKind::BannerBottomLine(const MissionHost& host) const {
    // GetMissionData fills MissionCallName from the campaign card, so during a side mission it
    // could still name a campaign mission.
    return IsSide() ? std::string("Side Mission") : host.Mission().MissionCallName;
}

VehicleController* MissionKind::MissionCar(MissionHost& host) const { return host.PlayerCar(); }

}  // namespace sl
