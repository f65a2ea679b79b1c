// Pinned state hashes: a headless run's dump reduced to a canonical text and hashed, so that a
// change anywhere in what a whole scenario simulates (physics, the AI, timing, texts, the
// profile) shows as a moved hash, even where no other test looks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sl::testing {

// The pinned values, for x86-64 with GCC. The debug build (sanitized, -O0) and the release
// build (-O2) end in the same bytes: there is no -ffast-math, and SSE arithmetic has no excess
// precision, so one value holds for both. When a change moves a hash on purpose, run the test,
// look at the canonical dump it names, and pin the new value here.
//
// The demo (data/scripts/demo.script, seed 1): the first minutes of a new player, ending on
// the finish screen of the first street race, which the autopilot wins now that the rival of
// the first race drives at the campaign's opening pace. The race read-out, the speedometer and
// the balance panel are in the dump with the voice spots' "Activate" lines, and the route
// guide's object. Every car steers with the speed-sensitive lock and the stability aid, so the
// driven paths (and the frame the race ends on) are those of the new handling. The dump holds
// every element's screen rectangle (`rects`). The HUD shows the stored steering method's
// controls (the buttons, written as "Controls" when absent on a machine with no accelerometer),
// and the kept-alive "QualityManager" is one of the objects. The roster is loaded once at the
// world's start, so every car's record is in the profile, and the "SignatureGrant" is live. The
// open world's bust meter ("BustManager") is a live object of its own. The finish screen is an
// opaque full screen. Angular drag divides the spin by 1 + drag x dt each step (not Bullet's
// (1 - drag)^dt), so the cars' 0.05 damps a hair less and the car ends a little further on.
// The EMP's button area and the driven car's boost, wing and garage-smoke particles are among
// the live objects.
// The police helicopter's "HeliTarget" and "HeliEndTarget" are live objects, and the rank and
// heat bars carry their captions.
inline constexpr uint64_t kDemoStateHash = 0x0abfce9e21f18182ull;
// tests/app/scripts/street_race.script (seed 1): a returning player's street race on the
// campaign's second course, driven and won by the autopilot against that mission's rival pace,
// to the music of tracks minutes long (the now-playing banner and the track at the end are in
// the dump), with the bust meter's object among the live ones. It ends on the finish screen,
// an opaque full screen (`opaque` in its rects). The car's resting pose is that of the drag
// rule v / (1 + drag x dt). The EMP's button area and the car's effect particles are live
// objects too.
// The police helicopter's "HeliTarget" and "HeliEndTarget" are live objects, and the rank and
// heat bars carry their captions.
inline constexpr uint64_t kStreetRaceStateHash = 0xfa6a915e7cd77df3ull;

// Elsewhere the float results may legitimately differ (another compiler's code, another libm),
// so a scenario is played twice there and the two hashes must agree.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
inline constexpr bool kStateHashesPinnedHere = true;
#else
inline constexpr bool kStateHashesPinnedHere = false;
#endif

// FNV-1a, 64 bits: our own, so a value means the same on every standard library.
constexpr uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

inline std::string HashHex(uint64_t h) {
    char buf[19];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(h));
    return buf;
}

namespace state_hash_detail {

// True when text at `at` has the shape of `pattern`: '9' stands for any digit, other
// characters for themselves.
inline bool Shaped(std::string_view text, size_t at, std::string_view pattern) {
    if (text.size() - at < pattern.size()) return false;
    for (size_t k = 0; k < pattern.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if (pattern[k] == '9' ? !std::isdigit(c) : c != static_cast<unsigned char>(pattern[k]))
            return false;
    }
    return true;
}

inline std::string Canonical(std::string s, const std::string& runDir) {
    // The run's folder carries the process id; the same file in another run's folder is the
    // same state.
    if (!runDir.empty())
        for (size_t at = s.find(runDir); at != std::string::npos; at = s.find(runDir, at + 5))
            s.replace(at, runDir.size(), "<run>");
    // Calendar times come from the wall clock: the clock's own form and a profile kept aside.
    static constexpr std::string_view kTimes[] = {"9999-99-99 99:99:99", "99999999-999999"};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool masked = false;
        for (const std::string_view t : kTimes) {
            if (Shaped(s, i, t)) {
                out += "<time>";
                i += t.size();
                masked = true;
                break;
            }
        }
        if (!masked) out += s[i++];
    }
    return out;
}

inline void CanonicalStrings(nlohmann::json& j, const std::string& runDir) {
    if (j.is_string()) {
        j = Canonical(j.get<std::string>(), runDir);
    } else if (j.is_structured()) {
        for (auto& item : j) CanonicalStrings(item, runDir);
    }
}

}  // namespace state_hash_detail

// The dump as the hash sees it: the same JSON with what legitimately differs between runs of
// one scenario replaced (paths inside the run's folder, calendar times), keys sorted, two-space
// indented. Everything else counts: a float's last digit moves the hash.
inline std::string CanonicalDump(std::string_view dumpText, const std::filesystem::path& runDir) {
    nlohmann::json j = nlohmann::json::parse(dumpText);
    state_hash_detail::CanonicalStrings(j, runDir.string());
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

struct StateHash {
    uint64_t value = 0;
    std::string canonical;
};

inline StateHash HashOfDump(const std::filesystem::path& dump,
                            const std::filesystem::path& runDir) {
    std::ifstream in(dump, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    StateHash h;
    h.canonical = CanonicalDump(text, runDir);
    h.value = Fnv1a64(h.canonical);
    return h;
}

// Where a canonical dump is kept for the developer when a hash does not hold: outside the
// run's folder, which the test removes.
inline std::filesystem::path KeepCanonical(const std::string& name, const StateHash& h) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("streetline-state-" + name + "-" + std::to_string(getpid()) + ".json");
    std::ofstream(path, std::ios::binary) << h.canonical;
    return path;
}

// The scenario's dump (already played, its folder runDir) against its pinned hash; where
// hashes are not pinned, against a second play, `playAgain`, which returns its dump.
inline ::testing::AssertionResult StateHashHolds(
    const std::string& scenario, const std::filesystem::path& dump,
    const std::filesystem::path& runDir, uint64_t pinned,
    const std::function<std::filesystem::path()>& playAgain) {
    if (!std::filesystem::exists(dump))
        return ::testing::AssertionFailure()
               << "the " << scenario << " run left no dump at " << dump;
    const StateHash got = HashOfDump(dump, runDir);
    if (kStateHashesPinnedHere) {
        if (got.value == pinned) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the " << scenario << " state hash moved: now " << HashHex(got.value)
               << ", pinned " << HashHex(pinned) << "; its canonical dump is "
               << KeepCanonical(scenario, got).string()
               << " (compare it with the same run before the change; when the change is meant, "
                  "pin the new value in tests/app/StateHash.h)";
    }
    const std::filesystem::path againDump = playAgain();
    if (!std::filesystem::exists(againDump))
        return ::testing::AssertionFailure()
               << "the " << scenario << " run, played again, left no dump at " << againDump;
    const StateHash again = HashOfDump(againDump, runDir);
    if (got.value == again.value) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the " << scenario << " scenario ended in two states: " << HashHex(got.value)
           << " then " << HashHex(again.value) << "; their canonical dumps are "
           << KeepCanonical(scenario + "-1", got).string() << " and "
           << KeepCanonical(scenario + "-2", again).string();
}

}  // namespace sl::testing
