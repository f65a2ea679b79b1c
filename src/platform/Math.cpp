/*
 * Implements the angle, rotation and smoothing helpers on top of glm. Directions become rotations
 * through LookRotation, which the TurnToward functions blend in with Slerp; both SmoothDamp
 * overloads share SpringStep and differ in how they limit and stop the motion. Near-zero vectors
 * are caught before a division or normalisation could produce NaN.
 */
#include "platform/Math.h"

namespace sl {

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below. A tiny negative plus 360 can
    // round to exactly 360, which the last test turns into 0.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
    // Inverse of Euler(): q = yaw(Y) * pitch(X) * roll(Z).
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; forward = m[2], up = m[1], right = m[0].
    const float sx = -m[2][1];  // sin(pitch) from forward.y
    float x, y, z;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and their
    // atan2 inputs approach zero.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(Clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // With roll taken as 0, right is (cos yaw, 0, -sin yaw), which gives the yaw directly.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    return std::acos(Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float u = Angle(a, b);
    // Forward to right about up gives +90, the reverse -90. Opposite vectors have no cross product
    // and count as +180.
    const float s = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return u * s;
}

Quat LookRotation(const Vec3& dir, const Vec3& up) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return Identity();
    const Vec3 f = dir / len;
    Vec3 r = glm::cross(up, f);
    // dir along up leaves no right vector, so one is taken from forward; if that is parallel too,
    // kRight is perpendicular to dir.
    if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);
    if (glm::length(r) < 1e-6f) r = kRight;
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

// ---- Smoothing ------------------------------------------------------------------------------

namespace {

// One step of the critically damped spring x'' = -omega^2 x - 2 omega x' from offset x0 and
// velocity v0 over dt, solved exactly: x(t) = (x0 + (v0 + omega x0) t) e^(-omega t).
template <class T>
void SpringStep(T& offset, T& velocity, float omega, float dt) {
    const float decay = std::exp(-omega * dt);
    // Computed before either state changes, as both updates need the old values. Offset 1 at rest
    // with omega 2 and dt 0.5 gives temp 1, then velocity -0.74 and offset 0.74.
    const T temp = (velocity + omega * offset) * dt;
    velocity = (velocity - omega * temp) * decay;
    offset = (offset + temp) * decay;
}

constexpr float kMinSmoothTime = 1e-4f;

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // Written as a negation so that a NaN dt also returns here.
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    // From 0 to 100 with maxSpeed 10 and smoothTime 0.5 the offset is held to -5, so the spring
    // aims at 5.
    float offset = Clamp(current - target, -maxChange, maxChange);
    const float near = current - offset;  // the spring's target, within reach
    SpringStep(offset, velocity, omega, dt);
    float out = near + offset;
    // Never past the real target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // Kept, the leftover speed would carry the next step past the target.
        velocity = 0.0f;
    }
    return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    Vec3 offset = current - target;
    const float length = glm::length(offset);
    // Scales the whole vector, which keeps the direction; length is above zero here, since
    // maxChange is never negative.
    if (length > maxChange) offset *= maxChange / length;
    const Vec3 near = current - offset;
    SpringStep(offset, velocity, omega, dt);
    Vec3 out = near + offset;
    const Vec3 toTarget = target - current;
    // Positive once out lies beyond the plane through the target at right angles to the path.
    if (glm::dot(toTarget, out - target) > 0.0f) {
        out = target;
        velocity = Vec3(0);
    }
    return out;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the difference is -340, which becomes +20; a half turn comes out as +180,
    // never -180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat to = b;
    // A quaternion and its negation are the same rotation, so flipping the sign changes only the
    // path.
    if (glm::dot(a, b) < 0.0f) to = -b;  // the short way round
    return glm::normalize(glm::slerp(a, to, t));
}

Quat TurnToward(const Quat& from, const Vec3& dir, float weight) {
    if (glm::length(dir) < 1e-6f) return from;
    return Slerp(from, LookRotation(dir), weight);
}

Quat TurnTowardFlat(const Quat& from, const Vec3& dir, float weight) {
    const Vec3 flat{dir.x, 0.0f, dir.z};
    if (glm::length(flat) < 1e-6f) return from;
    const Quat turned = Slerp(from, LookRotation(flat), weight);
    // from may be tilted, so the blend can be too; rebuilding from the flattened forward removes
    // pitch and roll. If that forward is vertical it has no heading, and the result faces dir at
    // once.
    const Vec3 f = turned * kForward;
    const Vec3 heading{f.x, 0.0f, f.z};
    return glm::length(heading) < 1e-6f ? LookRotation(flat) : LookRotation(heading);
}

}  // namespace sl
