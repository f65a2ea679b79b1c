#pragma once
// A drift run: the player's car and one opponent ride their lines through a course of corners.
// Each corner is a row of zones along the line; the player taps the drift button once to enter
// the drift (judged by the zone the car is in, Late by itself in the late zone) and once to
// leave it (Late forced in the late exit zone), and while drifting holds the gauge pedal to keep
// the gauge's needle in its band, which builds the corner's drift points (0..10). A corner
// under 5 points ends the run as a failed drift; whoever reaches the end zone first wins.
//
// Before all that, the start: tap the handbrake (arms the pedal), hold the pedal for a burnout
// (starts the countdown), tap the handbrake again in the green second. A tap on red or after
// the green second is a false start and the scene restarts after 3 s. The opponent launches by
// itself 0..0.7 s after green, and its skill decides its verdicts at every corner.
//
// Everything here is plain state stepped by Step(), so whole runs play headless in a loop; the
// drift scene's component (DriftRunner) moves the cars along their splines and draws the HUD
// from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "career/DriftCar.h"

namespace sl {

class Preferences;
struct GameManager;
struct LoadingLevel;

enum class TriggerType {
    DriftMode = 0,
    Warnig = 1,
    EarlyEnter = 2,
    PerfectEnter = 3,
    LateEnter = 4,
    EarlyExit = 5,
    PerfectExit = 6,
    LateExit = 7,
    PlaneTrigger = 8,
    Drifting = 9,
    EndTrigger = 10,
    End = 11,
};

struct DriftTriggers {
    TriggerType triggerType = TriggerType::Warnig;
    float from = 0, to = 0;  // along the course, units
    int32_t CurrentCorner = 0;
    bool isLeft = false;
    bool showTut = false;
    bool once = false;  // hint shown
    bool Contains(float d) const { return d >= from && d < to; }
};

// How a course is laid out, in course units (see the scale note in the architecture map).
struct DriftCourseLayout {
    float startStraight = 400;
    float straight = 300;     // between corners
    float warning = 60;       // the corner begins: the button is live
    float modeZone = 10;      // the drift camera switches
    float earlyEntry = 100;   // the Early entry zone: the opponent's drift begins here
    float window = 60;        // the other entry and exit zones
    float drifting = 200;     // mid-corner
    float endStraight = 300;  // after the last corner, up to the end zone
    float endZone = 40;
    float endCamera = 100;    // the finish approach camera, this far before the end zone
    std::vector<bool> corners{true, false, true, true, false, false};  // isLeft per corner
};

struct DriftCourse {
    std::vector<DriftTriggers> zones;
    float length = 0;  // to the far side of the end zone
    int32_t TotalCorners = 0;
    // Where corner c (0-based) turns, from its DriftMode zone to the end of its LateExit zone.
    std::vector<std::pair<float, float>> cornerSpans;
};

DriftCourse MakeDriftCourse(const DriftCourseLayout& layout);

enum class SkillLevel { Noob = 0, Intermediate = 1, Master = 2 };
const char* SkillName(SkillLevel s);
// The favourable draw: r in 0..17 is favourable for 5, 6, 9, 11, 14, 16, 17.
bool FavourableDraw(int32_t r);

// The drift gauge and its pedal: fill = v / 200, Points 0..10.
class Qz_DriftMeter {
public:
    bool shown = false;
    bool isAccel = false;
    bool AutoAccel = false;
    bool isTriggered = false;
    bool pedalActivated = false;  // Qz_DriftAccel.isActivated
    float RPMNeedleRotation = 0;  // v
    float MeterStartSpeed = 130, MeterUpSpeed = 70, MeterDownSpeed = 70;
    double Points = 1.2;
    float PointsSpeed = 20;
    double fillAmount = 0.69;

    float Fill() const { return RPMNeedleRotation / 200.0f; }
    void Show();  // each entry
    void Hide() { shown = false; }
    // One frame; writes the car's body swing (DriftValue).
    void Update(float dt, float& driftValue);
    void OnPedal(bool pressed) { isAccel = pressed && pedalActivated; }
    std::string PointsLabel() const;
};

// Two decimal places, nearest with ties to even.
double Round2(double v);

enum class ScoreType { Entry = 0, Exit = 1, Score = 2 };
enum class Tick { None, Early, Perfect, Late };  // the colour a board image shows

struct Qz_ScoreData {
    int32_t CurrentCorner = 0;
    std::vector<Tick> EntryImages, ExitImages, ScoreImages;
    std::vector<double> scores;
    void Resize(int32_t corners);
    // Returns true when the corner fails the run (a score under 5).
    bool AddScore(ScoreType kind, Verdict verdict, double score = 0);
};

// What the player does in one frame: taps are edges, pedals levels.
struct DriftInput {
    bool handbrakeTap = false;
    bool driftTap = false;
    bool pedalHeld = false;  // the start pedal before the launch, the gauge pedal after it
    bool driftHeld = false;  // the hold variant of the drift button
    bool resumeTap = false;  // the tutorial hint's button
    bool retryTap = false;   // the failed drift prompt's button
};

struct DriftRunSetup {
    DriftCourseLayout layout;
    DriftCarSpec player, opponent;
    int32_t countMax = 3;
    bool holdToDrift = false;  // the hold variant of the drift button
    std::string sceneName = "DriftRunway";
    float gaugeStartSpeed = 130, gaugeUpSpeed = 70, gaugeDownSpeed = 70, gaugePointsSpeed = 20;
};

class DriftRun {
public:
    // prefs, gm and level may be null (then nothing is stored or read).
    DriftRun(const DriftRunSetup& setup, uint64_t seed, Preferences* prefs, GameManager* gm, LoadingLevel* level);

    void Step(float dt, const DriftInput& in);

    // ---- what the scene shows ----
    DriftCourse course;
    DriftCar player, enemy;
    Qz_DriftMeter gauge;
    Qz_ScoreData board, enemyBoard;
    SkillLevel Skill = SkillLevel::Master;
    // Per corner, the opponent's generated verdicts and points.
    std::vector<Entry> enemyEntries;
    std::vector<Exit> enemyExits;
    std::vector<float> DriftPoints;

    // Start.
    int32_t countDown = 0;       // the count shown; -1 after the green second
    bool counting = false;       // StartRace running
    bool green = false;          // the light
    bool lightShown = false;
    bool falsestart = false;
    bool handbrakeInteractable = true;
    bool handbrakeOnce = false;
    bool handbrakeShown = false;  // after the intro
    bool pedalArmed = false;      // Qz_DriftPadel.isActivated
    bool pedalOnce = false;
    bool pedalShown = false;
    bool launched = false;
    bool enemyLaunched = false;
    bool uiShown = false;  // the intro is over
    int32_t camera = 0;    // 0..6, the live camera object

    // Drift button.
    Entry entry = Entry::TooEarly;
    Exit exit = Exit::Waiting;
    bool isEntered = false;
    bool interactable = false;
    bool buttonShown = false;
    bool pressedSprite = false;
    bool isLeft = false;
    int32_t tint = -1;  // -1 default, else the entry verdict's colour (0 Early, 1 Perfect, 2 Late)
    int32_t entryLabel = -1, exitLabel = -1;  // shown judgement labels (0 Early, 1 Perfect, 2 Late)
    int32_t nothingSounds = 0;  // taps that did nothing
    std::vector<std::string> log;

    // Tutorial hint.
    bool tutorialShown = false;

    // End.
    bool PlayerWin = false, EnemyWin = false;
    bool finished = false;    // the player reached the end zone
    bool failed = false;      // a corner scored under 5 (or the hold variant's wrong press)
    bool promptShown = false; // the failed drift's retry prompt
    bool winShown = false, loseShown = false;
    int32_t interstitialRequests = 0;
    float playerEndTime = 0, enemyEndTime = 0;  // game time each reached the end zone (0: not yet)
    std::string CurrentTime;
    // Set when the run hands over: the scene to load ("Loading") with the loading scene's level.
    std::string loadScene, loadLevel;

    // The race clock.
    bool timerRunning = false;
    float raceTime = 0;
    std::string TimerText() const;

    float Time() const { return time_; }

    // The drift button's operations (the zones and the scene call them).
    void OnClick();
    void OnPress(bool isPressed);
    void AutoEntry();
    void ForceExit();
    void FinishGame();
    void FinishEnemy();
    void ForceFinish();
    void RestartDrift();
    void ResumeGame() {
        tutorialShown = false;
        paused_ = false;
    }

private:
    void StartUp();
    void HandbrakeTap();
    void PedalPress(bool pressed);
    void StartRace();
    void CountTick();
    void DriftLaunch();
    void FalseStart();
    void LaunchEnemy();
    void PlayerZones();
    void EnemyZones();
    void PlayerZone(DriftTriggers& z);
    void EnemyZone(const DriftTriggers& z);
    void Hint(DriftTriggers& z);
    void EnterDrift(Entry e, bool fromTap);
    void StopTimer(bool record);
    void StopRun();
    void GenerateEntry();
    void GenerateExit();
    void GenerateScore(int32_t corner);
    void Load(const std::string& level);

    DriftRunSetup setup_;
    Preferences* prefs_;
    GameManager* gm_;
    LoadingLevel* level_;
    Timeline timeline_;
    uint64_t random_;
    float time_ = 0;
    bool UserEntered_ = false, UserExited_ = false;
    bool pedalPressing_ = false, gaugePressing_ = false, driftPressing_ = false;
    bool paused_ = false;
    bool resultsStarted_ = false, promptStarted_ = false, interstitialOnce_ = false;
    int32_t labelGen_ = 0;
};

}  // namespace sl
