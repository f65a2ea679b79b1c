// The three enumerations of mission kinds: stored numbers, names, and conversion by name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "missions/MissionType.h"

namespace sl::testing {
namespace {

// Checks three enumerations of mission kinds against one another through the names they share. The
// first test pins the number and name of each kind, the second carries values from one enumeration
// to another, and the third sorts the MissionType values into families. MissionType is checked on
// 0 to 8, the other two on 0 to 7, which leaves Undercover without a counterpart. The tests share
// no state, so their order does not matter.
TEST(MissionType, ValuesAndNamesAreTheStoredOnes) {
    const struct {
        int value;
        const char* name;
    } kinds[] = {
        {0, "Race"},     {1, "Delivery"}, {2, "CopSmash"},     {3, "Garage"},       {4, "Message"},
        {5, "SideRace"}, {6, "SideDelivery"}, {7, "SideCopSmash"}, {8, "Undercover"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(MissionTypeName(static_cast<MissionType>(k.value)), k.name);
        EXPECT_EQ(MissionTypeFromName<MissionType>(k.name), static_cast<MissionType>(k.value));
        if (k.value < 8) {
            EXPECT_EQ(MissionTypeName(static_cast<OWMissionType>(k.value)), k.name);
            EXPECT_EQ(MissionTypeName(static_cast<MissionMapType>(k.value)), k.name);
        }
    }
    // A damaged number has no name; an unknown name no kind.
    EXPECT_EQ(MissionTypeName(static_cast<MissionType>(9)), "");
    // 8 is Undercover in MissionType but one past the end here, so the same number has a name in
    // one enumeration and an empty name in the other.
    EXPECT_EQ(MissionTypeName(static_cast<OWMissionType>(8)), "");
    EXPECT_EQ(MissionTypeName(static_cast<MissionMapType>(-1)), "");
    // The lookup is case-sensitive: "Race" gives a kind, "race" gives none.
    EXPECT_EQ(MissionTypeFromName<MissionType>("race"), std::nullopt);
}

TEST(MissionType, ConversionsGoByName) {
    EXPECT_EQ((ConvertMissionType<MissionType>(OWMissionType::SideDelivery)), MissionType::SideDelivery);
    EXPECT_EQ((ConvertMissionType<MissionMapType>(MissionType::CopSmash)), MissionMapType::CopSmash);
    EXPECT_EQ((ConvertMissionType<OWMissionType>(MissionMapType::Garage)), OWMissionType::Garage);
    // Undercover is the controller's alone.
    EXPECT_EQ((ConvertMissionType<OWMissionType>(MissionType::Undercover)), std::nullopt);
    EXPECT_EQ((ConvertMissionType<MissionMapType>(MissionType::Undercover)), std::nullopt);
    // 12 has no name to look up, so the result is empty rather than a MissionType holding 12.
    EXPECT_EQ((ConvertMissionType<MissionType>(static_cast<OWMissionType>(12))), std::nullopt);
}

TEST(MissionType, FamiliesOfKinds) {
    struct Case {
        MissionType t;
        // The first three flags exclude one another, while side combines with them: SideRace is
        // both a race and a side mission.
        bool race, delivery, copSmash, side;
    };
    const Case cases[] = {
        {MissionType::Race, true, false, false, false},
        {MissionType::SideRace, true, false, false, true},
        {MissionType::Delivery, false, true, false, false},
        {MissionType::SideDelivery, false, true, false, true},
        {MissionType::CopSmash, false, false, true, false},
        {MissionType::SideCopSmash, false, false, true, true},
        {MissionType::Garage, false, false, false, false},
        {MissionType::Message, false, false, false, false},
        {MissionType::Undercover, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MissionTypeName(c.t)));
        EXPECT_EQ(IsRace(c.t), c.race);
        EXPECT_EQ(IsDelivery(c.t), c.delivery);
        EXPECT_EQ(IsCopSmash(c.t), c.copSmash);
        EXPECT_EQ(IsSideMission(c.t), c.side);
    }
}

}  // namespace
}  // namespace sl::testing
