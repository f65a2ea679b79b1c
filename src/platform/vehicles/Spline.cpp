/*
 * Turns a list of control points into a curve that can be read by distance travelled. SetPoints
 * cleans the list and then walks the curve, storing the running length at each sample in
 * cumulative_. PositionAt looks a distance up in that table through Locate, which gives a segment
 * and a parameter for SegmentPoint to evaluate. TangentAt and NearestDistance are built on
 * PositionAt, so the table must match the points, and SetPoints rebuilds both together.
 */
#include "platform/vehicles/Spline.h"

#include <algorithm>

namespace sl {

void Spline::SetPoints(std::vector<Vec3> points, bool closed) {
    points_.clear();
    for (const Vec3& p : points)
        if (points_.empty() || Distance(points_.back(), p) > 1e-4f) points_.push_back(p);
    // A closing point that repeats the first would add a segment of no length, since the closed
    // curve already returns to the start.
    if (closed && points_.size() > 2 && Distance(points_.back(), points_.front()) <= 1e-4f)
        points_.pop_back();
    // A closed curve needs three distinct points: A, B, A loses its last point above and becomes
    // an open A to B.
    closed_ = closed && points_.size() > 2;

    cumulative_.clear();
    // SegmentCount and SegmentPoint read points_ and closed_, so both must be final before this
    // loop. Three segments give 1 + 3 * 16 = 49 entries, and the lengths are sums of straight
    // chords.
    const size_t segments = SegmentCount();
    cumulative_.push_back(0.0f);
    Vec3 prev = points_.empty() ? Vec3(0) : points_.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = SegmentPoint(s, static_cast<float>(k) / kSamplesPerSegment);
            cumulative_.push_back(cumulative_.back() + Distance(prev, p));
            prev = p;
        }
    }
}

size_t Spline::SegmentCount() const {
    if (points_.size() < 2) return 0;
    return closed_ ? points_.size() : points_.size() - 1;
}

Vec3 Spline::ControlPoint(long i) const {
    const long n = static_cast<long>(points_.size());
    // The remainder of a negative number is negative in C++, hence the added n: with four points,
    // index -1 becomes 3.
    if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
    // Open ends: mirror the neighbour so the curve leaves the end point along its segment.
    if (i < 0) return 2.0f * points_[0] - points_[1];
    if (i >= n)
        return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(i)];
}

Vec3 Spline::SegmentPoint(size_t segment, float t) const {
    if (points_.empty()) return Vec3(0);
    if (points_.size() == 1) return points_[0];
    const long i = static_cast<long>(segment);
    const Vec3 p0 = ControlPoint(i - 1), p1 = ControlPoint(i), p2 = ControlPoint(i + 1),
               p3 = ControlPoint(i + 2);
    // Barry-Goldman pyramid with centripetal knot spacing.
    auto knot = [](const Vec3& a, const Vec3& b) {
        // The floor keeps the divisors below above zero.
        return std::max(std::sqrt(Distance(a, b)), 1e-3f);
    };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    // Only the stretch from t1 to t2 is drawn: t = 0 gives p1 and t = 1 gives p2, while p0 and p3
    // just shape the bend.
    const float u = t1 + (t2 - t1) * Clamp01(t);
    const Vec3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    const Vec3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    const Vec3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    const Vec3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    const Vec3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

float Spline::Wrap(float distance) const {
    const float len = Length();
    if (len <= 0.0f) return 0.0f;
    if (!closed_) return Clamp(distance, 0.0f, len);
    float d = std::fmod(distance, len);
    // On a closed curve of length 100, -30 becomes 70.
    if (d < 0.0f) d += len;
    return d;
}

void Spline::Locate(float distance, size_t& segment, float& t) const {
    const float d = Wrap(distance);
    // First sample at or beyond d.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    size_t k = static_cast<size_t>(it - cumulative_.begin());
    // Distance 0 matches the first entry, which has no sample before it, so it uses the first
    // interval with a fraction of 0.
    if (k == 0) k = 1;
    if (k >= cumulative_.size()) k = cumulative_.size() - 1;
    const float a = cumulative_[k - 1], b = cumulative_[k];
    const float frac = b > a ? (d - a) / (b - a) : 0.0f;
    const size_t sample = k - 1;  // samples are numbered from the start of the spline
    segment = sample / kSamplesPerSegment;
    // Halfway through sample 20, the segment is 1 and t is (4 + 0.5) / 16 = 0.28125.
    t = (static_cast<float>(sample % kSamplesPerSegment) + frac) / kSamplesPerSegment;
    if (segment >= SegmentCount()) {
        segment = SegmentCount() - 1;
        t = 1.0f;
    }
}

Vec3 Spline::PositionAt(float distance) const {
    if (points_.size() < 2) return points_.empty() ? Vec3(0) : points_[0];
    size_t s;
    float t;
    Locate(distance, s, t);
    return SegmentPoint(s, t);
}

Vec3 Spline::TangentAt(float distance) const {
    if (points_.size() < 2) return kForward;
    // A central difference over a small step: 0.01 each way on a length of 100. At an open end the
    // clamp below makes it one-sided, and on a closed curve PositionAt wraps it across the seam.
    const float h = std::max(Length() * 1e-4f, 1e-3f);
    float a = distance - h, b = distance + h;
    if (!closed_) {
        a = Clamp(a, 0.0f, Length());
        b = Clamp(b, 0.0f, Length());
    }
    const Vec3 d = PositionAt(b) - PositionAt(a);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : kForward;
}

float Spline::NearestDistance(const Vec3& p) const {
    if (points_.size() < 2) return 0.0f;
    float best = 0.0f, bestD = -1.0f;
    const size_t samples = cumulative_.size();
    for (size_t k = 0; k < samples; ++k) {
        const Vec3 q = PositionAt(cumulative_[k]);
        const float dd = glm::dot(q - p, q - p);
        // The strict comparison keeps the earlier sample on a tie.
        if (bestD < 0.0f || dd < bestD) {
            bestD = dd;
            best = cumulative_[k];
        }
    }
    return best;
}

}  // namespace sl
