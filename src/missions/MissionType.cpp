/*
 * Turns the three mission enumerations into names and back through one shared array, where an
 * entry's position is its value. Each lookup takes a count that limits how much of the array it
 * may see. ConvertMissionType chains both directions, so a damaged number becomes an empty name,
 * matches no entry and yields no kind.
 */
#include "missions/MissionType.h"

#include <array>

namespace sl {

namespace {

// Index = value.
constexpr std::array<std::string_view, 9> kNames{
    "Race", "Delivery", "CopSmash", "Garage", "Message", "SideRace", "SideDelivery", "SideCopSmash", "Undercover",
};
// Hides the last name from assets and the map, so Undercover must stay at the end of kNames.
constexpr int32_t kAssetKinds = 8;  // Undercover exists only for the controller

// The range test comes before the cast to size_t, which would turn a negative value into a huge
// index.
std::string_view NameOf(int32_t value, int32_t count) {
    return value >= 0 && value < count ? kNames[static_cast<size_t>(value)] : std::string_view{};
}

// The match is exact, so "race" finds nothing. "SideCopSmash" gives 7 under either count, while
// "Undercover" gives 8 only when all nine names are searched.
std::optional<int32_t> ValueOf(std::string_view name, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return i;
    return std::nullopt;
}

template <class Kind>
std::optional<Kind> FromName(std::string_view name, int32_t count) {
    if (auto v = ValueOf(name, count)) return static_cast<Kind>(*v);
    return std::nullopt;
}

}  // namespace

std::string_view MissionTypeName(MissionType t) {
    return NameOf(static_cast<int32_t>(t), static_cast<int32_t>(kNames.size()));
}
std::string_view MissionTypeName(OWMissionType t) { return NameOf(static_cast<int32_t>(t), kAssetKinds); }
std::string_view MissionTypeName(MissionMapType t) { return NameOf(static_cast<int32_t>(t), kAssetKinds); }

template <>
std::optional<MissionType> MissionTypeFromName<MissionType>(std::string_view name) {
    return FromName<MissionType>(name, static_cast<int32_t>(kNames.size()));
}
template <>
std::optional<OWMissionType> MissionTypeFromName<OWMissionType>(std::string_view name) {
    return FromName<OWMissionType>(name, kAssetKinds);
}
template <>
std::optional<MissionMapType> MissionTypeFromName<MissionMapType>(std::string_view name) {
    return FromName<MissionMapType>(name, kAssetKinds);
}

bool IsRace(MissionType t) { return t == MissionType::Race || t == MissionType::SideRace; }
bool IsDelivery(MissionType t) { return t == MissionType::Delivery || t == MissionType::SideDelivery; }
bool IsCopSmash(MissionType t) { return t == MissionType::CopSmash || t == MissionType::SideCopSmash; }
// Undercover is not counted here, nor is a kind registered under an id of its own, whatever its
// IsSide returns.
bool IsSideMission(MissionType t) {
    return t == MissionType::SideRace || t == MissionType::SideDelivery || t == MissionType::SideCopSmash;
}

}  // namespace sl
