#pragma once
// A centripetal Catmull-Rom spline through points, open or closed, measured by arc length so
// that a follower moves at a true speed in metres per second. Centripetal (alpha 0.5) rather than
// uniform: it never overshoots into loops or cusps when points are unevenly spaced, which
// hand-placed camera paths always are.

#include <vector>

#include "platform/Math.h"

namespace sl {

class Spline {
public:
    Spline() = default;
    Spline(std::vector<Vec3> points, bool closed) { SetPoints(std::move(points), closed); }

    // Repeated consecutive points are dropped; they carry no direction.
    void SetPoints(std::vector<Vec3> points, bool closed);
    const std::vector<Vec3>& Points() const { return points_; }
    bool Closed() const { return closed_; }
    bool Empty() const { return points_.empty(); }
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    // By arc length from the first point: clamped to 0..Length on an open spline, wrapped on a
    // closed one.
    Vec3 PositionAt(float distance) const;
    // Unit direction of travel at that distance (forward for a single point).
    Vec3 TangentAt(float distance) const;
    // Arc length of the point of the spline nearest to p (sampled, so within a sample's reach).
    float NearestDistance(const Vec3& p) const;

    // Point on segment i (from point i to point i+1) at parameter t in 0..1.
    Vec3 SegmentPoint(size_t segment, float t) const;
    size_t SegmentCount() const;

    static constexpr int kSamplesPerSegment = 16;

private:
    float Wrap(float distance) const;
    // Sample index and parameter within it for an arc length.
    void Locate(float distance, size_t& segment, float& t) const;
    Vec3 ControlPoint(long i) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<float> cumulative_;  // arc length at each sample, kSamplesPerSegment per segment
};

}  // namespace sl
