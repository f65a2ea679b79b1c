#pragma once
// The drift cars: one core for the player's car and the opponent's. Neither drives on wheels:
// each rides its own line through the course at fwdSpeed units a second (the scene moves it
// along its spline), and the game only sets that speed. A drift lowers the speed cap from
// maxFwdSpeed towards maxDriftSpeed at stoppingAccel per second; out of the drift the cap is
// back at once and the car climbs again at RPM_Multiplier x fwdAccel, so the entry verdict
// (which sets the factor) decides how fast the car comes out of each corner.
//
// Each car has a rev meter on the shared meter core (RevMeter.h) and shifts by itself when the
// meter passes fill 0.72. The player's meter judges each shift by the fill's colour and calls
// the car back, which holds the car for 0.3 s; the opponent's meter never judges, so the
// opponent shifts once and stays in gear 1.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "career/RevMeter.h"

namespace sl {

// Timed steps run by a plain game object that is not a scene component (the drift run's pieces
// are plain so a whole run can be played headless in a loop). Actions due in a step run in the
// order they were due; a tag lets a group be cancelled.
class Timeline {
public:
    void After(float seconds, std::function<void()> action, int tag = 0);
    void Cancel(int tag);
    void Step(float dt);
    void Clear() { items_.clear(); }
    size_t Pending() const { return items_.size(); }

private:
    struct Item {
        float at;
        uint64_t order;
        int tag;
        std::function<void()> action;
    };
    float now_ = 0.0f;
    uint64_t next_ = 0;
    std::vector<Item> items_;
};

class DriftCar;

// A drift car's rev meter. `judges` marks the player's: it paints the bands, judges shifts and
// the launch by colour and earns style points; the opponent's only moves its needle.
class DriftRevMeter {
public:
    static constexpr int32_t kEarlyPoints = 350;
    static constexpr int32_t kPerfectPoints = 850;
    // Before the launch the needle holds at 0.59 and bounces above 0.57; after it, 0.78 and 0.738.
    static constexpr float kLaunchCap = 0.59f, kLaunchTrigger = 0.57f;
    static constexpr float kShiftCap = 0.78f, kShiftTrigger = 0.738f;
    // The drift launch has two bands and no Late one: Early (0.513, 0.535), Perfect above 0.574.
    static constexpr MeterBands kDriftLaunchBands{0.513f, 0.535f, 0.574f};

    bool judges = false;
    bool isAccel = false;
    bool padelShift = false;
    bool launched = false;
    bool isTriggered = false;
    bool changingGear = false;
    bool RaceEnded = false;
    float RPMNeedleRotation = 0.0f;
    float MeterSpeed = 0.7f;
    float MeterStartSpeed = 130.0f;
    float MeterDownSpeed = 70.0f;
    float MeterUpSpeed = 70.0f;
    float shiftDelay = 0.4f;
    float fill_diff = kDefaultFillDiff;
    int32_t currentGear = 0;
    int32_t StylePoints = 0;
    BandColours FillColors{Color{1, 0.78f, 0.1f, 1}, Color{0.2f, 0.9f, 0.3f, 1}, Color{0.95f, 0.2f, 0.15f, 1}};
    Color fillColour{0.6f, 0.6f, 0.62f, 1};  // the fill image's colour
    bool glow = false;                       // the Early lamp
    std::vector<std::string> log;            // "Perfect Start", ... as the game logs them

    DriftCar* car = nullptr;
    Timeline* timeline = nullptr;
    uint64_t* randomState = nullptr;  // the run's generator, for the shift delays

    float Fill() const { return NeedleFill(RPMNeedleRotation, fill_diff); }
    void Update(float dt);
    void StarterLaunched();
    void ShiftNow(int32_t gear);
    void AddGoodPoints() { StylePoints += kEarlyPoints; }
    void AddPerfectPoints() { StylePoints += kPerfectPoints; }

private:
    void Paint(const MeterBands& bands, bool launchBands);
    void ShiftSequence(int32_t gear);
    void Judge(bool launch);
    int tag_ = 0;  // shift sequence generation: a newer one wins
};

struct DriftCarSpec {
    std::string CarName = "Car";
    Color color{0.8f, 0.8f, 0.8f, 1};
    float maxFwdSpeed = 200.0f;
    float maxDriftSpeed = 15.0f;
    float fwdAccel = 100.0f;
    float stoppingAccel = 200.0f;
    float RPM_Multiplier = 8.0f;  // before the first drift entry
    float Early_multiplier = 1.5f, Perfect_multiplier = 8.0f, late_multiplier = 0.5f;
    int32_t MaxGears = 3;
    std::vector<int32_t> GearSpeed{1, 2, 3, 4, 5};
    int32_t MeterUp = 30;
    int32_t MaxSpeed = 130;
};

enum class Entry { TooEarly = 0, Early = 1, Perfect = 2, Late = 3 };
enum class Exit { Waiting = 0, Early = 1, Perfect = 2, Late = 3, Drifting = 4 };

class DriftCar {
public:
    explicit DriftCar(const DriftCarSpec& spec, bool isPlayer);

    // The drift floor below the cap each entry verdict sets, and its factor.
    static float FloorOffset(Entry e);
    float MultiplierFor(Entry e) const;

    bool isPlayer;
    std::string CarName;
    float fwdSpeed = 0.0f;
    float maxFwdSpeed;
    float maxDriftSpeed;
    float fwdAccel;
    float stoppingAccel;
    float RPM_Multiplier;
    float Early_multiplier, Perfect_multiplier, late_multiplier;
    int32_t MaxGears;
    std::vector<int32_t> GearSpeed;
    int32_t currentgear = 0;
    bool changingGear = false;
    bool changeNow = false;
    bool GearDown = false;
    int32_t MeterUp;
    int32_t MaxSpeed;
    bool canControl = false;
    bool Drifting = false, canDriftLeft = false, canDriftRight = false;
    float DriftValue = 0.0f;
    bool isEnteringDrift = false;
    bool isBurnout = false;
    bool SpeedFx = false;
    bool smoke = false, skids = false;
    float distance = 0.0f;  // along the car's line
    int32_t shifts = 0;
    std::string engineClip = "idle";  // the clip its drift audio plays now
    DriftRevMeter meter;

    float ActualMaxSpeed() const { return actualMaxSpeed_; }
    void Attach(Timeline& timeline, uint64_t& randomState);

    void EnableControls();
    // The entry operations: factor and drift floor for the verdict (floor = cap now − 15/18/20).
    void EntryFor(Entry e);
    void StartDrift(bool left);
    void EndDrift();
    // The meter's shift verdict (player only): hold 0.3 s and move up a gear.
    void ShiftJudged(Verdict v);
    void Update(float dt);

private:
    void ChangeGear();
    float actualMaxSpeed_;
    Timeline* timeline_ = nullptr;
};

// Uniform numbers from the run's own state (splitmix64), so a seed replays a run exactly.
float RandomRange(uint64_t& state, float lo, float hi);
int32_t RandomInt(uint64_t& state, int32_t lo, int32_t hiInclusive);

}  // namespace sl
