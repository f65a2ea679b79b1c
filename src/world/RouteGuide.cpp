/*
 * Each frame Update reads the car, the goal and the hidden state, then does the least that will
 * serve: nothing, a new Lay, or Search followed by Lay. Search fills points_ and arc_ in step, and
 * Progress and Lay measure along them. Lay needs goal_ set, which Search does. Hide takes down the
 * markers, beacon and arrow aim but keeps the route, so coming back to the same goal on the same
 * route needs no search.
 */
#include "world/RouteGuide.h"

#include <cmath>
#include <limits>

#include "missions/MissionKind.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

// Projects p onto the segment and clamps to its ends: from x 0 to x 10, a p at x 4 gives t 0.4 and
// a p at x 12 gives t 1. Coinciding ends give t 0 and the point a, which avoids dividing by zero.
Vec3 ClosestOn(const Vec3& a, const Vec3& b, const Vec3& p, float* t) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    *t = len2 > 1e-8f ? Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
    return a + ab * *t;
}

// The marked object standing at a point the kind gives (a delivery's drop-off zone).
ObjectRef MarkedAt(GameplayManager& hub, const Vec3& point) {
    if (IndicatorRenderer* ind = hub.HudIndicator.Get())
        for (IndicatorTarget* t : ind->Targets())
            if (Distance(t->GetTransform().GetPosition(), point) < 0.5f) return &t->GetGameObject();
    return {};
}

}  // namespace

std::optional<RouteGoal> RouteGuide::HubGoal(GameplayManager& hub) {
    for (const ObjectRef& r : hub.RemainingCheckpoints())
        if (GameObject* o = r.Get()) return RouteGoal{o->GetTransform().GetPosition(), r};
    if (const MissionKind* kind = FindMissionKind(hub.GetWorld(), hub.CurrentMissionType())) {
        // A kind that leaves the point unset does not end the lookup; the race point on offer is
        // tried next.
        AutopilotObjective o;
        kind->Objective(hub, o);
        if (o.point) return RouteGoal{*o.point, MarkedAt(hub, *o.point)};
    }
    if (OWMissionManager* calls = hub.missionManager.Get())
        if (GameObject* point = calls->CurrentRacePoint(); point && point->IsLive())
            return RouteGoal{point->GetTransform().GetPosition(), point};
    return std::nullopt;
}

bool RouteGuide::HubHides(GameplayManager& hub) {
    const IndicatorRenderer* ind = hub.HudIndicator.Get();
    if (!ind || !ind->visible) return true;  // the menu, the garage and the map turn it off
    for (const ObjectRef& screen : {hub.MainMenuScreen, hub.GarageMainUI, hub.MapMain})
        if (const GameObject* o = screen.Get(); o && o->IsLive()) return true;
    const CarCamera* cam = hub.Cam.Get();
    const Camera* main = Camera::Main(hub.GetWorld());
    return !cam || !main || &main->GetGameObject() != &cam->GetGameObject();
}

void RouteGuide::CheckReferences(ReferenceCheck& check) const {
    check.Require(Hub, "Hub");
    check.RequireAll(RouteMarkers, "RouteMarkers");
    check.Require(RouteBeacon, "RouteBeacon");
}

// Off-route distance is compared in x and z only, so a height difference does not count as
// straying. The result is an arc length: with arc_ at 0, 30 and 50 and the nearest point halfway
// along the second segment, it is 40. On a tie the earlier segment stays.
float RouteGuide::Progress(const Vec3& p, float* off, size_t* segment) const {
    float best = std::numeric_limits<float>::max(), at = 0.0f;
    size_t seg = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        float t = 0.0f;
        const Vec3 q = ClosestOn(points_[i], points_[i + 1], p, &t);
        const float d = glm::length(Vec2(q.x - p.x, q.z - p.z));
        if (d < best) {
            best = d;
            at = arc_[i] + (arc_[i + 1] - arc_[i]) * t;
            seg = i;
        }
    }
    // A single point has no segment for the loop, so its distance is taken here; otherwise off
    // would stay at the float maximum and Update would search again every frame.
    if (points_.size() == 1) best = glm::length(Vec2(points_[0].x - p.x, points_[0].z - p.z));
    if (off) *off = best;
    if (segment) *segment = seg;
    return at;
}

void RouteGuide::Search(const Vec3& car, const RouteGoal& goal) {
    ++searches_;
    goal_ = goal;
    points_.clear();
    arc_.clear();
    laidAt_ = -1.0f;
    const Route r = RoadNetwork::RouteBetween(GetWorld(), car, goal.point);
    // The route runs car, car's road point, junctions, goal's road point, goal: only the part on
    // the road is drawn, from the one road point to the other. Without a road to follow there
    // is only the beacon.
    const RoadGraph* graph = RoadNetwork::Find(GetWorld());
    Vec3 carRoad, goalRoad;
    if (r.found && graph && graph->NearestEdge(car, &carRoad) >= 0 &&
        graph->NearestEdge(goal.point, &goalRoad) >= 0) {
        auto push = [this](const Vec3& q) {
            // Points within a millimetre of the last one are dropped, so the route gets no
            // segments of almost no length.
            if (points_.empty() || Distance(points_.back(), q) > 1e-3f) points_.push_back(q);
        };
        push(carRoad);
        for (const Vec3& q : r.points) {
            Vec3 on;
            graph->NearestEdge(q, &on);
            // A route point is kept only if it coincides with its own nearest road point, which
            // drops the car and the goal when they stand off the road.
            if (Distance(on, q) < 1e-3f) push(q);
        }
        push(goalRoad);
    }
    float s = 0.0f;
    // arc_ gets one entry per point, starting at 0; legs of 30 and 20 give 0, 30, 50.
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) s += Distance(points_[i - 1], points_[i]);
        arc_.push_back(s);
    }
}

void RouteGuide::Lay(const Vec3& car) {
    size_t seg = 0;
    const float at = Progress(car, nullptr, &seg);
    // The first bend ahead that deserves the name; the end of the route if none is left.
    turn_.reset();
    if (!points_.empty()) {
        // Starts at the end of the car's current segment and leaves out the last point, which has
        // no way out to compare.
        for (size_t i = seg + 1; i + 1 < points_.size() && !turn_; ++i) {
            const Vec3 in = points_[i] - points_[i - 1], out = points_[i + 1] - points_[i];
            if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
            const float cosA = glm::dot(glm::normalize(in), glm::normalize(out));
            // A smaller cosine is a sharper bend: at 25 degrees the mark is about 0.906, so a
            // right angle (0) is a turn and a 10 degree bend (0.985) is not. A bend less than a
            // metre ahead is passed over, so the arrow moves on to the next one.
            if (cosA < std::cos(turnAngle * kDeg2Rad) && arc_[i] > at + 1.0f) turn_ = points_[i];
        }
        if (!turn_) turn_ = points_.back();
    } else if (goal_) {
        turn_ = goal_->point;
    }

    // Markers sit at whole multiples of the spacing along the route, so they stay put while the
    // car drives past them.
    const float total = arc_.empty() ? 0.0f : arc_.back();
    // The first multiple of the spacing beyond the car: at 20 with spacing 9 this is 27, then 36
    // and 45.
    float s = (std::floor(at / markerSpacing) + 1.0f) * markerSpacing;
    size_t seg2 = seg;
    for (const ObjectRef& ref : RouteMarkers) {
        GameObject* m = ref.Get();
        if (!m) continue;
        // s does not advance here, so once one marker is past the end the rest of the pool is
        // switched off too. A route of no points or one has total 0 and always lands here, which
        // keeps the indexing below within points_.
        if (s >= total - 1.0f) {
            m->SetActive(false);
            continue;
        }
        while (seg2 + 2 < arc_.size() && arc_[seg2 + 1] < s) ++seg2;
        const Vec3 a = points_[seg2], b = points_[seg2 + 1];
        const float len = arc_[seg2 + 1] - arc_[seg2];
        const float t = len > 1e-4f ? (s - arc_[seg2]) / len : 0.0f;
        m->GetTransform().SetPosition(a + (b - a) * t + Vec3(0, markerLift, 0));
        // Yaw from the segment's direction: 0 along +z, 90 along +x.
        m->GetTransform().SetRotation(Euler(0, std::atan2(b.x - a.x, b.z - a.z) * kRad2Deg, 0));
        m->SetActive(true);
        s += markerSpacing;
    }
    if (GameObject* beacon = RouteBeacon.Get()) {
        beacon->GetTransform().SetPosition(goal_->point + Vec3(0, beaconHeight * 0.5f, 0));
        beacon->SetActive(true);
    }
    laidAt_ = at;
    Aim(goal_->marked, turn_);
}

void RouteGuide::Aim(const ObjectRef& marked, const std::optional<Vec3>& at) {
    IndicatorTarget* target = nullptr;
    if (GameObject* o = marked.Get()) target = o->GetComponent<IndicatorTarget>();
    // The previous target's aim is cleared before a new one is set, so at most one arrow follows
    // the route.
    if (IndicatorTarget* old = aimed_.Get(); old && old != target) old->offScreenAim.reset();
    aimed_ = target;
    if (target) target->offScreenAim = at;
}

void RouteGuide::Hide() {
    for (const ObjectRef& ref : RouteMarkers)
        if (GameObject* m = ref.Get()) m->SetActive(false);
    if (GameObject* beacon = RouteBeacon.Get()) beacon->SetActive(false);
    Aim({}, std::nullopt);
    turn_.reset();
    shown_ = false;
}

void RouteGuide::OnDisable() { Hide(); }

void RouteGuide::Update() {
    GameplayManager* hub = Hub.Get();
    GameObject* car = nullptr;
    if (carSource) {
        car = carSource();
    } else if (VehicleController* vc = VehicleSceneManager::GetPlayerVehicle(GetWorld())) {
        car = &vc->GetGameObject();
    }
    std::optional<RouteGoal> goal;
    if (goalSource)
        goal = goalSource();
    else if (hub)
        goal = HubGoal(*hub);
    const bool hidden = hiddenSource ? hiddenSource() : (!hub || HubHides(*hub));
    if (hidden || !car || !car->IsLive() || !goal) {
        // Checking both flags keeps Hide from running again on every hidden frame.
        if (shown_ || aimed_) Hide();
        // Forgetting the goal makes the next one count as new and searches afresh, even at the
        // same place. While merely hidden the goal is kept.
        if (!goal) goal_.reset();
        return;
    }
    const Vec3 p = car->GetTransform().GetPosition();
    // Compared with the goal of the last search, not of the last frame, so slow movement adds up:
    // steps of 0.5 m trigger a search on the fifth.
    const bool newGoal = !goal_ || goal_->marked != goal->marked ||
                         Distance(goal_->point, goal->point) > goalMoved;
    float off = 0.0f;
    if (!newGoal && !points_.empty()) Progress(p, &off, nullptr);
    if (newGoal || off > strayDistance) {
        Search(p, *goal);
    } else if (shown_ && laidAt_ >= 0.0f && !points_.empty()) {
        // Lay again only once the car has moved on by part of a spacing.
        if (std::fabs(Progress(p, nullptr, nullptr) - laidAt_) < markerSpacing * 0.5f) return;
    } else if (shown_ && points_.empty()) {
        // With no road route the beacon and arrow depend on the goal alone, so nothing changes
        // until it does.
        return;
    }
    Lay(p);
    shown_ = true;
}

}  // namespace sl
