// The game's executable for tests that run it as a child: STREETLINE_BIN from the environment,
// else the one this build made.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace sl::testing {

inline std::filesystem::path StreetlineBinary() {
    if (const char* env = std::getenv("STREETLINE_BIN"); env && *env) return env;
    return STREETLINE_BIN_PATH;
}

}  // namespace sl::testing
