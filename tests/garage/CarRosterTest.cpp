/*
 * Checks the car roster from two sides: the list a World hands out, and rosters parsed from small
 * JSON texts written to contain mistakes. The first tests walk the shipped cars and compare each
 * garage record with the tuning in its definition, then compare the classes with each other. The
 * sharing test relies on every lookup in one World reaching the same record. The parsing tests
 * give each roster a fresh Log, so they can check both the mended values and the exact number of
 * lines reported.
 */
#include "garage/CarRoster.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl {
namespace {

TEST(CarRoster, ShippedRosterHasThirteenPlayableCars) {
    World world;
    const CarRoster& roster = GetCarRoster(world);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(world.GetLog().Lines().empty()) << world.GetLog().Lines().front();
    // This has to stop the test, since the loop below dereferences thirteen records and their
    // definitions.
    ASSERT_EQ(roster.Count(), 13u);

    std::set<std::string> keys;
    int signature = 0, pro = 0, unlocked = 0;
    for (int i = 0; i < 13; ++i) {
        const auto& car = roster.Get(i);
        ASSERT_TRUE(car);
        SCOPED_TRACE(car->CarName);
        EXPECT_EQ(car->CarIndex, i);
        // insert reports false for a key already in the set, so this catches two cars with one
        // name.
        EXPECT_TRUE(keys.insert(car->CarName).second);
        EXPECT_FALSE(car->CarDsiplayName.empty());
        EXPECT_FALSE(car->CarClass.empty());
        for (int kind = 0; kind < 5; ++kind) {
            EXPECT_GT(car->LookCount(kind), 0u);
            // The cast turns a negative index into a huge number, so the one comparison covers
            // both ends of the range.
            EXPECT_LT(size_t(car->AuthoredIndex(kind)), car->LookCount(kind));
        }
        EXPECT_NE(car->Look.WhiteColor, car->Look.BlackColor);
        // The first vinyl slot holds the car's own base vinyl rather than the shop's first entry.
        EXPECT_EQ(car->Look.Vinyls[0], car->Look.BaseVinyl);
        // The garage numbers are the car's handling numbers.
        const VehicleTuning& t = roster.Definition(i)->tuning;
        // The record keeps whole numbers, so any fraction in the tuning is cut off before
        // comparing.
        EXPECT_EQ(car->MaxEngineTorque, int32_t(t.maxEngineTorque));
        EXPECT_EQ(car->MaxSpeed, int32_t(t.maxSpeed));
        EXPECT_EQ(car->NosUpgradeTime, t.nitroRefillDelay);
        EXPECT_EQ(car->NosSpeed, t.nitroRefillDivisor);
        EXPECT_EQ(car->TractionValue, t.traction);
        // Five Nitro steps take 5 s off the refill delay and 1.0 off the divisor.
        EXPECT_GT(car->NosUpgradeTime - 5.0f, 0.0f);
        EXPECT_GT(car->NosSpeed - 1.0f, 0.0f);
        EXPECT_TRUE(car->Body && car->CarShadow);
        signature += car->isSignature;
        pro += car->isPro;
        unlocked += !car->locked;
    }
    EXPECT_EQ(signature, 1);
    EXPECT_GT(pro, 0);
    EXPECT_EQ(unlocked, 1);
    EXPECT_FALSE(roster.Get(0)->locked);  // the first car is the one a new player drives
    // Indexes just past either end must give null, not a neighbouring record.
    EXPECT_EQ(roster.Get(13), nullptr);
    EXPECT_EQ(roster.Get(-1), nullptr);
    EXPECT_EQ(roster.Find("Vanta"), roster.Get(3));
}

// Each class is a step up from the one below: average top speed and torque rise.
TEST(CarRoster, ClassesDriveDifferently) {
    World world;
    const CarRoster& roster = GetCarRoster(world);
    // For each class, the first number adds up top speeds and the second adds up torques; both are
    // divided by the class's car count below.
    std::map<std::string, std::pair<double, double>> sum;
    std::map<std::string, int> n;
    for (const auto& car : roster.Cars()) {
        sum[car->CarClass].first += car->MaxSpeed;
        sum[car->CarClass].second += car->MaxEngineTorque;
        ++n[car->CarClass];
    }
    double lastSpeed = 0, lastTorque = 0;
    for (const char* cls : {"C", "B", "A", "S"}) {
        // Looking up a missing class adds it with a count of 0, so this must stop the test before
        // the divisions below.
        ASSERT_GT(n[cls], 0) << cls;
        const double speed = sum[cls].first / n[cls], torque = sum[cls].second / n[cls];
        EXPECT_GT(speed, lastSpeed) << cls;
        EXPECT_GT(torque, lastTorque) << cls;
        lastSpeed = speed;
        lastTorque = torque;
    }
}

// The pointers are compared, not the contents: a change made through one lookup has to be seen by
// the next, which a roster handing out copies would fail.
TEST(CarRoster, RecordsAreSharedForTheWholeRun) {
    World world;
    auto first = GetCarRoster(world).Get(5);
    first->ColorIndex = 3;
    EXPECT_EQ(GetCarRoster(world).Get(5).get(), first.get());
    EXPECT_EQ(GetCarRoster(world).Get(5)->ColorIndex, 3);
}

// Of the four entries only two survive: the second "A" and the one without a key are dropped,
// while wrong values inside a kept car fall back to usable ones. The indexes close up, so "B" is
// car 1 although it is the fourth entry.
TEST(CarRoster, FileProblemsAreLoggedAndMended) {
    const char* text = R"({
      "cosmetics": {"paints": ["#FF0000", "#00FF00"], "vinyls": ["v0", "v1"], "neons": ["plain", "blue"],
                    "rims": ["r0"], "smokeColors": [[1, 1, 1], [0.5, 0.5, 0.5, 0.5]],
                    "neonTint": "#FFFFFF", "noNeonTint": "#102030"},
      "cars": [
        {"key": "A", "displayName": "Car A", "price": 10, "gold": true, "locked": false,
         "isTimerCar": true, "stockColor": "#80808080",
         "look": {"color": 2, "rim": -1, "neon": 1, "baseVinyl": "a_stock",
                  "delivery": {"smoke": 9}},
         "tuning": {"maxEngineTorque": 333, "maxSpeed": 210}},
        {"key": "A"},
        {"displayName": "no key"},
        {"key": "B", "price": "cheap", "look": {"paints": ["#000000"], "color": 0}, "stockColor": "red"}
      ]})";
    Log log;
    CarRoster roster = CarRoster::Parse(text, log);
    ASSERT_EQ(roster.Count(), 2u);
    const OWCarData& a = *roster.Get(0);
    EXPECT_EQ(a.CarDsiplayName, "Car A");
    EXPECT_EQ(a.CarPrice, 10);
    EXPECT_TRUE(a.isPro);
    EXPECT_FALSE(a.locked);
    EXPECT_TRUE(a.isTimerCar);
    EXPECT_FALSE(a.isSignature);
    EXPECT_EQ(a.MaxEngineTorque, 333);
    // The last two hex digits are the alpha: 0x80 is 128 of 255, about half. A colour of six
    // digits, such as noNeonTint below, gets a full alpha of 1.
    EXPECT_EQ(a.StockColor.a, 128 / 255.0f);
    EXPECT_EQ(a.ColorIndex, 0);  // 2 is past the two paints
    EXPECT_EQ(a.RimIndex, 0);
    EXPECT_EQ(a.NeonIndex, 1);
    EXPECT_EQ(a.Look.DeliverySmoke, 0);
    // The car's baseVinyl takes the place of "v0", and the rest of the shop's list stays as it
    // was.
    EXPECT_EQ(a.Look.Vinyls, (std::vector<std::string>{"a_stock", "v1"}));
    EXPECT_EQ(a.Look.BlackColor, (Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f}));
    EXPECT_EQ(a.Look.SmokeColors[1], (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // The paint must reach the body's material too, not only the record.
    EXPECT_EQ(a.Body->GetColor("_Color"), a.StockColor);

    const OWCarData& b = *roster.Get(1);
    EXPECT_EQ(b.CarIndex, 1);
    // A price given as text is reported and read as 0.
    EXPECT_EQ(b.CarPrice, 0);
    // The entry says nothing about being locked, so a car is locked unless the file says
    // otherwise.
    EXPECT_TRUE(b.locked);
    EXPECT_EQ(b.Look.Colors.size(), 1u);   // its own paints
    EXPECT_EQ(b.Look.Rims.size(), 1u);     // the shop's rims
    EXPECT_EQ(b.StockColor, Color::White());

    // These are seven separate problems; with the catalog's line they make the eight counted
    // below, so an extra or repeated message fails as well.
    for (const char* problem : {"\"color\" 2", "\"rim\" -1", "\"smoke\" 9", "key used twice",
                                "has no key", "\"price\" has the wrong type", "unreadable colour"})
        EXPECT_TRUE(log.Contains(problem)) << problem;
    // and the vehicle catalog's own line about its (last) problem.
    EXPECT_EQ(log.Lines().size(), 8u) << ::testing::PrintToString(log.Lines());
}

TEST(CarRoster, UnreadableFileGivesAnEmptyRoster) {
    // Four ways to be unusable: no text, a list at the top, "cars" that is not a list, and broken
    // syntax. Each must cost exactly one log line.
    for (const char* text : {"", "[1, 2]", "{\"cars\": 3}", "{not json"}) {
        Log log;
        EXPECT_EQ(CarRoster::Parse(text, log).Count(), 0u) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
    }
    // Files that cannot be read at all: one line each, never an abort or a read that never ends.
    for (const char* path : {"/nonexistent/cars.json", "/tmp", "/dev/zero"}) {
        Log log;
        EXPECT_EQ(CarRoster::LoadFile(path, log).Count(), 0u) << path;
        EXPECT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_TRUE(log.Contains(std::string("cannot read ") + path)) << path;
        // The catalog takes no log here; it keeps its problem in Error(), which must name the path
        // in the same words.
        const CarCatalog catalog = CarCatalog::LoadFile(path);
        EXPECT_TRUE(catalog.Cars().empty()) << path;
        EXPECT_NE(catalog.Error().find(std::string("cannot read ") + path), std::string::npos) << catalog.Error();
    }
}

}  // namespace
}  // namespace sl
