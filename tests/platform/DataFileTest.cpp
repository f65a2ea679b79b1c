// Reading a data file: whatever is wrong with the file or a field, the loader gets its defaults
// and the log one line that names the file, the field and what was used instead.
#include "platform/DataFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// A small loader of the kind every builder has.
struct LapTuning {
    // These initialisers are the built-in defaults. LoadLapTuning passes each one as its field's
    // fallback, and the cases below name just the fields that differ from them.
    float speed = 2.5f;
    int32_t laps = 3;
    std::string name = "Oval";
    bool operator==(const LapTuning&) const = default;
};

// Reads the fields without asking whether the file could be read: after a failed read each field
// call returns its fallback and adds no line of its own. That is why a missing file costs one line
// and not four. maxBytes is a parameter so that a test can reach the cap with a small file.
LapTuning LoadLapTuning(const fs::path& file, Log& log, std::uintmax_t maxBytes = kDataFileMaxBytes) {
    const DataFile data = DataFile::Read(file, log, "Laps", "using built-in laps", maxBytes);
    const DataNode j = data.Root();
    LapTuning t;
    t.speed = j.Number("speed", t.speed, 0.0f, 10.0f);
    t.laps = j.Int("laps", t.laps, 1, 9);
    t.name = j.Text("name", t.name);
    return t;
}

class DataFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("streetline-datafile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path File() const { return dir_ / "laps.json"; }
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before a loader opens it.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    fs::path dir_;
};

TEST_F(DataFileRead, EveryKindOfDamageGivesTheDefaultsAndOneLineNamingTheFile) {
    enum class Make { Nothing, Folder, Text };
    const struct {
        const char* name;
        Make make;
        // Written to the file for Make::Text and unused for the other two.
        std::string text;
        std::uintmax_t maxBytes;
        const char* logged;  // besides the file's path
        LapTuning read;
    } cases[] = {
        {"missing", Make::Nothing, "", kDataFileMaxBytes, ": no such file; using built-in laps", {}},
        {"a folder", Make::Folder, "", kDataFileMaxBytes, ": it is a folder; using built-in laps", {}},
        {"larger than the cap", Make::Text, R"({"laps": 5, "name": ")" + std::string(200, 'x') + "\"}", 100,
         "bytes, more than the 100 a data file may have", {}},
        {"not JSON", Make::Text, R"({"laps": 5, )", kDataFileMaxBytes, ": not valid JSON (", {}},
        {"a number beyond a double", Make::Text, R"({"laps": 5, "speed": 1e400})", kDataFileMaxBytes,
         "number overflow", {}},
        {"not an object", Make::Text, "[5]", kDataFileMaxBytes, ": the top level must be an object, is [5]", {}},
        {"a field of the wrong type", Make::Text, R"({"laps": 5, "speed": "fast"})", kDataFileMaxBytes,
         ": speed must be a number, is \"fast\"; using 2.5", {.laps = 5}},
        {"a field out of range", Make::Text, R"({"laps": 40, "name": "Ring"})", kDataFileMaxBytes,
         ": laps must be between 1 and 9, is 40; using 3", {.name = "Ring"}},
        {"a fraction for a whole number", Make::Text, R"({"laps": 2.5, "speed": 4})", kDataFileMaxBytes,
         ": laps must be a whole number, is 2.5; using 3", {.speed = 4.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the file or folder of the case before has to go: "missing"
        // needs nothing there, and a text file cannot be written where a folder stands.
        fs::remove_all(File());
        if (c.make == Make::Folder) fs::create_directories(File());
        if (c.make == Make::Text) WriteFile(c.text);
        Log log;
        EXPECT_EQ(LoadLapTuning(File(), log, c.maxBytes), c.read);
        // Fatal on failure, because the next statement takes the first line without a check of its
        // own.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0];
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(line.rfind("Laps: ", 0), 0u) << line;
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
    }
}

// The file has no laps field. It stays 3 and the log stays empty: absence is normal, and only a
// value that is present and wrong gets a line.
TEST_F(DataFileRead, AGoodFileReadsEveryFieldAndAnAbsentOneSilently) {
    WriteFile(R"({"speed": 7.25, "name": "Ring"})");
    Log log;
    EXPECT_EQ(LoadLapTuning(File(), log), (LapTuning{.speed = 7.25f, .name = "Ring"}));
    EXPECT_TRUE(log.Lines().empty());
}

// Fields below the top are named by their path, and one bad entry of a typed list gives the
// whole default list.
TEST(DataNode, NamesAFieldByItsPathAndRejectsAListAsAWhole) {
    Log log;
    const DataFile file = DataFile::Parse(R"({
        "overlay": {"fadeIn": "slow", "hold": 2},
        "lines": [{"cue": "Go"}, {"cue": 3}],
        "presets": [6.5, "far"],
        "colour": [1, 0.5, 2, 1],
        "kind": "sometimes",
        "menu": 5
    })", "hud.json", log, "Hud", "");
    const DataNode j = file.Root();
    // Ok tells whether the text could be parsed into an object. The bad fields inside do not
    // change it; they are found one at a time as they are read.
    ASSERT_TRUE(file.Ok());
    const DataNode overlay = j.Section("overlay");
    EXPECT_EQ(overlay.Number("fadeIn", 0.25f), 0.25f);
    EXPECT_EQ(overlay.Number("hold", 1.0f), 2.0f);
    const auto lines = j.List("lines");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text("cue", ""), "Go");
    EXPECT_EQ(lines[1].Text("cue", ""), "");
    // The file's 6.5 is usable by itself, but the second entry is text, so 9.5 can only have come
    // from the fallback list.
    EXPECT_EQ(j.Numbers("presets", {6.5f, 9.5f}), (std::vector<float>{6.5f, 9.5f}));
    EXPECT_EQ(j.Colour("colour", Color::White()), Color::White());
    EXPECT_EQ(j.Choice("kind", "none", {"none", "always"}), "none");
    // A section that is not an object still gives a node to read from. Its fields fall back
    // silently, so the log names menu once and never menu.size.
    EXPECT_EQ(j.Section("menu").Int("size", 4), 4);
    // The lines come in the order of the reads above, so moving a read means moving its line here
    // too.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Hud: hud.json: overlay.fadeIn must be a number, is \"slow\"; using 0.25",
                               "Hud: hud.json: lines[1].cue must be a text, is 3; using \"\"",
                               "Hud: hud.json: presets[1] must be a number, is \"far\"; using [6.5, 9.5]",
                               "Hud: hud.json: colour must be [r, g, b, a] with each part between 0 and 1, "
                               "is [1,0.5,2,1]; using [1, 1, 1, 1]",
                               "Hud: hud.json: kind must be one of none, always, is \"sometimes\"; using \"none\"",
                               "Hud: hud.json: menu must be an object, is 5; using the defaults",
                           }));
}

}  // namespace
}  // namespace sl
