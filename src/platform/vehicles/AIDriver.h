#pragma once
// The AI driving a car: it claims the car's VehicleController and feeds it throttle, brake and
// steering every physics step. AI racers follow a waypoint route, cop cars chase the player,
// the autopilot drives the player's own car.
//
// Navigation modes (as the game sets them by number): 0 follows the route; 1 drives at the
// chase target at full speed; 2 follows the chase target, holding followDistance behind it. A
// chase or follow without a target falls back to the route; without a route the car stops.
// Far from its target (and with a road graph in the scene) it routes over the roads.
//
// Speed: every route point gets a corner speed from the curvature there (the arc that fits the
// corner within cornerCut metres of it, at corneringGrip of side acceleration); looking
// brakeLookAhead metres ahead, the car holds the highest speed from which it can brake into
// each coming corner at brakingDeceleration. maximumSpeed caps it (0: the car's own limit);
// pace scales the whole plan down.
// Steering: pure pursuit of a point a speed-dependent distance ahead on the route. A car ahead
// in its lane makes it move over, up to maxLaneOffset from the line, to the side that keeps the
// most room, and hold that car's speed until it is clear to pass.
//
// Detection: once every detectionInterval seconds it looks for live objects tagged targetTag
// within detectionRadius. Each one found joins targetsInZone (onTargetEnter the first time) and
// is reported to onTargetInRadius; then entries that are gone or hidden, or farther than 1.1 x
// the radius, leave (onTargetLeave, byDistance telling which) and when a distance test empties
// the list onZoneEmptied runs. The closest entry left becomes chaseTarget. The game's chase
// detection hangs on these hooks; ResetDriver clears the list and calls onReset.
//
// Stuck: asking for throttle but slower than stuckSpeed for stuckTime seconds counts as stuck.
// onStuck, when set, decides what to do; otherwise the car backs out for reverseTime with the
// wheel turned the other way, and after resetAfterAttempts tries in a row it is put back on its
// route at rest. A car the game holds (control off, engine off, handbrake set by code) is never
// stuck. SetThrottleInput overrides the throttle (cop cars back out this way).

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/vehicles/DrivingLine.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

enum class AINavigationMode : int { FollowWaypoints = 0, ChaseTarget = 1, FollowTarget = 2 };

class AIDriver : public Component {
public:
    AIDriver() = default;
    // An autopilot's driver (see drivesPlayer), set before the car is claimed.
    explicit AIDriver(bool drivesPlayer) : drivesPlayer(drivesPlayer) {}

    // ---- Route ---------------------------------------------------------------------------
    AINavigationMode navigationMode = AINavigationMode::FollowWaypoints;
    // Follows the TrackWaypoints on this object (its loop flag decides looping).
    void SetPath(GameObject* waypointContainer);
    // Follows fixed points. Without stopAtEnd the car drives through the last point at speed.
    void SetPoints(std::vector<Vec3> points, bool loop, bool stopAtEnd = true);
    // Drives to a point over the scene's roads (straight without a road graph) and stops there.
    void DriveTo(const Vec3& destination);
    void ClearPath();
    bool HasPath() const { return !line_.Empty(); }
    // At the end of a route that stops there, slow and within arriveDistance of it.
    bool Arrived() const;
    // The route as it drives it now, and the segment it is on (from point i to point i + 1).
    const std::vector<Vec3>& RoutePoints() const { return line_.Points(); }
    const DrivingLine& Line() const { return line_; }
    int CurrentSegment() const { return segment_; }
    // Times the car went round its looped route.
    int Laps() const { return laps_; }
    GameObject* GetPathObject() const { return pathObject_.Get(); }

    // ---- Targets -------------------------------------------------------------------------
    std::string targetTag = "Player";
    int detectionRadius = 50;  // metres
    float detectionInterval = 1.0f;
    std::vector<ObjectRef> targetsInZone;
    ObjectRef chaseTarget;
    float followDistance = 12.0f;

    std::function<void(GameObject& target)> onTargetInRadius;
    std::function<void(GameObject& target)> onTargetEnter;
    // target is null when its object was destroyed.
    std::function<void(GameObject* target, bool byDistance)> onTargetLeave;
    std::function<void()> onZoneEmptied;
    std::function<void()> onReset;

    // Runs a detection refresh now (the frame loop runs one every detectionInterval).
    void RefreshTargets();
    // Clears the targets, the stuck state and the throttle override; then onReset.
    void ResetDriver();

    // ---- Driving -------------------------------------------------------------------------
    float maximumSpeed = 0.0f;         // km/h; 0: the car's own limit
    // The share of the planned speed it drives at, everywhere on the route (0..1): a rival's
    // difficulty, the autopilot's pace. Corners slow it as much as straights.
    float pace = 1.0f;
    float corneringGrip = 9.0f;        // m/s^2 of side acceleration planned in corners
    float brakingDeceleration = 7.0f;  // m/s^2 planned when braking for a corner
    float brakeLookAhead = 160.0f;     // metres of route checked ahead
    float cornerCut = 10.0f;           // metres a corner may be cut by
    float steerLookAhead = 5.0f;       // metres ahead aimed at, standing still
    float steerLookAheadTime = 0.4f;   // plus this many seconds of travel
    float arriveDistance = 3.0f;
    bool avoidCars = true;
    // Boosts (nitro) while asking full throttle with the wheel near straight.
    bool useNitro = false;
    float maxLaneOffset = 4.5f;  // metres either side of the line it may move to pass

    // 1 (default): the driver's own throttle; 0..1 caps it; below 0 backs up at that throttle
    // with the steering mirrored, until set back to 0 or more.
    void SetThrottleInput(float v) { throttleInput_ = Clamp(v, -1.0f, 1.0f); }
    float GetThrottleInput() const { return throttleInput_; }

    bool stuckRecovery = true;
    float stuckSpeed = 5.0f;  // km/h
    float stuckTime = 3.0f;   // seconds
    float reverseTime = 1.5f;
    int resetAfterAttempts = 3;
    std::function<void(AIDriver&)> onStuck;
    // Places the car on its route at the nearest point, facing along it, at rest.
    void ResetToRoute();
    int StuckCount() const { return stuckCount_; }
    int ResetCount() const { return resetCount_; }
    bool IsRecovering() const { return recoverTimer_ > 0.0f; }

    // The player's car under the autopilot: the car is not marked AI-driven, so the player's
    // input comes back the moment this driver is disabled.
    bool drivesPlayer = false;

    // ---- Read-outs -----------------------------------------------------------------------
    float TargetSpeedKmh() const { return targetSpeed_ * 3.6f; }
    Vec3 AimPoint() const { return aim_; }
    const VehicleInputs& LastInputs() const { return inputs_; }
    VehicleController* GetVehicle() const { return vehicle_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void SyncPath();
    void SetLine(std::vector<Vec3> pts, bool loop, bool stopAtEnd);
    DrivingLine::Limits Limits() const;
    // The chase target to drive at now (mode 1 or 2 with a live target), else null.
    GameObject* ActiveTarget() const;
    void UpdateChaseLine(const Vec3& from, const Vec3& target, float dt);
    // The lane offset wanted round a car ahead (metres right of the line); may lower speedCap.
    float Avoidance(const Transform& self, const DrivingLine& line, const DrivingLine::Where& here,
                    float speed, float& speedCap) const;
    float MaxSteerAngle(float speedMs) const;
    void Drive(float dt);
    void Claim();

    Ref<VehicleController> vehicle_;
    ObjectRef pathObject_;
    DrivingLine line_;
    std::vector<Vec3> route_;  // the points of line_ as given (for change checks)
    bool routeLoop_ = false;
    int segment_ = -1;  // -1: not located yet
    int laps_ = 0;
    float lineCornerCut_ = 0.0f;
    float sinceSync_ = 0.0f;

    DrivingLine chaseLine_;  // road route toward a far chase target
    bool chaseRouting_ = false;
    Vec3 chaseRoutedTo_{0};
    float chaseRouteAge_ = 0.0f;
    int chaseSegment_ = -1;

    float detectAccumulator_ = 0.0f;
    float throttleInput_ = 1.0f;
    float stuckTimer_ = 0.0f;
    float recoverTimer_ = 0.0f;
    int attempts_ = 0;
    float sinceStuck_ = 0.0f;
    int stuckCount_ = 0;
    int resetCount_ = 0;

    float laneOffset_ = 0.0f;  // metres right of the line, easing toward what avoidance wants
    float targetSpeed_ = 0.0f;
    Vec3 aim_{0};
    VehicleInputs inputs_;
};

}  // namespace sl
