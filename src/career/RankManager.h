#pragma once
// The career rank bar on the results screen. The event's style points fill the bar towards the
// next rank; a full bar ranks up, empties, and the next rank needs half as many points again
// (the whole part of 1.5 times). Points left over after a rank-up go on into the next bar, so
// one event can climb several ranks and every point counts exactly once.
//
// The outcome is worked out and stored as the screen opens, in one commit ("CurrentRank",
// "PointsToNextRank", "LastPoints", "SliderVal"): leaving the screen early loses nothing. Only
// the bar and the rank label count up, after myDelay, as the points pour in.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;
class Text;

// A rank and the progress towards the next one.
struct RankProgress {
    int32_t rank = 0;
    int32_t pointsToNext = 1;  // never below 1: a bar of no points would never fill
    int32_t last = 0;          // points in the bar, below pointsToNext
    float Bar() const { return static_cast<float>(last) / static_cast<float>(pointsToNext); }
    bool operator==(const RankProgress&) const = default;
};

// The points to the rank after one that needed `points`: the whole part of points x 1.5.
int32_t NextRankThreshold(int32_t points);
// `from` with `points` more (negative points count as none): rank-ups while the bar is full.
// A stored threshold below 1 counts as 1 and a negative bar as empty; the rank stops at the
// largest int rather than wrap.
RankProgress CreditRankPoints(RankProgress from, int64_t points);

class RankManager : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    Ref<Text> RankLabel;        // "RANK 3"
    Ref<Image> RankBar;         // filled left to right
    Ref<Text> BarLabel;         // "35 / 150"
    int32_t PointsToNextRank = 100;  // the first rank's threshold, stored when absent
    float myDelay = 1.0f;
    float CountSeconds = 1.5f;  // the count-up takes at most this long
    std::string RankSound = "Notification";

    // ---- State -----------------------------------------------------------------------------
    RankProgress Stored;        // what the profile holds since the screen opened
    RankProgress Shown;         // what the bar shows now
    int32_t CurrentPoints = 0;

    void Awake() override;
    void Update() override;
    bool Counting() const { return remaining_ > 0; }

private:
    void Draw();
    float elapsed_ = 0.0f;
    int64_t remaining_ = 0;     // points still to pour into the shown bar
    double pour_ = 0.0;         // a part point carried between frames
    double rate_ = 0.0;         // points per second
};

}  // namespace sl
