// The frame-time numbers: percentiles, the interval lines --frame-stats prints and its summary,
// and the flag on the executable in an offscreen capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StreetlineBinary.h"
#include "frontend/FrameStats.h"
#include "frontend/LeakChecks.h"

namespace sl::frontend {
namespace {

namespace fs = std::filesystem;

TEST(FrameStats, PercentilesAreNearestRankOfTheSortedValues) {
    struct Case {
        std::vector<float> values;
        double percent;
        float expected;
    };
    const Case cases[] = {
        {{}, 50, 0},
        {{7}, 50, 7},
        {{7}, 95, 7},
        {{10, 1, 9, 2, 8, 3, 7, 4, 6, 5}, 50, 5},  // unsorted in, the 5th of ten
        {{10, 1, 9, 2, 8, 3, 7, 4, 6, 5}, 95, 10},
        {{10, 1, 9, 2, 8, 3, 7, 4, 6, 5}, 0, 1},
        {{1, 2, 3, 100}, 50, 2},  // one slow frame does not move the median
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values) + " at " + std::to_string(c.percent));
        EXPECT_EQ(FrameStats::Percentile(c.values, c.percent), c.expected);
    }
}

std::string Slurp(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int ch; (ch = std::fgetc(f)) != EOF;) s += static_cast<char>(ch);
    return s;
}

size_t Lines(const std::string& s, const std::string& prefix) {
    size_t n = 0;
    for (size_t at = 0; (at = s.find(prefix, at)) != std::string::npos; at += prefix.size()) ++n;
    return n;
}

// A line once per interval of the clock, averaging the frames since the last one; the summary
// covers every frame and the overlay's numbers only the recent ones.
TEST(FrameStats, PrintsALinePerIntervalAndASummaryOfEveryFrame) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    FrameStats stats;
    stats.Add({.frame = 500});  // before printing starts: the overlay's only
    stats.StartPrinting(out, 1.0);
    double clock = 0;  // frames of whole binary fractions of a second, so it adds up exactly
    auto frames = [&](int n, float ms) {
        for (int i = 0; i < n; ++i) {
            clock += ms / 1000.0;
            stats.SetClock(clock);  // the end of the frame
            stats.Add({.frame = ms,
                       .step = 1,
                       .scene = 2,
                       .ui = 3,
                       .finish = 4,
                       .shapes = 42,
                       .culled = 7,
                       .hidden = 5});
        }
    };
    frames(32, 15.625f);  // to 0.5 s
    EXPECT_EQ(Lines(Slurp(out), "frame-stats:"), 0u) << "no line before a second has passed";
    frames(16, 62.5f);   // to 1.5 s: a line at 1.0 s
    frames(32, 31.25f);  // to 2.5 s: another at 2.0 s
    stats.PrintSummary();
    const std::string text = Slurp(out);
    std::fclose(out);

    EXPECT_EQ(Lines(text, "frame-stats: "), 2u) << text;
    EXPECT_NE(text.find("frame-stats: 40 frames, frame 25.00 ms (40.0 fps), step 1.00 ms, scene "
                        "2.00 ms, ui 3.00 ms, finish 4.00 ms, draw calls 0, shapes 42, out of "
                        "view 7, hidden 5"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("frame-stats: 24 frames, frame 41.67 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("frame-stats summary: 80 frames, median 31.25 ms (32.0 fps), 95th "
                        "percentile 62.50 ms; medians: step 1.00 ms"),
              std::string::npos)
        << text;
    EXPECT_EQ(stats.Kept(), 80u);
    EXPECT_FLOAT_EQ(stats.Recent().frame, 3000.0f / 81.0f) << "the overlay counts every frame";
}

struct StatsRun {
    int code = -1;
    std::string out, err;
};

StatsRun Streetline(const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("sl_stats_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cmd = std::string(kChildWithoutLeakChecks) +
                            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 '" +
                            sl::testing::StreetlineBinary().string() + "' " + args +
                            " --profile '" + (dir / "p.db").string() + "' --screenshot '" +
                            (dir / "s.png").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                            (dir / "err").string() + "'";
    const int rc = std::system(cmd.c_str());
    StatsRun r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    auto read = [](const fs::path& p) {
        std::ifstream f(p);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    r.out = read(dir / "out");
    r.err = read(dir / "err");
    fs::remove_all(dir);
    return r;
}

TEST(FrameStats, TheFlagPrintsTheSummaryOfAnOffscreenCapture) {
    const StatsRun r = Streetline("--frame-stats --scene RunnerTest --frames 12");
    if (r.code != 0 && r.err.find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL here: " << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("frame-stats summary: 12 frames, median "), std::string::npos) << r.out;

    const StatsRun quiet = Streetline("--scene RunnerTest --frames 2");
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.out.find("frame-stats"), std::string::npos) << "only when asked for";
}

TEST(FrameStats, TheFlagIsRefusedHeadless) {
    const std::string bin = sl::testing::StreetlineBinary().string();
    const int rc =
        std::system(("'" + bin + "' --headless --frame-stats --frames 1 > /dev/null 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 2) << "a usage error";
}

}  // namespace
}  // namespace sl::frontend
