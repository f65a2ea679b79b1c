#pragma once
// The race read-out on the HUD: the driven car's speed (km/h, also in the city), and while a
// street race runs its panel with the race position against the AI racer, the checkpoints
// passed of the course's and the race clock from the start signal (mm:ss.t). Outside a race
// the panel is hidden; at the finish its labels keep the final values.
//
// The position compares how far each car has come along the course's line (the AI's
// waypoints, else the start and the checkpoints), each followed forward from where it was
// last seen, so a course that crosses itself never moves a car onto its later leg.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace sl {

class MissionHost;
class Text;
struct RaceData;

class RaceHud : public Component {
public:
    InterfaceRef<MissionHost> gameplayManager;  // the hub
    ObjectRef RacePanel;                         // shown while a race runs
    Ref<Text> SpeedLabel;
    Ref<Text> PositionLabel;
    Ref<Text> CheckpointLabel;
    Ref<Text> RaceTimeLabel;
    // The terms for 1st, 2nd, ... by place; a place past the list shows its number.
    std::vector<std::string> PositionTerms{"RacePosition1", "RacePosition2"};
    // Within this many metres the cars count as level, and level is the player's: side by side
    // on the grid they settle a few centimetres apart.
    static constexpr float kLevel = 0.5f;
    // How far ahead along the line a car is looked for between two frames, metres.
    float followWindow = 80.0f;

    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    // "mm:ss.t", tenths cut, not rounded: the clock never shows a time not yet reached.
    static std::string FormatRaceTime(double seconds);
    // 1 when the player is ahead or level, 2 when the AI racer is ahead (as of the last frame).
    int Place() const { return place_; }

private:
    struct Follow {
        size_t segment = 0;
        float along = 0.0f;
    };
    void StartCourse(const RaceData& race);
    void Advance(Follow& f, const Vec3& at) const;
    void RefreshRace(MissionHost& host);

    std::vector<Vec3> line_;
    std::vector<float> lineAlong_;  // distance from the start to each point of line_
    Follow player_, ai_;
    bool wasRunning_ = false;
    int place_ = 1;
};

}  // namespace sl
