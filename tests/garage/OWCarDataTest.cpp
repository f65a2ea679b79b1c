/*
 * Checks how a car record is kept in a key-value store and read back. Authored() builds a record
 * in memory, SaveCarData writes it under keys that start with the car's name, and LoadCarData
 * reads it over the fields of a record that already holds values. Most tests save first, then
 * damage or delete single keys, and load again to see which value wins: the stored one, the one in
 * memory or the authored one. The log is part of the contract, as the range tests count its lines.
 * One test goes through a file on disk; the others use a store built without a path.
 */
#include "garage/OWCarData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <variant>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Every key a record stores, with its type, as profiles on players' phones hold them.
const std::vector<std::pair<std::string, PrefType>>& StoredKeys() {
    // The suffixes are spelled out here instead of being taken from the record's code, so renaming
    // a key there fails a test. That includes the spelling of _CarDsiplayName: a corrected key
    // would no longer find the value in profiles already stored.
    static const std::vector<std::pair<std::string, PrefType>> k = {
        {"_CarDsiplayName", PrefType::String}, {"_CarIndex", PrefType::Int},
        {"_CarPrice", PrefType::Int},          {"_Locked", PrefType::Int},
        {"_isPro", PrefType::Int},             {"_isSignature", PrefType::Int},
        {"_isWeekly", PrefType::Int},          {"_isTimerCar", PrefType::Int},
        {"_TimerCardsClaimed", PrefType::Int}, {"_SignatureIndex", PrefType::Int},
        {"_StockColor_R", PrefType::Float},    {"_StockColor_G", PrefType::Float},
        {"_StockColor_B", PrefType::Float},    {"_StockColor_A", PrefType::Float},
        {"_ColorIndex", PrefType::Int},        {"_VinylIndex", PrefType::Int},
        {"_RimIndex", PrefType::Int},          {"_SmokeIndex", PrefType::Int},
        {"_NeonIndex", PrefType::Int},         {"_EngineLvl", PrefType::Int},
        {"_TurboLvl", PrefType::Int},          {"_NitroLvl", PrefType::Int},
        {"_ECULvl", PrefType::Int},            {"_SuspensionLvl", PrefType::Int},
        {"_EngineV", PrefType::Int},           {"_TurboV", PrefType::Int},
        {"_NitroV", PrefType::Int},            {"_ECUV", PrefType::Int},
        {"_SuspensionV", PrefType::Int},       {"_SpeedValue", PrefType::Float},
        {"_TurboValue", PrefType::Float},      {"_SuspensionValue", PrefType::Float},
        {"_CarClass", PrefType::String},       {"_MaxEngineTorque", PrefType::Int},
        {"_MaxSpeed", PrefType::Int},          {"_NosUpgradeTime", PrefType::Float},
        {"_NosSpeed", PrefType::Float},        {"_TractionValue", PrefType::Float},
    };
    return k;
}

// An authored record: what the roster builds from data.
OWCarData Authored() {
    OWCarData d;
    // CarName is the prefix of the stored keys, as in "Vexa_CarPrice". It has no key of its own,
    // so a record must have its name before it is saved or loaded.
    d.CarName = "Vexa";
    d.CarIndex = 3;
    d.CarDsiplayName = "Vexa RS";
    d.CarPrice = 42000;
    d.locked = true;
    d.StockColor = {0.8f, 0.1f, 0.1f, 1.0f};
    d.ColorIndex = 2;
    d.vinylIndex = 1;
    d.CarClass = "B";
    d.MaxEngineTorque = 410;
    d.MaxSpeed = 232;
    d.NosUpgradeTime = 7.0f;
    d.NosSpeed = 2.2f;
    d.TractionValue = 0.3f;
    d.SpeedValue = 0.4f;
    // The list lengths set the valid cosmetic indices: six paints allow 0 to 5, three vinyls and
    // three neons 0 to 2, four rims and four smoke colours 0 to 3. Changing a length here moves
    // the limits the out-of-range test relies on.
    d.Look.Colors.assign(6, Color::White());
    d.Look.Vinyls = {"stock", "stripes", "flames"};
    d.Look.Neons = {"plain", "blue", "pink"};
    d.Look.Rims = {"r0", "r1", "r2", "r3"};
    d.Look.SmokeColors.assign(4, Color::White());
    // Comes last, when the fields hold their final values: the range tests expect a bad stored
    // number to read as what was set above, such as ColorIndex 2.
    d.MarkAuthored();
    return d;
}

class CarRecordFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is shared by the fixture's instances and gives each test in this process its
        // own file; the process id keeps test binaries running side by side apart.
        static std::atomic<int> n{0};
        file_ = fs::temp_directory_path() /
                ("streetline-car-" + std::to_string(getpid()) + "-" + std::to_string(n++) + ".db");
    }
    void TearDown() override {
        // The -wal and -shm files are those SQLite keeps next to a database in write-ahead mode.
        // fs::remove returns false for a path that does not exist, so a test that never made them
        // still tears down without an exception.
        for (const char* tail : {"", "-wal", "-shm"}) fs::remove(file_.string() + tail);
    }
    fs::path file_;
    // Stores get a pointer to this log. As a fixture member it outlives the Preferences objects,
    // which are locals of the test body.
    Log log_;
};

TEST_F(CarRecordFile, RoundTripsEveryFieldThroughTheFile) {
    // Where Authored() sets a stored field, the value below differs from it, so a field that is
    // not saved or not loaded shows up as the authored value at the end. CarName stays, because a
    // different name would mean different keys.
    OWCarData changed = Authored();
    changed.CarIndex = 4;
    changed.CarDsiplayName = "Vexa RS Mk2";
    changed.CarPrice = 7;
    changed.locked = false;
    changed.isPro = true;
    changed.isSignature = true;
    changed.isWeekly = true;
    changed.isTimerCar = true;
    changed.TimerCardsClaimed = 3;
    changed.SignatureIndex = 5;
    // Four different components, each unlike its authored one, so swapped or skipped channels are
    // noticed.
    changed.StockColor = {0.25f, 0.5f, 0.75f, 0.125f};
    // The cosmetic indices must stay inside the lists of Authored(), or the load would replace
    // them. Paint 5, vinyl 2, rim 3 and neon 2 are each the last valid entry.
    changed.ColorIndex = 5;
    changed.vinylIndex = 2;
    changed.RimIndex = 3;
    changed.SmokeIndex = 1;
    changed.NeonIndex = 2;
    // Levels run from 2 to 6 and the V fields from 1 to 5, with no repeat inside either group, so
    // two keys mixed up within a group cannot cancel out.
    changed.EngineLvl = 2;
    changed.TurboLvl = 3;
    changed.NitroLvl = 4;
    changed.ECULvl = 5;
    changed.SuspensionLvl = 6;
    changed.EngineV = 1;
    changed.TurboV = 2;
    changed.NitroV = 3;
    changed.ECUV = 4;
    changed.SuspensionV = 5;
    changed.SpeedValue = 0.6f;
    changed.TurboValue = 0.7f;
    changed.SuspensionValue = 0.8f;
    changed.CarClass = "A";
    // These five must also lie in the range the load accepts for this car; otherwise the authored
    // numbers would come back and the log would not be empty.
    changed.MaxEngineTorque = 460;
    changed.MaxSpeed = 247;
    changed.NosUpgradeTime = 6.0f;
    changed.NosSpeed = 2.0f;
    changed.TractionValue = 0.36f;
    {
        // The inner scope ends this store before the file is opened again, so the values checked
        // below can only have come from disk.
        Preferences prefs(file_, &log_);
        changed.SaveCarData(prefs);  // flushes: no Close, as if the game were killed now
    }

    Preferences reopened(file_, &log_);
    OWCarData d = Authored();  // the next run starts from the authored values
    d.LoadCarData(reopened, log_);
    EXPECT_EQ(d.CarName, "Vexa");
    EXPECT_EQ(d.CarIndex, 4);
    EXPECT_EQ(d.CarDsiplayName, "Vexa RS Mk2");
    EXPECT_EQ(d.CarPrice, 7);
    EXPECT_FALSE(d.locked);
    EXPECT_TRUE(d.isPro);
    EXPECT_TRUE(d.isSignature);
    EXPECT_TRUE(d.isWeekly);
    EXPECT_TRUE(d.isTimerCar);
    EXPECT_EQ(d.TimerCardsClaimed, 3);
    EXPECT_EQ(d.SignatureIndex, 5);
    EXPECT_EQ(d.StockColor, (Color{0.25f, 0.5f, 0.75f, 0.125f}));
    EXPECT_EQ(d.ColorIndex, 5);
    EXPECT_EQ(d.vinylIndex, 2);
    EXPECT_EQ(d.RimIndex, 3);
    EXPECT_EQ(d.SmokeIndex, 1);
    EXPECT_EQ(d.NeonIndex, 2);
    EXPECT_EQ(d.EngineLvl, 2);
    EXPECT_EQ(d.TurboLvl, 3);
    EXPECT_EQ(d.NitroLvl, 4);
    EXPECT_EQ(d.ECULvl, 5);
    EXPECT_EQ(d.SuspensionLvl, 6);
    EXPECT_EQ(d.EngineV, 1);
    EXPECT_EQ(d.TurboV, 2);
    EXPECT_EQ(d.NitroV, 3);
    EXPECT_EQ(d.ECUV, 4);
    EXPECT_EQ(d.SuspensionV, 5);
    // Exact comparison is intended: a float has to come back bit for bit, and a store that rounded
    // it on the way would fail here.
    EXPECT_EQ(d.SpeedValue, 0.6f);
    EXPECT_EQ(d.TurboValue, 0.7f);
    EXPECT_EQ(d.SuspensionValue, 0.8f);
    EXPECT_EQ(d.CarClass, "A");
    EXPECT_EQ(d.MaxEngineTorque, 460);
    EXPECT_EQ(d.MaxSpeed, 247);
    EXPECT_EQ(d.NosUpgradeTime, 6.0f);
    EXPECT_EQ(d.NosSpeed, 2.0f);
    EXPECT_EQ(d.TractionValue, 0.36f);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST(CarRecord, FreshInstallWritesAll38KeysAndKeepsTheAuthoredValues) {
    Preferences prefs;
    Log log;
    OWCarData d = Authored();
    // The store is empty, so the load finds no record and writes the one in memory instead.
    d.LoadCarData(prefs, log);

    std::set<std::string> expected;
    for (const auto& [suffix, type] : StoredKeys()) {
        const std::string key = "Vexa" + suffix;
        expected.insert(key);
        EXPECT_EQ(prefs.TypeOf(key), type) << key;
    }
    std::set<std::string> written;
    for (const auto& [key, value] : prefs.All()) written.insert(key);
    // Comparing whole sets catches a key too many as well as one missing. The count of 38 also
    // catches a duplicate in StoredKeys(), which the set would swallow.
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.size(), 38u);
    // Flags are stored as integers, 1 for true and 0 for false.
    EXPECT_EQ(prefs.GetInt("Vexa_Locked"), 1);
    EXPECT_EQ(prefs.GetInt("Vexa_isPro"), 0);
    EXPECT_EQ(prefs.GetString("Vexa_CarDsiplayName"), "Vexa RS");
    EXPECT_EQ(prefs.GetFloat("Vexa_StockColor_R"), 0.8f);
    EXPECT_EQ(prefs.GetInt("Vexa_MaxEngineTorque"), 410);
    EXPECT_EQ(prefs.PendingCount(), 0u);  // flushed

    const OWCarData authored = Authored();
    EXPECT_EQ(d.CarDsiplayName, authored.CarDsiplayName);
    EXPECT_EQ(d.ColorIndex, authored.ColorIndex);
    EXPECT_EQ(d.MaxSpeed, authored.MaxSpeed);
    EXPECT_TRUE(d.locked);
}

TEST(CarRecord, MissingDisplayNameRewritesTheRecordFromMemory) {
    Preferences prefs;
    Log log;
    OWCarData d = Authored();
    d.SaveCarData(prefs);
    prefs.SetInt("Vexa_CarPrice", 1);
    prefs.SetInt("Vexa_Locked", 0);
    // The display name marks whether a record exists. Without it the load ignores the other stored
    // keys, so price 1 and the cleared lock are overwritten with 42000 and 1 from memory.
    prefs.DeleteKey("Vexa_CarDsiplayName");

    d.LoadCarData(prefs, log);
    EXPECT_EQ(d.CarPrice, 42000);
    EXPECT_TRUE(d.locked);
    EXPECT_EQ(prefs.GetInt("Vexa_CarPrice"), 42000);
    EXPECT_EQ(prefs.GetInt("Vexa_Locked"), 1);
    EXPECT_EQ(prefs.GetString("Vexa_CarDsiplayName"), "Vexa RS");
}

TEST(CarRecord, OnlyAStored1IsTrue) {
    const struct {
        int32_t stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        Preferences prefs;
        Log log;
        OWCarData d = Authored();
        // Saving first puts the display name in the store; without it the load would rewrite the
        // flags instead of reading them.
        d.SaveCarData(prefs);
        for (const char* flag : {"_Locked", "_isPro", "_isSignature", "_isWeekly", "_isTimerCar"})
            prefs.SetInt(std::string("Vexa") + flag, c.stored);
        d.LoadCarData(prefs, log);
        EXPECT_EQ(d.locked, c.expected) << c.stored;
        EXPECT_EQ(d.isPro, c.expected) << c.stored;
        EXPECT_EQ(d.isSignature, c.expected) << c.stored;
        EXPECT_EQ(d.isWeekly, c.expected) << c.stored;
        EXPECT_EQ(d.isTimerCar, c.expected) << c.stored;
    }
}

// A key missing from a stored record keeps the field's current value.
TEST(CarRecord, MissingKeyKeepsTheCurrentValue) {
    Preferences prefs;
    Log log;
    OWCarData d = Authored();
    d.SaveCarData(prefs);
    prefs.DeleteKey("Vexa_MaxSpeed");
    prefs.DeleteKey("Vexa_Locked");
    prefs.SetFloat("Vexa_StockColor_G", 0.5f);
    // Changed after the save, so 999 and false can be told from the authored 232 and true: the
    // load must leave the field alone, not reset it.
    d.MaxSpeed = 999;
    d.locked = false;
    d.LoadCarData(prefs, log);
    EXPECT_EQ(d.MaxSpeed, 999);
    EXPECT_FALSE(d.locked);
    // Colour channels are loaded one by one: the stored green replaces 0.1 and the other three
    // stay.
    EXPECT_EQ(d.StockColor, (Color{0.8f, 0.5f, 0.1f, 1.0f}));
}

TEST(CarRecord, OutOfRangeCosmeticIndexReadsAsAuthoredAndIsNotWrittenBack) {
    const struct {
        const char* key;
        int32_t stored;
        // A pointer to member lets one loop check different fields of the record.
        int32_t OWCarData::*field;
        int32_t expected;
    } cases[] = {
        {"Vexa_ColorIndex", 6, &OWCarData::ColorIndex, 2},  // one past the 6 paints
        {"Vexa_ColorIndex", -1, &OWCarData::ColorIndex, 2},
        {"Vexa_VinylIndex", 99, &OWCarData::vinylIndex, 1},
        {"Vexa_RimIndex", 4, &OWCarData::RimIndex, 0},
        {"Vexa_NeonIndex", 1 << 30, &OWCarData::NeonIndex, 0},
        {"Vexa_SmokeIndex", -7, &OWCarData::SmokeIndex, 0},
        {"Vexa_RimIndex", 3, &OWCarData::RimIndex, 3},      // the last one is fine
    };
    for (const auto& c : cases) {
        Preferences prefs;
        Log log;
        OWCarData d = Authored();
        d.SaveCarData(prefs);
        prefs.SetInt(c.key, c.stored);
        d.LoadCarData(prefs, log);
        // The bad value is still in the store, so the second load meets it again; the log must
        // nevertheless hold a single line for both loads.
        d.LoadCarData(prefs, log);
        EXPECT_EQ(d.*c.field, c.expected) << c.key << "=" << c.stored;
        EXPECT_EQ(prefs.GetInt(c.key), c.stored) << "the load must not rewrite " << c.key;
        // Works because no bad value in the table equals its fallback; a new row has to keep to
        // that.
        const bool bad = c.stored != c.expected;
        EXPECT_EQ(log.Lines().size(), bad ? 1u : 0u) << c.key << "=" << c.stored;
        if (bad) {
            EXPECT_TRUE(log.Contains("out of range"));
        }
    }
}

// The numbers the car model drives with are checked against the car's own: a top speed of
// two billion leaves the car unable to move, a nitro divisor of 0 divides by it. A damaged one
// reads as the car's value with one line; an upgraded one is kept.
TEST(CarRecord, StoredPerformanceOutsideTheCarsRangeReadsAsTheCarsValue) {
    using Field = std::variant<int32_t OWCarData::*, float OWCarData::*>;
    // Kept values lie on either side of the car's own: 307 is above 232, while a NosSpeed of 1.2
    // is below 2.2. Five turbo steps add 75, or 15 each.
    const struct {
        const char* key;
        float stored;
        Field field;
        float expected;
    } cases[] = {
        {"Vexa_MaxSpeed", 2147483647.0f, &OWCarData::MaxSpeed, 232},
        {"Vexa_MaxSpeed", 0, &OWCarData::MaxSpeed, 232},
        {"Vexa_MaxSpeed", 307, &OWCarData::MaxSpeed, 307},  // five turbo steps
        {"Vexa_MaxEngineTorque", -50, &OWCarData::MaxEngineTorque, 410},
        {"Vexa_MaxEngineTorque", 660, &OWCarData::MaxEngineTorque, 660},
        {"Vexa_TractionValue", 1e30f, &OWCarData::TractionValue, 0.3f},
        {"Vexa_TractionValue", -0.1f, &OWCarData::TractionValue, 0.3f},
        {"Vexa_TractionValue", 0.6f, &OWCarData::TractionValue, 0.6f},
        {"Vexa_NosSpeed", 0, &OWCarData::NosSpeed, 2.2f},
        {"Vexa_NosSpeed", 1.2f, &OWCarData::NosSpeed, 1.2f},
        {"Vexa_NosUpgradeTime", -1, &OWCarData::NosUpgradeTime, 7.0f},
        {"Vexa_NosUpgradeTime", 2, &OWCarData::NosUpgradeTime, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        Preferences prefs;
        Log log;
        OWCarData d = Authored();
        d.SaveCarData(prefs);
        // The member's type picks the setter, so the key keeps the type StoredKeys() gives it.
        if (std::holds_alternative<int32_t OWCarData::*>(c.field)) {
            prefs.SetInt(c.key, static_cast<int32_t>(c.stored));
        } else {
            prefs.SetFloat(c.key, c.stored);
        }
        d.LoadCarData(prefs, log);
        // Both kinds of field are turned into float for one comparison; the whole numbers expected
        // here are small enough to be exact.
        const float got = std::visit([&](auto f) { return static_cast<float>(d.*f); }, c.field);
        EXPECT_FLOAT_EQ(got, c.expected);
        EXPECT_EQ(log.Lines().size(), c.stored == c.expected ? 0u : 1u);
    }
}

}  // namespace
}  // namespace sl
