#pragma once
// The line an AI car drives: a polyline of route points, open or looped, with the radius of the
// arc that fits each corner. It answers the three questions the driver asks every step: where
// am I on it, what point lies a distance ahead, and how fast may I go now so that I can still
// brake into every corner (and to the end, if the line stops there) within the look-ahead.
//
// Corner radius at a point: the arc tangent to both legs, its tangent points at most half a
// leg and at most cornerCut metres from the point. Evenly spaced points on a circle give back
// that circle's radius; a square city corner gives the tight arc a car can actually take.

#include <limits>
#include <vector>

#include "platform/Math.h"

namespace sl {

class DrivingLine {
public:
    struct Where {
        int segment = 0;       // from point segment to point segment + 1
        float t = 0.0f;        // along that segment, 0..1
        Vec3 point{0};         // nearest point on the line
        float offLine = 0.0f;  // horizontal distance from the line
    };
    struct Limits {
        float grip = 8.0f;          // m/s^2 of side acceleration in corners
        float deceleration = 7.0f;  // m/s^2 of planned braking
        float lookAhead = 160.0f;   // metres checked ahead
        float arriveDistance = 3.0f;
        float crawl = 3.0f;  // m/s: the slowest corner, so a hairpin is taken, not stopped at
    };

    void Set(std::vector<Vec3> points, bool loop, bool stopAtEnd, float cornerCut);
    void Clear() {
        points_.clear();
        radius_.clear();
    }
    bool Empty() const { return points_.empty(); }
    const std::vector<Vec3>& Points() const { return points_; }
    bool Loop() const { return loop_; }
    bool StopsAtEnd() const { return stopAtEnd_; }
    int SegmentCount() const;
    // Arc radius at a point (infinite on a straight or at an open end).
    float CornerRadius(int i) const { return radius_[static_cast<size_t>(i)]; }

    // The nearest point, searching the segments from hint - 1 to hint + 6 (all of them when
    // hint is negative). Distances are measured flat, on the ground plane.
    Where Locate(const Vec3& p, int hint) const;
    // The point `distance` further along (an open line that does not stop runs on past its end).
    Vec3 PointAhead(const Where& w, float distance) const;
    // The horizontal unit vector to the right of the line's direction at w.
    Vec3 RightAt(const Where& w) const;
    // Along the line to its last point; infinite on a loop. The sum stops once it passes
    // `enough`: the answer is exact up to there and above `enough` otherwise, which is all a
    // test against a distance needs (legs are added in order, so a longer line never sums less).
    float DistanceToEnd(const Where& w,
                        float enough = std::numeric_limits<float>::infinity()) const;
    // The highest speed (m/s, at most vMax) from which every corner within the look-ahead, and
    // the end of a line that stops, can be reached by braking.
    float PlannedSpeed(const Where& w, float vMax, const Limits& limits) const;

private:
    const Vec3& P(int i) const;

    std::vector<Vec3> points_;
    std::vector<float> radius_;
    bool loop_ = false;
    bool stopAtEnd_ = true;
    float cornerCut_ = 10.0f;
};

}  // namespace sl
