// The engine/game boundary: SDL, GL and ImGui appear only in the front end and the executable,
// and Bullet only inside the engine's physics and vehicles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns one "path: line" entry for each file under src with a matching line, leaving out files
// whose path starts with an allowed prefix.
std::vector<std::string> Offenders(const std::regex& include, const std::vector<std::string>& allowed) {
    std::vector<std::string> out;
    const fs::path src = fs::path(STREETLINE_SOURCE_DIR) / "src";
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        // Relative to src and with forward slashes on every platform, so the prefixes compare
        // alike.
        const std::string rel = fs::relative(e.path(), src).generic_string();
        bool ok = false;
        // A match at position 0 only. The prefixes end in a slash, so "app/" does not let in a
        // folder such as "apple/".
        for (const auto& a : allowed) ok = ok || rel.rfind(a, 0) == 0;
        if (ok) continue;
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line))
            if (std::regex_search(line, include)) {
                out.push_back(rel + ": " + line);
                // Stopping at the first match keeps the list's size equal to the number of files.
                break;
            }
    }
    return out;
}

TEST(Boundary, SdlGlAndImGuiOnlyInTheFrontEndAndTheExecutable) {
    // Anchored at the line's start, so an include behind a // is not counted.
    const std::regex include(R"(^\s*#\s*include\s*[<"](SDL2?/|SDL[_.]|epoxy/|GL/|imgui|backends/))");
    const auto bad = Offenders(include, {"frontend/", "app/"});
    EXPECT_TRUE(bad.empty()) << bad.size() << " files, first: " << (bad.empty() ? "" : bad[0]);
}

TEST(Boundary, BulletOnlyInsideThePhysicsAndVehicles) {
    const std::regex include(R"(^\s*#\s*include\s*[<"](bullet/|btBulletDynamicsCommon|BulletDynamics/|BulletCollision/|LinearMath/))");
    const auto bad = Offenders(include, {"platform/physics/", "platform/vehicles/"});
    EXPECT_TRUE(bad.empty()) << bad.size() << " files, first: " << (bad.empty() ? "" : bad[0]);
}

}  // namespace
