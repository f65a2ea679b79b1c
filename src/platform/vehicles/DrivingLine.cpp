/*
 * Prepares a route once and then answers position and speed queries against it. Set cleans the
 * points and stores a radius for each; Locate turns a world position into a Where, which
 * PointAhead, RightAt, DistanceToEnd and PlannedSpeed take as their starting place. A Where, or a
 * hint taken from one, belongs to the points it was found on and has no meaning after another Set.
 * Corners are measured flat, while distances along the line include height.
 */
#include "platform/vehicles/DrivingLine.h"

#include <limits>

namespace sl {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

// Wraps any index, negative ones too: with five points, -1 gives point 4. The line must not be
// empty, as n is the divisor.
const Vec3& DrivingLine::P(int i) const {
    const int n = static_cast<int>(points_.size());
    return points_[static_cast<size_t>(((i % n) + n) % n)];
}

int DrivingLine::SegmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return n;  // a single point is one degenerate segment
    return loop_ ? n : n - 1;
}

void DrivingLine::Set(std::vector<Vec3> points, bool loop, bool stopAtEnd, float cornerCut) {
    points_.clear();
    for (const Vec3& p : points)
        if (points_.empty() || Distance(Flat(points_.back()), Flat(p)) > 1e-3f)
            points_.push_back(p);
    // A closed route that repeats its first point would end in a zero-length segment, so the copy
    // goes. The size is tested again below: A, B, A shrinks to two points and becomes an open
    // line.
    if (loop && points_.size() > 2 &&
        Distance(Flat(points_.back()), Flat(points_.front())) <= 1e-3f)
        points_.pop_back();
    loop_ = loop && points_.size() > 2;
    stopAtEnd_ = stopAtEnd && !loop_;
    cornerCut_ = cornerCut;
    const int n = static_cast<int>(points_.size());
    // Infinity means no speed limit, and it stays on straights and open ends, which the loop
    // skips.
    radius_.assign(points_.size(), kInf);
    for (int i = 0; i < n; ++i) {
        if (!loop_ && (i == 0 || i == n - 1)) continue;
        const Vec3 a = Flat(P(i) - P(i - 1)), b = Flat(P(i + 1) - P(i));
        const float la = glm::length(a), lb = glm::length(b);
        if (la < 1e-3f || lb < 1e-3f) continue;
        const float phi = Angle(a, b) * kDeg2Rad;
        if (phi < 1e-3f) continue;
        // With phi the change of heading, the arc's radius is tangent / tan(phi / 2). A 90 degree
        // turn between legs of 40 m and 30 m with a cut of 10 m takes min(20, 15, 10) = 10 and
        // gives 10 m; a 12 m leg would reduce both to 6.
        const float tangent = std::min({la * 0.5f, lb * 0.5f, cornerCut_});
        // A reversal (phi near 180) leaves no room at all: a three-point turn, walking pace.
        radius_[static_cast<size_t>(i)] =
            phi >= kPi - 1e-3f ? 0.5f : tangent / std::tan(phi * 0.5f);
    }
}

DrivingLine::Where DrivingLine::Locate(const Vec3& p, int hint) const {
    Where best;
    const int n = static_cast<int>(points_.size());
    if (n == 0) return best;
    if (n == 1) {
        best.point = points_[0];
        best.offLine = Distance(Flat(p), Flat(points_[0]));
        return best;
    }
    const int segs = SegmentCount();
    int from = 0, to = segs - 1;
    if (hint >= 0) {
        // The window keeps the answer near the last known segment, even where another part of the
        // route passes closer. On a loop it may run past either end: hint 0 of ten segments starts
        // at segment 9.
        from = hint - 1;
        to = hint + 6;
        if (!loop_) {
            from = std::max(from, 0);
            to = std::min(to, segs - 1);
        }
    }
    float bestD = kInf;
    // Walked by index rather than through P(): a driver asks several times a step, and this
    // takes no division per segment.
    int s = loop_ ? ((from % segs) + segs) % segs : from;
    for (int k = from; k <= to; ++k, s = s + 1 == segs ? 0 : s + 1) {
        const int next = s + 1 == n ? 0 : s + 1;
        const Vec3& a = points_[static_cast<size_t>(s)];
        const Vec3& b = points_[static_cast<size_t>(next)];
        const Vec3 ab = Flat(b - a);
        const float len2 = glm::dot(ab, ab);
        // The clamp keeps the nearest point within the segment. From (0,0,0) to (10,0,0), a car at
        // (4,0,3) gets t = 0.4 and is 3 m off the line.
        const float t = len2 > 0.0f ? Clamp01(glm::dot(Flat(p - a), ab) / len2) : 0.0f;
        const Vec3 q = a + (b - a) * t;
        const float d = Distance(Flat(p), Flat(q));
        // Ahead wins a tie: at a corner the next leg is the one to follow.
        if (d <= bestD + 1e-4f) {
            bestD = d;
            best = {s, t, q, d};
        }
    }
    return best;
}

Vec3 DrivingLine::PointAhead(const Where& w, float distance) const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return n ? points_[0] : Vec3(0);
    const int segs = SegmentCount();
    int s = w.segment;
    Vec3 at = w.point;
    // Uses up distance leg by leg: 9 m from a point with 6 m left on its leg ends 3 m into the
    // next. The guard bounds the walk on a loop when the distance exceeds a lap.
    for (int guard = 0; guard < segs + 1; ++guard) {
        const Vec3 end = P(s + 1);
        const float rest = Distance(at, end);
        if (distance <= rest) return rest > 1e-6f ? at + (end - at) * (distance / rest) : end;
        distance -= rest;
        at = end;
        ++s;
        if (!loop_ && s >= segs) {
            if (stopAtEnd_) return points_.back();
            const Vec3 dir =
                points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
            const float len = glm::length(dir);
            return len > 1e-6f ? points_.back() + dir / len * distance : points_.back();
        }
        s %= segs;
    }
    return at;
}

Vec3 DrivingLine::RightAt(const Where& w) const {
    if (points_.size() < 2) return kRight;
    const Vec3 d = Flat(P(w.segment + 1) - P(w.segment));
    const float len = glm::length(d);
    // Turns the direction a quarter to the right: heading +z gives +x.
    return len > 1e-6f ? Vec3(d.z, 0.0f, -d.x) / len : kRight;
}

float DrivingLine::DistanceToEnd(const Where& w, float enough) const {
    if (loop_ || points_.empty()) return loop_ ? kInf : 0.0f;
    const int n = static_cast<int>(points_.size());
    if (n == 1) return Distance(w.point, points_[0]);
    float d = Distance(w.point, P(w.segment + 1));
    for (int i = w.segment + 1; i < n - 1 && !(d > enough); ++i) d += Distance(P(i), P(i + 1));
    return d;
}

float DrivingLine::PlannedSpeed(const Where& w, float vMax, const Limits& lim) const {
    const int n = static_cast<int>(points_.size());
    if (n == 0) return 0.0f;
    float v = vMax;
    // Side grip allows sqrt(grip * radius): with the default limits, 10 m gives about 8.9 m/s, and
    // the 0.5 m of a reversal gives 2, raised to the crawl speed of 3.
    auto corner = [&](int i) {
        return std::max(std::sqrt(lim.grip * radius_[static_cast<size_t>(((i % n) + n) % n)]),
                        lim.crawl);
    };
    if (n >= 2) {
        // Still inside the corner just passed.
        if (Distance(w.point, P(w.segment)) < cornerCut_) v = std::min(v, corner(w.segment));
        const int segs = SegmentCount();
        float d = Distance(w.point, P(w.segment + 1));
        int j = w.segment + 1;
        for (int guard = 0; guard < segs && d <= lim.lookAhead; ++guard) {
            if (!loop_ && j >= n - 1) break;
            // The speed from which braking over d still reaches the corner's own speed: 6 m/s at
            // 20 m ahead with deceleration 7 allows sqrt(36 + 280), about 17.8 m/s.
            v = std::min(v, std::sqrt(corner(j) * corner(j) + 2.0f * lim.deceleration * d));
            d += Distance(P(j), P(j + 1));
            ++j;
        }
    }
    if (stopAtEnd_) {
        // The allowed speed reaches zero half of arriveDistance before the last point, not on it.
        auto fromEnd = [&](float toEnd) {
            return std::sqrt(2.0f * lim.deceleration *
                             std::max(toEnd - lim.arriveDistance * 0.5f, 0.0f));
        };
        // Far from the end it cannot bind: sum the legs only as far as it could. The speed from
        // the end never falls as the distance grows, so one at least v settles it; rounding
        // that says otherwise gets the whole sum.
        float enough = kInf;
        if (lim.deceleration > 0.0f && std::isfinite(lim.deceleration) && std::isfinite(v))
            enough = lim.arriveDistance * 0.5f + v * v / (2.0f * lim.deceleration) + 1.0f;
        float toEnd = DistanceToEnd(w, enough);
        if (toEnd > enough && !(fromEnd(toEnd) >= v)) toEnd = DistanceToEnd(w);
        v = std::min(v, fromEnd(toEnd));
    }
    return v;
}

}  // namespace sl
