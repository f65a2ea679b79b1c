/*
 * Turns the hub's race state into label texts, frame by frame. Update compares RaceRunning with
 * its value from the previous frame: when a race begins, StartCourse lays out the line and resets
 * both cars' progress. RefreshRace then has Advance move each car's progress along that line and
 * takes the place from the two distances. The line has to be laid before the first refresh,
 * because the progress records index into it.
 */
#include "missions/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "missions/MissionHost.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

namespace {

// Only a change reaches the text: the renderer and the dumps see a label written once.
void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get(); t && t->GetText() != text) t->SetText(text);
}

// The point of segment a-b nearest to p, as a fraction of the segment.
float Nearest(const Vec3& a, const Vec3& b, const Vec3& p, float& distance) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Two equal points have no length, so the fraction stays 0 instead of dividing by zero. On a
    // segment from x = 0 to x = 10, a point at x = 12 is clamped to 1, at distance 2.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    distance = glm::length(p - (a + ab * t));
    return t;
}

}  // namespace

std::string RaceHud::FormatRaceTime(double seconds) {
    // The tiny addition keeps a product that lands just under a whole tenth from losing it. 75.38
    // s gives 753 tenths, written 01:15.3; a negative time reads 00:00.0.
    const long long tenths = seconds > 0 ? static_cast<long long>(std::floor(seconds * 10.0 + 1e-6)) : 0;
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return out;
}

void RaceHud::CheckReferences(ReferenceCheck& check) const {
    check.Require(gameplayManager, "gameplayManager");
    check.Require(RacePanel, "RacePanel");
    check.Require(SpeedLabel, "SpeedLabel");
    check.Require(PositionLabel, "PositionLabel");
    check.Require(CheckpointLabel, "CheckpointLabel");
    check.Require(RaceTimeLabel, "RaceTimeLabel");
}

void RaceHud::StartCourse(const RaceData& race) {
    line_.clear();
    if (const GameObject* path = race.WaypointContainer.Get())
        if (const auto* waypoints = path->GetComponent<TrackWaypoints>()) line_ = waypoints->Points();
    // A single point makes no segment, so it is dropped before the fallback fills the line. If
    // that also yields fewer than two points, Advance does nothing.
    if (line_.size() < 2) {
        line_.clear();
        if (const GameObject* start = race.PlayerSpawn.Get()) line_.push_back(start->GetTransform().GetPosition());
        for (const ObjectRef& cp : race.CheckpointTriggers)
            if (const GameObject* gate = cp.Get()) line_.push_back(gate->GetTransform().GetPosition());
    }
    lineAlong_.assign(line_.size(), 0.0f);
    for (size_t k = 1; k < line_.size(); ++k) lineAlong_[k] = lineAlong_[k - 1] + glm::length(line_[k] - line_[k - 1]);
    player_ = ai_ = Follow{};
    place_ = 1;
}

void RaceHud::Advance(Follow& f, const Vec3& at) const {
    if (line_.size() < 2) return;
    // From one segment back to the window ahead; the nearest segment there is where the car is.
    const size_t first = f.segment > 0 ? f.segment - 1 : 0;
    // Measured from the end of the current segment, and fixed before the loop rewrites f.segment.
    // With points 50 m apart, a car in segment 2 and a window of 80, the limit is 150 + 80 = 230
    // m, so segments 1 to 4 are tried.
    const float reach = lineAlong_[std::min(f.segment + 1, line_.size() - 1)] + followWindow;
    float best = std::numeric_limits<float>::max();
    for (size_t s = first; s + 1 < line_.size() && lineAlong_[s] <= reach; ++s) {
        float d = 0;
        const float t = Nearest(line_[s], line_[s + 1], at, d);
        if (d < best) {
            best = d;
            f.segment = s;
            f.along = lineAlong_[s] + (lineAlong_[s + 1] - lineAlong_[s]) * t;
        }
    }
}

void RaceHud::RefreshRace(MissionHost& host) {
    const MissionFields& m = host.Mission();
    World& world = GetWorld();
    Write(RaceTimeLabel, FormatRaceTime(m.RaceElapsed(world.GetTime().time)));
    // The finish puts the chain back to its start: the count and the place hold what they were.
    if (m.RaceRunning) {
        const RaceData* race = m.Course(m.CurrentScenario);
        const size_t total = race ? race->CheckpointTriggers.size() : 0;
        Write(CheckpointLabel, std::to_string(std::max(m.CurrentCheckpoint, 0)) + "/" + std::to_string(total));
        if (const VehicleController* car = host.PlayerCar()) Advance(player_, car->GetTransform().GetPosition());
        const VehicleController* ai = m.AICar.Get();
        if (ai) Advance(ai_, ai->GetTransform().GetPosition());
        // With the player at 100.0 m, an AI car at 100.4 m leaves the place at 1, and one at 100.6
        // m makes it 2.
        place_ = ai && ai_.along > player_.along + kLevel ? 2 : 1;
    }
    const size_t i = static_cast<size_t>(place_ - 1);
    Write(PositionLabel, i < PositionTerms.size() ? Translate(world, PositionTerms[i]) : std::to_string(place_));
}

void RaceHud::Update() {
    MissionHost* host = gameplayManager.Get();
    if (!host) return;
    if (VehicleController* car = host->PlayerCar())
        Write(SpeedLabel, std::to_string(std::lround(car->GetSpeed())));

    const MissionFields& m = host->Mission();
    if (m.RaceRunning && !wasRunning_)
        if (const RaceData* race = m.Course(m.CurrentScenario)) StartCourse(*race);
    // The finish's frame writes the final values once more; then they hold.
    if (m.RaceRunning || wasRunning_) RefreshRace(*host);
    // Stored after both tests above, which need the previous frame's value; set earlier, it would
    // hide the start of a race.
    wasRunning_ = m.RaceRunning;
    Show(RacePanel, m.RaceRunning);
}

}  // namespace sl
