/*
 * Turns the command line into either a filled HeadlessOptions or a single error text, and holds
 * the usage text. The parser first walks the arguments from left to right, checking each value by
 * itself and noting what was given. Only then does it judge combinations, since --headless may
 * stand anywhere on the line and decides which rules apply. The first problem found ends the
 * parse, and the options gathered so far are dropped.
 */
#include "platform/script/HeadlessOptions.h"

#include "platform/script/ScriptSyntax.h"

namespace sl {

const char* HeadlessUsage() {
    return "usage: streetline --headless --script FILE [--profile PATH] [--seed N] [--scene NAME]\n"
           "       streetline --headless --demo [--profile PATH] [--seed N]\n"
           "       streetline --headless [--frames N] [--profile PATH] [--seed N] [--scene NAME]\n"
           "       streetline [--scene NAME] [--profile PATH] [--seed N] [--fullscreen] [--size WxH]\n"
           "       streetline --screenshot FILE [--frames N] [--scene NAME] [--profile PATH]\n"
           "       streetline --help\n"
           "any mode: --size WxH lays the UI out at that screen (headless: 1920x1080 by default),\n"
           "          --offline plays without a network: no probe, an offline badge, no ads,\n"
           "          --career KEY=VALUE sets a career setting before the scene loads (repeatable)\n"
           "headless, --dump FILE writes the state (a script's dump) when the run ends\n"
           "exit codes: 0 passed, 1 an expectation failed, 2 malformed script or bad usage\n";
}

// A repeated option overwrites its earlier value, except --career, whose entries pile up in order.
ParsedOptions ParseHeadlessOptions(const std::vector<std::string>& args) {
    HeadlessOptions o;
    auto fail = [](std::string why) { return ParsedOptions{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value may not begin with two dashes, so in "--script --seed 5" the script's value
        // counts as missing instead of swallowing --seed. A single dash passes: "--seed -5" gets
        // as far as the number check and is refused there.
        const bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
        // Moves i onto the value, so that the loop's own ++i then steps past it. Call it once for
        // an option and only after testing hasValue, as it indexes args without a check.
        auto value = [&]() -> const std::string& { return args[++i]; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--has-window") {
            o.hasWindowQuery = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            if (!hasValue) return fail(a + " needs a value");
            const std::string& v = value();
            const size_t x = v.find('x');
            // For 1920x1080 the x is at index 4, so the parts are 1920 and 1080. Without an x both
            // become nullopt and fail the same test as a bad number.
            const auto w = x == std::string::npos ? std::nullopt : ParseInt(v.substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : ParseInt(v.substr(x + 1));
            if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
                return fail("--size needs WIDTHxHEIGHT in pixels, 64 to 16384, not '" + v + "'");
            o.width = *w;
            o.height = *h;
            o.sizeGiven = true;
        } else if (a == "--career") {
            if (!hasValue) return fail(a + " needs KEY=VALUE");
            const std::string& v = value();
            const size_t eq = v.find('=');
            // The split is at the first equals sign: A=B=C gives the key A and the text B=C. An
            // empty key is refused, an empty text is not.
            if (eq == std::string::npos || eq == 0) return fail("--career needs KEY=VALUE, not '" + v + "'");
            o.career.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--screenshot") {
            if (!hasValue) return fail(a + " needs a file name");
            o.screenshot = value();
        } else if (a == "--dump") {
            if (!hasValue) return fail(a + " needs a file name");
            o.dump = value();
        } else if (a == "--script" || a == "--profile" || a == "--scene" || a == "--seed" ||
                   a == "--frames") {
            if (!hasValue) return fail(a + " needs a value");
            const std::string& v = value();
            // An empty path would quietly mean the default one (the player's own profile).
            if (v.empty() && (a == "--script" || a == "--profile"))
                return fail(a + " needs a path, not an empty one");
            if (a == "--script") {
                o.script = v;
            } else if (a == "--profile") {
                o.profile = v;
            } else if (a == "--scene") {
                o.scene = v;
                o.sceneGiven = true;
            } else if (a == "--seed") {
                const auto n = ParseInt64(v);
                // Negatives must go before the cast, which would wrap -1 to the largest uint64_t.
                if (!n || *n < 0) return fail("--seed needs a whole number >= 0, not '" + v + "'");
                o.seed = static_cast<uint64_t>(*n);
            } else {
                const auto n = ParseInt(v);
                if (!n || *n < 0)
                    return fail("--frames needs a whole number >= 0, not '" + v + "'");
                o.frames = *n;
                o.framesGiven = true;
            }
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // These two queries skip the combination checks below, but a bad option or value anywhere on
    // the line has already failed in the loop.
    if (o.help || o.hasWindowQuery) return {o, {}};
    if (!o.headless) {
        if (!o.dump.empty()) return fail("--dump goes with --headless");
        if (o.demo && !o.script.empty()) return fail("--demo and --script exclude each other");
        if (o.demo) o.scene = HeadlessOptions::kDemoScene;
        if (o.framesGiven && o.screenshot.empty())
            return fail("--frames goes with --headless or --screenshot");
        o.window = true;
        // frames already holds kDefaultFrames, so only framesGiven tells whether the user chose
        // it; otherwise the window path gets 60 here.
        if (!o.framesGiven) o.frames = 60;
        return {o, {}};
    }
    if (!o.screenshot.empty() || o.fullscreen)
        return fail("--screenshot and --fullscreen need the window, not --headless");
    if (o.demo && !o.script.empty()) return fail("--demo and --script exclude each other");
    // scene starts out with a default name, so sceneGiven is what shows that the user asked for
    // one.
    if (o.demo && o.sceneGiven)
        return fail("--demo runs its own scene; --scene goes with --script");
    if (o.demo) o.scene = HeadlessOptions::kDemoScene;
    if (o.framesGiven && (o.demo || !o.script.empty()))
        return fail("--frames runs without a script; a script says its own frames");
    return {o, {}};
}

}  // namespace sl
