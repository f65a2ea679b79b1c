#pragma once
// One round of the profile fuzzer: the input's bytes become the player's profile file (and,
// after a line "--wal--", its journal), the store opens it, and the open world starts on it
// and runs a few frames, as a player's first seconds would. Anything wrong shows up as a crash,
// a hang or a sanitizer report; the round itself checks what must hold whatever the bytes:
// every float the store hands out is finite, and the store can always be written to.
//
// The libFuzzer target (ProfileFuzzer.cpp, built with clang) and the corpus replay in the
// tests (tests/fuzz) run the same round.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sl::fuzz {

struct ProfileRound {
    bool worldStart = true;
    int frames = 8;
};

// The separator between the file's bytes and its journal's in an input.
inline constexpr const char* kJournalSeparator = "\n--wal--\n";

// Returns an empty string when every check held, else what failed.
std::string RunProfileRound(const uint8_t* data, size_t size, const ProfileRound& round = {});

}  // namespace sl::fuzz
