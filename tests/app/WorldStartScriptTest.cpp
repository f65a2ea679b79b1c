// The world's start played by the headless runner from scripts, twice on one profile: the
// first run, then the returning player's view.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "StreetlineBinary.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using testing::StreetlineBinary;

// Plays two scripts through the game's executable in a shell, one process after the other, against
// one profile database in a folder named after the process id. Script finds a script in the source
// tree, the test builds the command line around it, and Read fetches the captured output for the
// failure message. The order of the scripts matters, since the second run opens the profile the
// first one left.
fs::path Script(const std::string& name) {
    return fs::path(STREETLINE_SOURCE_DIR) / "tests" / "world" / "scripts" / name;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WorldStartScripts, FirstRunThenReturningPlayerOnOneProfile) {
    ASSERT_TRUE(fs::exists(StreetlineBinary())) << StreetlineBinary();
    const fs::path dir = fs::temp_directory_path() / ("streetline-start-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id could hold a profile, and the first run
    // would then not start fresh.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* script : {"first_run.script", "returning_player.script"}) {
        SCOPED_TRACE(script);
        const fs::path out = dir / "out.txt";
        const std::string cmd = "'" + StreetlineBinary().string() +
                                "' --headless --scene OpenWorld --seed 5 --profile '" +
                                (dir / "profile.db").string() + "' --script '" +
                                Script(script).string() + "' > '" + out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << Read(out);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl
