// The police's numbers as data/police.json gives them: the meter divides by the bust time, so a
// bust time that is not a positive number is refused at load with a line naming the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/PoliceObjects.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sl {

namespace police_settings_test {

namespace fs = std::filesystem;

TEST(PoliceSettings, ABustTimeThatIsNotPositiveIsRefusedAtLoad) {
    const fs::path dir = fs::temp_directory_path() / ("streetline-police-data-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::optional<std::string> saved;
    if (const char* old = std::getenv("STREETLINE_DATA")) saved = old;
    ::setenv("STREETLINE_DATA", dir.c_str(), 1);
    for (const char* bust : {"0", "-3"}) {
        SCOPED_TRACE(bust);
        std::ofstream(dir / "police.json") << R"({"busting": {"bustTime": )" << bust << R"(, "radius": 12}})";
        World world;
        const content::PoliceSettings s = content::LoadPoliceSettings(world);
        EXPECT_EQ(s.bustTime, 5.0f);
        EXPECT_EQ(s.bustRadius, 12.0f);
        EXPECT_TRUE(world.GetLog().Contains("busting.bustTime")) << "the line names the field";
    }
    if (saved)
        ::setenv("STREETLINE_DATA", saved->c_str(), 1);
    else
        ::unsetenv("STREETLINE_DATA");
    fs::remove_all(dir);
}

}  // namespace police_settings_test

}  // namespace sl
