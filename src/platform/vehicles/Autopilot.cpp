/*
 * Steers the player's car by giving an AI driver on the same object routes to follow or a car to
 * chase. Engaging finds the player car, puts an autopilot component on it and calls Begin, which
 * sets up the driver and makes the first plan. Update then compares the goal with the planned
 * fields on each frame and plans again only where they differ, so whatever clears a path must
 * clear those fields too. Providers and pace are kept per world, not per component, and so survive
 * a change of car.
 */
#include "platform/vehicles/Autopilot.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {

namespace {

// A point goal as the log names it: "the point (x, z)".
std::string PointName(const Vec3& p) {
    // Each coordinate is rounded to one decimal, so x 12.34 and z -5 give "the point (12.3,
    // -5.0)". A text too long for the buffer is cut short, not written past its end.
    char text[64];
    std::snprintf(text, sizeof text, "the point (%.1f, %.1f)", p.x, p.z);
    return text;
}

// Kept in order of registration, which is also the order of priority when CurrentObjective asks
// them.
struct Providers {
    std::vector<std::pair<ObjectRef, AutopilotObjectiveProvider>> list;
};

// The AI driver's own refresh interval, given back when a chase ends.
constexpr float kDetectionInterval = 1.0f;

// Held apart from any driver, so a pace set while nothing is engaged is picked up by the next
// Begin.
struct PaceSetting {
    float pace = 1.0f;
};

// The registered player vehicle comes first; the "Player" tag is the fallback when none is
// registered. The result is null when the tagged object carries no VehicleController, so callers
// must check it.
VehicleController* PlayerCar(World& world) {
    if (VehicleController* vc = VehicleSceneManager::GetPlayerVehicle(world)) return vc;
    if (GameObject* o = world.FindWithTag("Player")) return o->GetComponent<VehicleController>();
    return nullptr;
}

}  // namespace

// ---- Objective providers --------------------------------------------------------------------

void Autopilot::RegisterObjectiveProvider(World& world, GameObject& owner,
                                          AutopilotObjectiveProvider provider) {
    world.Static<Providers>().list.emplace_back(ObjectRef(&owner), std::move(provider));
}

// Removes every entry of this owner, however many it registered; the rest keep their order and so
// their priority.
void Autopilot::UnregisterObjectiveProviders(World& world, GameObject& owner) {
    auto& list = world.Static<Providers>().list;
    const ObjectRef ref(&owner);
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == ref; }),
        list.end());
}

// Drops entries whose owner is gone, then asks the providers in order and returns the first answer
// that still holds something after dead references are removed. A provider that offers only
// destroyed checkpoints therefore doesn't block those behind it.
AutopilotObjective Autopilot::CurrentObjective(World& world) {
    auto& list = world.Static<Providers>().list;
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e.first.Get(); }),
        list.end());
    // By index: a provider may register another.
    for (size_t i = 0; i < list.size(); ++i) {
        // Calling an empty std::function would throw.
        if (!list[i].second) continue;
        AutopilotObjective o = list[i].second(world);
        o.checkpoints.erase(std::remove_if(o.checkpoints.begin(), o.checkpoints.end(),
                                           [](const ObjectRef& r) { return !r.Get(); }),
                            o.checkpoints.end());
        // A ram target that exists but is no longer live is dropped before the Empty test, so it
        // can't win over a later provider.
        if (const GameObject* ram = o.ram.Get(); ram && !ram->IsLive()) o.ram.Reset();
        if (!o.Empty()) return o;
    }
    return {};
}

// ---- Pace -----------------------------------------------------------------------------------

void Autopilot::SetPace(World& world, float pace) {
    // A pace of 0 becomes 0.05 and 3 becomes 1. An engaged driver gets the clamped value at once,
    // through GetPace.
    world.Static<PaceSetting>().pace = Clamp(pace, 0.05f, 1.0f);
    if (Autopilot* ap = Find(world))
        if (AIDriver* d = ap->driver_.Get()) d->pace = GetPace(world);
}

float Autopilot::GetPace(World& world) { return world.Static<PaceSetting>().pace; }

// ---- Engaging -------------------------------------------------------------------------------

Autopilot* Autopilot::Engage(World& world, std::string* error) {
    return EngageOn(world, Goal::Objective, nullptr, {}, error);
}

Autopilot* Autopilot::EngageTo(World& world, GameObject& destination, std::string* error) {
    return EngageOn(world, Goal::Object, &destination, {}, error);
}

Autopilot* Autopilot::EngageToPoint(World& world, const Vec3& point, std::string* error) {
    return EngageOn(world, Goal::Point, nullptr, point, error);
}

// Shared end of the three Engage calls. A car that already has an autopilot reuses it, so engaging
// again just replaces the goal. The error text is written only on failure and may be null;
// destination is null unless the goal is an object.
Autopilot* Autopilot::EngageOn(World& world, Goal goal, GameObject* destination, const Vec3& point,
                               std::string* error) {
    VehicleController* car = PlayerCar(world);
    if (!car) {
        if (error) *error = "no player car";
        return nullptr;
    }
    GameObject& obj = car->GetGameObject();
    Autopilot* ap = obj.GetComponent<Autopilot>();
    if (!ap) ap = &obj.AddComponent<Autopilot>();
    ap->SetEnabled(true);
    ap->Begin(goal, destination, point);
    return ap;
}

// Goes through the autopilots of the whole world, not just the one on the current player car, so
// one still enabled on an earlier car is stopped as well.
void Autopilot::Disengage(World& world) {
    for (Autopilot* ap : world.FindComponents<Autopilot>()) {
        if (!ap->IsEnabled()) continue;
        ap->Release();
        ap->SetEnabled(false);
    }
}

Autopilot* Autopilot::Find(World& world) {
    VehicleController* car = PlayerCar(world);
    if (!car) return nullptr;
    Autopilot* ap = car->GetComponent<Autopilot>();
    return ap && ap->IsEnabled() ? ap : nullptr;
}

// Starts or restarts an engagement: picks the driver, silences the car's other AI drivers, resets
// driver and plan state, then makes the first plan. It must cope with being called while already
// engaged.
void Autopilot::Begin(Goal goal, GameObject* destination, const Vec3& point) {
    goal_ = goal;
    destination_ = destination;
    point_ = point;
    GameObject& obj = GetGameObject();
    // A driver kept from an earlier engagement is used again; failing that, one on the car marked
    // drivesPlayer, and only then is a new one added.
    if (!driver_) {
        for (AIDriver* d : obj.GetComponents<AIDriver>())
            if (d->drivesPlayer) driver_ = d;
        if (!driver_) driver_ = &obj.AddComponent<AIDriver>(true);
    }
    // The car's own AI (a cop car lent to the player) would fight over the wheel.
    for (AIDriver* d : obj.GetComponents<AIDriver>()) {
        // Drivers that are already off are not recorded, so Release won't switch on something that
        // was off before. It also keeps a second Begin from listing the same driver twice.
        if (d == driver_.Get() || !d->IsEnabled()) continue;
        d->SetEnabled(false);
        suspended_.push_back(d);
    }
    AIDriver& drv = *driver_;
    drv.pace = GetPace(GetWorld());
    drv.navigationMode = AINavigationMode::FollowWaypoints;
    drv.targetTag.clear();
    drv.chaseTarget.Reset();
    drv.detectionInterval = kDetectionInterval;
    drv.SetThrottleInput(1.0f);  // a backing-up a game step asked for ends with the engagement
    drv.SetEnabled(true);
    // With the path cleared, the planned fields must go too: otherwise PlanObjective would find
    // its checkpoints unchanged, return early and leave the driver without a route.
    plannedCheckpoints_.clear();
    plannedPoint_.reset();
    plannedMarker_.Reset();
    description_.clear();
    drv.ClearPath();
    if (goal_ == Goal::Object) {
        if (destination) PlanTo(destination->GetTransform().GetPosition(), destination->GetName());
    } else if (goal_ == Goal::Point) {
        PlanTo(point_, PointName(point_));
    } else {
        PlanObjective();
    }
    GetLog().Write("Autopilot: on, heading for " +
                   (description_.empty() ? "nothing" : description_));
}

// Undoes Begin: the autopilot's driver goes off and the suspended ones that still exist come back
// on. Clearing the list makes a second call harmless to them, and driver_ is kept for the next
// Begin.
void Autopilot::Release() {
    if (AIDriver* d = driver_.Get()) d->SetEnabled(false);
    for (const Ref<AIDriver>& r : suspended_)
        if (AIDriver* d = r.Get()) d->SetEnabled(true);
    suspended_.clear();
}

// ---- Planning -------------------------------------------------------------------------------

void Autopilot::PlanTo(const Vec3& point, const std::string& what) {
    // Chase mode has to end first, since the route is meant for a driver that follows waypoints.
    ChaseCar(nullptr);
    if (AIDriver* d = driver_.Get()) d->DriveTo(point);
    plannedCheckpoints_.clear();
    // plannedMarker_ is left alone here; PlanObjective sets or resets it after the call, depending
    // on where the point came from.
    plannedPoint_ = point;
    description_ = what;
}

// Called on every objective frame, so it returns early when the driver is already in the wanted
// state. Without that, a chase would be restarted each frame.
void Autopilot::ChaseCar(GameObject* car) {
    AIDriver* d = driver_.Get();
    if (!d) return;
    if (!car) {
        if (d->navigationMode == AINavigationMode::FollowWaypoints) return;
        d->navigationMode = AINavigationMode::FollowWaypoints;
        d->chaseTarget.Reset();
        d->detectionInterval = kDetectionInterval;
        return;
    }
    if (d->navigationMode == AINavigationMode::ChaseTarget && d->chaseTarget.Get() == car) return;
    d->ClearPath();
    d->navigationMode = AINavigationMode::ChaseTarget;
    d->chaseTarget = car;
    // The autopilot's driver looks for no targets of its own: a refresh would only drop this one.
    d->detectionInterval = std::numeric_limits<float>::infinity();
    // Forgetting the old plan means that the first route after the chase counts as new and is laid
    // again, since the path was cleared above.
    plannedCheckpoints_.clear();
    plannedPoint_.reset();
    plannedMarker_.Reset();
    description_ = "ramming " + car->GetName();
}

IndicatorRenderer* Autopilot::Hud() {
    // A scene search every frame would cost more than the rest of the autopilot.
    IndicatorRenderer* hud = hud_.Get();
    // When nothing is found the reference stays null and the next call searches again, so a HUD
    // created later is picked up.
    if (!hud || !hud->GetGameObject().IsLive()) {
        hud = IndicatorRenderer::Find(GetWorld());
        hud_ = hud;
    }
    return hud;
}

// Tries the sources in a fixed order: car to ram, checkpoints, point, nearest HUD marker, nothing.
// Each branch first checks whether its plan already stands and leaves the driver alone if so.
void Autopilot::PlanObjective() {
    AIDriver* drv = driver_.Get();
    if (!drv) return;
    World& world = GetWorld();
    const Vec3 here = GetTransform().GetPosition();
    const AutopilotObjective objective = CurrentObjective(world);

    if (GameObject* ram = objective.ram.Get()) {
        ChaseCar(ram);
        return;
    }
    ChaseCar(nullptr);
    if (!objective.checkpoints.empty()) {
        // Compares the objects, not their positions. Passing the first of three checkpoints leaves
        // a list of two, which differs and brings a new route from the car's present place.
        if (objective.checkpoints == plannedCheckpoints_) return;
        // Along the roads from each checkpoint to the next, and on through the last at speed.
        std::vector<Vec3> pts{here};
        Vec3 prev = here;
        for (const ObjectRef& cp : objective.checkpoints) {
            const Vec3 at = cp->GetTransform().GetPosition();
            const Route r = RoadNetwork::RouteBetween(world, prev, at);
            // A leg's first point is skipped because it repeats the place where the leg starts: a
            // route of 4 points adds 3. The test for empty keeps the start iterator from passing
            // the end.
            pts.insert(pts.end(), r.points.begin() + (r.points.empty() ? 0 : 1), r.points.end());
            prev = at;
        }
        drv->SetPoints(std::move(pts), false, false);
        plannedCheckpoints_ = objective.checkpoints;
        plannedPoint_.reset();
        plannedMarker_.Reset();
        description_ = "checkpoint " + objective.checkpoints.front()->GetName();
        return;
    }
    if (objective.point) {
        // Measured from the planned point, not from last frame's, so slow drift adds up: a point
        // moving 0.5 a frame in a straight line is planned again on the fourth frame. A plan made
        // for a marker doesn't count as this one, even at the same place.
        if (plannedPoint_ && plannedCheckpoints_.empty() && !plannedMarker_ &&
            Distance(*plannedPoint_, *objective.point) < 2.0f)
            return;
        PlanTo(*objective.point, "objective point");
        plannedMarker_.Reset();
        return;
    }
    // Nothing given: the nearest point the HUD marks.
    IndicatorTarget* nearest = nullptr;
    if (IndicatorRenderer* hud = Hud()) {
        float best = std::numeric_limits<float>::infinity();
        for (IndicatorTarget* t : hud->Targets()) {
            // A marker on the player's own car would be the nearest nearly always and hold the car
            // where it is.
            if (&t->GetGameObject().GetRoot() == &GetGameObject().GetRoot()) continue;
            const float d = Distance(t->Point(), here);
            if (d < best) {
                best = d;
                nearest = t;
            }
        }
    }
    if (nearest) {
        const Vec3 at = nearest->Point();
        // A moving marker is followed in steps of 5 units; a different marker is planned at once,
        // even if it stands close to the old one.
        if (plannedMarker_.Get() == &nearest->GetGameObject() && plannedPoint_ &&
            Distance(*plannedPoint_, at) < 5.0f)
            return;
        PlanTo(at, "marker " + nearest->GetGameObject().GetName());
        plannedMarker_ = &nearest->GetGameObject();
        return;
    }
    // Runs once when the last target disappears. Emptying the planned fields lets the same target
    // count as new if it returns.
    if (drv->HasPath() || plannedPoint_ || !plannedCheckpoints_.empty()) {
        drv->ClearPath();
        plannedCheckpoints_.clear();
        plannedPoint_.reset();
        plannedMarker_.Reset();
    }
    description_ = "nothing";
}

void Autopilot::Update() {
    World& world = GetWorld();
    VehicleController* player = PlayerCar(world);
    if (player && &player->GetGameObject() != &GetGameObject()) {
        // The player's car changed: carry on in the new one.
        const Goal goal = goal_;
        GameObject* dest = destination_.Get();
        // Release comes before the new engagement so that the old car gets its own AI drivers
        // back. The goal, destination and point are carried over.
        Release();
        SetEnabled(false);
        EngageOn(world, goal, dest, point_, nullptr);
        return;
    }
    if (goal_ == Goal::Point) {
        if (!plannedPoint_) PlanTo(point_, PointName(point_));
        return;
    }
    if (goal_ == Goal::Object) {
        GameObject* dest = destination_.Get();
        if (!dest) {
            // HasPath limits the log line to the frame in which the path is dropped.
            if (AIDriver* d = driver_.Get(); d && d->HasPath()) {
                d->ClearPath();
                GetLog().Write("Autopilot: destination gone, stopping");
            }
            description_ = "nothing";
            return;
        }
        const Vec3 at = dest->GetTransform().GetPosition();
        // A destination that moves is followed by planning again once it is more than 5 units from
        // the planned point.
        if (!plannedPoint_ || Distance(*plannedPoint_, at) > 5.0f) PlanTo(at, dest->GetName());
        return;
    }
    PlanObjective();
}

}  // namespace sl
