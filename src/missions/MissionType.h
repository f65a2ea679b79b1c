#pragma once
// The kinds of open-world mission. Three enumerations share the names and values: the mission
// controller's (with Undercover), the mission asset's and the map's. Stored profiles and
// assets hold the numbers, so the values never change; code converts between the three by
// name, never by number, so a kind that one side lacks (Undercover on an asset) fails loudly
// instead of turning into another kind.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sl {

// The mission controller's kind of the current or chosen mission.
enum class MissionType : int32_t {
    Race = 0,          // campaign street race
    Delivery = 1,      // campaign car delivery
    CopSmash = 2,      // campaign cop smash
    Garage = 3,        // campaign step: visit the garage
    Message = 4,       // campaign step: a message only
    SideRace = 5,
    SideDelivery = 6,
    SideCopSmash = 7,
    Undercover = 8,    // started through the mission path; no asset carries it
};

// A mission asset's kind (OWMission::missionType).
enum class OWMissionType : int32_t {
    Race = 0,
    Delivery = 1,
    CopSmash = 2,
    Garage = 3,
    Message = 4,
    SideRace = 5,
    SideDelivery = 6,
    SideCopSmash = 7,
};

// The map's kind of a mission card.
enum class MissionMapType : int32_t {
    Race = 0,
    Delivery = 1,
    CopSmash = 2,
    Garage = 3,
    Message = 4,
    SideRace = 5,
    SideDelivery = 6,
    SideCopSmash = 7,
};

// Names, letter for letter; "" for a value outside the enumeration (a damaged number).
std::string_view MissionTypeName(MissionType t);
std::string_view MissionTypeName(OWMissionType t);
std::string_view MissionTypeName(MissionMapType t);

// The kind of that name; none for an unknown name.
template <class Kind>
std::optional<Kind> MissionTypeFromName(std::string_view name);
template <>
std::optional<MissionType> MissionTypeFromName<MissionType>(std::string_view name);
template <>
std::optional<OWMissionType> MissionTypeFromName<OWMissionType>(std::string_view name);
template <>
std::optional<MissionMapType> MissionTypeFromName<MissionMapType>(std::string_view name);

// The kind of the same name in another enumeration; none when it has no such name.
template <class To, class From>
std::optional<To> ConvertMissionType(From from) {
    return MissionTypeFromName<To>(MissionTypeName(from));
}

// Street races, deliveries and cop smashes, campaign or side.
bool IsRace(MissionType t);
bool IsDelivery(MissionType t);
bool IsCopSmash(MissionType t);
bool IsSideMission(MissionType t);

}  // namespace sl
