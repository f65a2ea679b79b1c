// The profile fuzzer's checked-in corpus, replayed under the sanitizers on every test run: each
// kind of damage a profile has been seen with opens, starts the world and plays a few frames
// without a crash, a sanitizer report or a float that is not finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ProfileFuzz.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

TEST(ProfileCorpus, EverySeedOpensAndStartsTheWorld) {
    const fs::path dir = fs::path(STREETLINE_SOURCE_DIR) / "fuzz" / "corpus" / "profile";
    std::vector<fs::path> seeds;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) seeds.push_back(e.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 20u) << "the corpus is missing from " << dir;
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        std::ifstream in(seed, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string failure =
            fuzz::RunProfileRound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
}  // namespace sl
