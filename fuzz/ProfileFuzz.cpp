/*
 * Turns one fuzz input into an on-disk profile and checks what the store makes of it. The bytes
 * are split into a database and an optional journal, written to a per-process folder and opened
 * either by a bare store or by a world that loads the open world and steps it. Each round starts
 * by emptying that folder.
 */
#include "fuzz/ProfileFuzz.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "content/Scenes.h"
#include "platform/Preferences.h"
#include "platform/World.h"

namespace sl::fuzz {

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    // Built once per process; the process id in the name keeps fuzzers running side by side out of
    // each other's files.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("streetline-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void WriteFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CheckStore(const Preferences& prefs) {
    for (const auto& [key, value] : prefs.All()) {
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f))
            return "the store hands out a float that is not finite under '" + key + "'";
    }
    return {};
}

}  // namespace

std::string RunProfileRound(const uint8_t* data, size_t size, const ProfileRound& round) {
    const fs::path dir = Folder();
    std::error_code ec;
    // A journal left by the previous round would otherwise sit beside this round's database.
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = dir / "profile.db";

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(kJournalSeparator);
    // Without a separator, split is npos and the whole input becomes the database.
    // "AB\n--wal--\nCD" splits at 2, and the journal starts at 2 + 9 = 11.
    WriteFile(file, input.substr(0, split));
    if (split != std::string_view::npos) {
        WriteFile(dir / "profile.db-wal", input.substr(split + std::string_view(kJournalSeparator).size()));
    }

    std::string failure;
    if (!round.worldStart) {
        Preferences prefs(file, nullptr);
        failure = CheckStore(prefs);
        prefs.SetInt("FuzzRound", 1);
        prefs.Commit();
        return failure;
    }
    World world(1);
    content::RegisterScenes(world);
    // Must precede the load, so the scene starts on the fuzzed profile.
    world.SetPreferences(std::make_unique<Preferences>(file, &world.GetLog()));
    failure = CheckStore(world.Prefs());
    if (!world.Scenes().Load("OpenWorld")) return "the open world did not load";
    for (int i = 0; i < round.frames; ++i) world.Step(1.0f / 64.0f);
    // Checks again after the frames, keeping an earlier failure.
    if (failure.empty()) failure = CheckStore(world.Prefs());
    world.Quit();
    return failure;
}

}  // namespace sl::fuzz
