/*
 * Runs the fly verb as a command that the script runner calls again until it answers with
 * something other than Again. Each call parses the text afresh and looks up the helicopter and its
 * pilot. The first call claims the helicopter, settles the height to hold and hands the pilot a
 * route; later calls just poll for arrival or the time limit. Neither arriving nor running out of
 * time releases the claim, so the pilot goes on holding its place between lines until an off line.
 * The start time is the one value the command itself keeps between calls.
 */
#include "undercover/HeliScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptTargets.h"
#include "platform/vehicles/RoadNetwork.h"
#include "undercover/HeliPilot.h"
#include "undercover/HelicopterController.h"

namespace sl {

namespace {

constexpr double kTimeLimit = 300.0;   // game seconds a line may take
// The bend is the angle between the leg into a point and the leg out of it, so 0 is dead straight
// and 90 a square corner.
constexpr float kStraightTurn = 10.0f; // degrees: route points bending less are flown through

struct FlyArgs {
    enum class Kind { To, Point, Hold, Off } kind = Kind::Off;
    std::string name;
    float x = 0, z = 0;
    // Unset means that the line names no height and the held one stays, which is not the same as a
    // height of 0.
    std::optional<float> height;
    bool direct = false;
};

// Returns nothing and fills error when the line is malformed. It touches no world state, so the
// same function serves both the running command and the syntax check.
std::optional<FlyArgs> Parse(const std::string& args, std::string& error) {
    std::istringstream in(args);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    FlyArgs a;
    auto number = [&](size_t i, const char* what) -> std::optional<float> {
        // An index past the last word counts as a bad number, so a line ending in a bare "at" gets
        // the message instead of reading beyond the list.
        const auto v = i < w.size() ? ParseFloat(w[i]) : std::nullopt;
        if (!v || !std::isfinite(*v)) error = std::string("fly: ") + what + " must be a number";
        return v;
    };
    // The tail words shared by to and point: [at H] [direct].
    auto tail = [&](size_t i) -> bool {
        // The words may come in either order, and a repeated "at" lets the last height win.
        for (; i < w.size(); ++i) {
            if (w[i] == "direct") {
                a.direct = true;
            } else if (w[i] == "at") {
                const auto h = number(i + 1, "the height after at");
                if (!h) return false;
                if (*h < 0) {
                    error = "fly: the height must be 0 or more";
                    return false;
                }
                a.height = *h;
                // Steps over the number just read; the loop's own step then reaches the next word.
                // In "to Depot at 30 direct", i goes from 2 (at) to 3 here and to 4 (direct) in
                // the loop.
                ++i;
            } else {
                error = "fly: unexpected \"" + w[i] + "\" (at H, direct)";
                return false;
            }
        }
        return true;
    };
    if (w.empty()) {
        error = "fly takes to NAME, point X Z, hold H or off";
        return std::nullopt;
    }
    // The word count is part of each match, so "off now" or a bare "to" falls through to the
    // general error at the end.
    if (w[0] == "off" && w.size() == 1) {
        a.kind = FlyArgs::Kind::Off;
        return a;
    }
    if (w[0] == "hold" && w.size() == 2) {
        const auto h = number(1, "the height");
        if (!h) return std::nullopt;
        a.kind = FlyArgs::Kind::Hold;
        a.height = *h;
        return a;
    }
    if (w[0] == "to" && w.size() >= 2) {
        a.kind = FlyArgs::Kind::To;
        a.name = w[1];
        // A quoted name with spaces is not taken: object names here have none.
        if (!tail(2)) return std::nullopt;
        return a;
    }
    if (w[0] == "point" && w.size() >= 3) {
        const auto x = number(1, "X"), z = number(2, "Z");
        if (!x || !z) return std::nullopt;
        a.kind = FlyArgs::Kind::Point;
        a.x = *x, a.z = *z;
        if (!tail(3)) return std::nullopt;
        return a;
    }
    error = "fly takes to NAME, point X Z, hold H or off, not \"" + args + "\"";
    return std::nullopt;
}

// The street route from the helicopter to the goal, with the points that do not turn it
// dropped, so it slows only at corners; all of it at the held height.
std::vector<Vec3> StreetRoute(World& world, const Vec3& from, const Vec3& to) {
    const Route r = RoadNetwork::RouteBetween(world, {from.x, 0, from.z}, {to.x, 0, to.z});
    std::vector<Vec3> out;
    const std::vector<Vec3>& p = r.points;
    // Starts at 1 because point 0 is where the route begins, and the legs into and out of a point
    // need a neighbour on each side.
    for (size_t i = 1; i < p.size(); ++i) {
        if (i + 1 < p.size()) {
            const Vec3 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
            // A point within half a metre of the one before has no usable direction. Of two points
            // on the same corner the first is kept, as its outgoing leg is too short to judge, and
            // the second is dropped here.
            if (glm::length(a) < 0.5f) continue;
            if (glm::length(b) > 0.5f && Angle(a, b) < kStraightTurn) continue;
        }
        // The last point skips both tests above and so is kept however straight the way to it is.
        out.push_back(p[i]);
    }
    // A route of no points or one leaves nothing to follow, so the flight goes straight to the
    // goal; callers can rely on at least one point.
    if (out.empty()) out.push_back(to);
    return out;
}

// Both pointers are set or both are null; neither owns what it points to.
struct Flight {
    HelicopterController* heli = nullptr;
    HeliPilot* pilot = nullptr;
};

// Takes the first live helicopter found and gives it a pilot if it has none, so a scene need not
// place one. The added pilot flies nothing until it is claimed.
Flight FindHeli(World& world, std::string& error) {
    for (HelicopterController* h : world.FindComponents<HelicopterController>()) {
        if (!h->GetGameObject().IsLive()) continue;
        HeliPilot* p = h->GetGameObject().GetComponent<HeliPilot>();
        if (!p) p = &h->GetGameObject().AddComponent<HeliPilot>();
        return {h, p};
    }
    error = "there is no live helicopter in the scene";
    return {};
}

std::string FormatFixed(float v, int digits) {
    // Room for the largest finite float with one decimal: sign, 39 digits, point, decimal and end
    // mark make 43. Anything longer would be cut, not overrun.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
    return buf;
}

std::string Where(const Vec3& p) {
    return "(" + FormatFixed(p.x, 1) + ", " + FormatFixed(p.y, 1) + ", " + FormatFixed(p.z, 1) + ")";
}

}  // namespace

void RegisterHeliScriptCommands(ScriptRunner& runner) {
    // Held by pointer because the command has to write it in one call and read it in later ones.
    // There is one per registration, set anew by each line that starts a flight.
    auto started = std::make_shared<double>(0.0);
    runner.RegisterCommand(
        "fly",
        [started](World& world, const std::string& args, bool firstCall) -> ScriptResult {
            std::string error;
            const auto a = Parse(args, error);
            if (!a) return ScriptResult::Malformed(error);
            const Flight f = FindHeli(world, error);
            if (!f.heli) return ScriptResult::Failed("fly: " + error);
            HelicopterController& heli = *f.heli;
            HeliPilot& pilot = *f.pilot;
            Log& log = world.GetLog();
            if (firstCall) {
                if (a->kind == FlyArgs::Kind::Off) {
                    heli.Release(pilot);
                    log.Write("HeliPilot: off; the player flies");
                    return ScriptResult::Done();
                }
                // When the player was flying, the hold starts at the height the present engine
                // force settles at, 34.6 m for a force of 15 with a limit of 100. A pilot already
                // in charge keeps its height from the earlier line. This must run before the
                // claim, which would make Pilot() non-null.
                if (!heli.Pilot()) pilot.HoldHeight(heli.HoverHeight(heli.ForceNow()));
                heli.Claim(pilot);
                if (a->height) {
                    // Between a little over the floor (below it the push takes over) and the
                    // highest hover the force can give.
                    const float lo = heli.MinHeightLimit + 2.0f, hi = heli.HoverHeight(heli.HeightLimit) - 0.5f;
                    // With a floor of 10, a limit of 100 and gravity of 9.81 the range is 12 to
                    // 89.7 m: "at 3" holds 12 and "at 95" holds 89.7. The inner max keeps the
                    // range in order if the top falls below the bottom.
                    const float h = Clamp(*a->height, lo, std::max(lo, hi));
                    if (h != *a->height)
                        log.Write("HeliPilot: " + FormatFixed(*a->height, 1) + " m cannot be held; holding " +
                                  FormatFixed(h, 1) + " m");
                    pilot.HoldHeight(h);
                }
                const Vec3 here = heli.GetTransform().GetPosition();
                Vec3 goal = here;
                if (a->kind == FlyArgs::Kind::To) {
                    GameObject* target = ScriptTargets::FindOne(world, a->name, error);
                    if (!target) return ScriptResult::Failed("fly to " + a->name + ": " + error);
                    goal = target->GetTransform().GetPosition();
                } else if (a->kind == FlyArgs::Kind::Point) {
                    goal = {a->x, 0, a->z};
                }
                std::vector<Vec3> route;
                if (a->kind != FlyArgs::Kind::Hold)
                    route = a->direct ? std::vector<Vec3>{goal} : StreetRoute(world, here, goal);
                else
                    route = {here};
                // Street points and goals come with ground heights or 0, so all take the held
                // height. This has to follow the HoldHeight calls above.
                for (Vec3& p : route) p.y = pilot.HeldHeight();
                pilot.FlyRoute(std::move(route));
                *started = world.GetTime().time;
                log.Write("HeliPilot: flying to " + Where(pilot.Route().back()) + " over " +
                          std::to_string(pilot.Route().size()) + " points at " + FormatFixed(pilot.HeldHeight(), 1) +
                          " m");
                return ScriptResult::Again();
            }
            if (pilot.Arrived()) {
                log.Write("HeliPilot: there " + Where(heli.GetTransform().GetPosition()) + " after " +
                          FormatFixed(static_cast<float>(world.GetTime().time - *started), 1) + " s, " +
                          std::to_string(pilot.hits) + " hits");
                return ScriptResult::Done();
            }
            if (world.GetTime().time - *started > kTimeLimit)
                return ScriptResult::Failed("fly: not there after " + std::to_string(static_cast<int>(kTimeLimit)) +
                                            " s; at " + Where(heli.GetTransform().GetPosition()));
            return ScriptResult::Again();
        },
        [](const std::string& args) {
            // Checks the wording without a world; an error left untouched means the line is well
            // formed. Whether the named object exists shows only when the line runs.
            std::string error;
            Parse(args, error);
            return error;
        });
}

}  // namespace sl
