// Reading data/city.json: the shipped file reads clean, and every kind of mistake fails with a
// message that names the field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/city/CityData.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl::test {
namespace {

using content::CityLoad;
using content::ParseCityData;
using nlohmann::json;

// Each error case starts from this text. If the file cannot be opened the result is an empty
// string, and json::parse in NameTheField then throws, so the case fails there and not at a field
// check.
std::string ShippedText() {
    std::ifstream in(DataDirectory() + "/city.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CityData, ShippedFileReadsClean) {
    const CityLoad& load = content::DefaultCityData();
    // An assertion, not an expectation: the checks below read load.data, which means nothing after
    // a failed load.
    ASSERT_TRUE(load.Ok()) << load.error;
    const content::CityData& c = load.data;
    const content::CityGrid grid = c.Grid();
    Vec2 mn, mx;
    grid.RoadBounds(mn, mx);
    EXPECT_GE(mx.x - mn.x, 1500.0f);
    EXPECT_GE(mx.y - mn.y, 1500.0f);
    EXPECT_GE(c.startPoints.size(), 8u);
    // An exact count, unlike the minimums around it, so adding a course to the file means changing
    // this line too.
    EXPECT_EQ(c.courses.size(), 3u);
    for (const auto& course : c.courses) EXPECT_GE(course.checkpoints, 8) << course.name;
    EXPECT_EQ(c.deliveries.size(), 3u);
    EXPECT_GE(c.copSmashSpawns.size(), 3u);
    // A merged park closes the streets inside it.
    const auto& park = c.parks.front();
    // For a park whose first block is (5, 5) this asks about the street from [6, 5] to [6, 6], the
    // one between its first two columns of blocks. The first park in the file must therefore be at
    // least two blocks wide.
    EXPECT_FALSE(grid.SegmentOpen({park.c0 + 1, park.r0}, {park.c0 + 1, park.r0 + 1}));
}

struct BadCase {
    const char* name;
    const char* pointer;  // where the good file is changed
    json value;           // null: the key is removed
    const char* message;  // expected in the error
};

class CityDataErrors : public ::testing::TestWithParam<BadCase> {};

// Makes one change to the good file, turns it back into text and parses that, so the error can
// only come from the changed field or from a rule that ties it to its neighbours.
TEST_P(CityDataErrors, NameTheField) {
    const BadCase& c = GetParam();
    json j = json::parse(ShippedText());
    const json::json_pointer at(c.pointer);
    // Erasing by key works only on an object's member; an array element as the target would throw.
    // Assigning through a pointer creates a member that is not there, so a misspelt path adds a
    // field and leaves the good one alone.
    if (c.value.is_null())
        j[at.parent_pointer()].erase(at.back());
    else
        j[at] = c.value;
    const CityLoad load = ParseCityData(j.dump());
    ASSERT_FALSE(load.Ok());
    EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(load.error.rfind("city.json: ", 0), 0u) << load.error;
}

// Several messages quote shipped values the case does not set: StreetNotStraight changes only
// "to", and the [1, 1] it expects is the file's own "from". Moving such a point in city.json means
// updating the case.
INSTANTIATE_TEST_SUITE_P(
    CityData, CityDataErrors,
    ::testing::Values(
        BadCase{"WrongType", "/grid/columns", "nine", "grid.columns: must be a whole number"},
        BadCase{"OutOfRange", "/grid/roadWidth", 2, "grid.roadWidth: must be between 6 and 60"},
        BadCase{"MissingSection", "/garage", nullptr, "garage: is missing"},
        BadCase{"MissingSideMission", "/sideMissions/delivery", nullptr,
                "sideMissions.delivery: is missing"},
        BadCase{"JunctionOffGrid", "/startPoints/2/from", json::array({12, 3}),
                "startPoints[2].from: [12, 3] is outside the grid"},
        BadCase{"StreetNotStraight", "/startPoints/0/to", json::array({2, 2}),
                "startPoints[0].to: [2, 2] is not on the same road as [1, 1]"},
        // Block (5, 5) to (6, 6) is one park: the street between columns 5 and 6 is gone.
        BadCase{"StreetInsidePark", "/repairPoint", json{{"from", {6, 5}}, {"to", {6, 6}}},
                "repairPoint.to: the street from [6, 5] to [6, 6] is closed"},
        BadCase{"CourseLegDiagonal", "/courses/1/nodes/3", json::array({4, 5}),
                "courses[1].nodes[3]: [4, 5] is not on the same road as [3, 3]"},
        BadCase{"CourseFirstLegTooShort", "/courseStyle/startOffset", 700,
                "courses[0].nodes[1]: the first leg is not longer than courseStyle.startOffset"},
        BadCase{"TooFewCopSmashPoints", "/copSmashSpawns",
                json::array({json{{"from", {6, 1}}, {"to", {6, 2}}}}),
                "copSmashSpawns: needs at least 3 entries, has 1"},
        BadCase{"BadColour", "/buildings/palette/3", "#12345",
                "buildings.palette[3]: must be a colour"},
        BadCase{"BadLane", "/garagePoint/lane", "middle", "garagePoint.lane: must be"},
        BadCase{"ParkOffGrid", "/parks/1/from", json::array({9, 2}),
                "parks[1].from: [9, 2] is outside the grid"},
        BadCase{"ShareOutOfRange", "/racePoints/1/at", 1.5,
                "racePoints[1].at: must be between 0 and 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The JSON library reports the two texts differently: the first is a syntax error, the second a
// range error, as 1e400 is past a double's limit of about 1.8e308. Both must end in the same
// message.
TEST(CityData, BrokenTextSaysSo) {
    // Cut short, and a number no double holds: both are the text's fault, not a field's.
    for (const char* text : {"{ \"grid\": ", "{ \"grid\": { \"blockSize\": 1e400 } }"}) {
        const CityLoad load = ParseCityData(text);
        ASSERT_FALSE(load.Ok()) << text;
        EXPECT_NE(load.error.find("city.json: not valid JSON"), std::string::npos) << load.error;
    }
    const CityLoad missing = content::LoadCityData("/nonexistent/city.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("cannot read /nonexistent/city.json"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace sl::test
