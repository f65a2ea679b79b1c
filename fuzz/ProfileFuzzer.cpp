// libFuzzer over the profile store's open and the world's start. Build and run:
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
//         -DSTREETLINE_FUZZ=ON && cmake --build build/fuzz --target streetline_profile_fuzzer
//   build/fuzz/fuzz/streetline_profile_fuzzer -runs=1000 fuzz/corpus/profile
// (scripts/fuzz-profile does both). STREETLINE_FUZZ_STORE_ONLY=1 skips the world's start.
#include <cstdio>
#include <cstdlib>

#include "fuzz/ProfileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool storeOnly = std::getenv("STREETLINE_FUZZ_STORE_ONLY") != nullptr;
    sl::fuzz::ProfileRound round;
    round.worldStart = !storeOnly;
    const std::string failure = sl::fuzz::RunProfileRound(data, size, round);
    if (!failure.empty()) {
        std::fprintf(stderr, "profile fuzzer: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
