#pragma once
// Maths types for the whole game: glm vectors and quaternions.
// Axes: +X right, +Y up, +Z forward. A positive yaw turns forward towards right, a positive
// pitch lowers the nose. Euler angles are in degrees and applied roll, then pitch, then yaw.

#include <algorithm>
#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace sl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (x = pitch, y = yaw, z = roll).
inline Quat Euler(float x, float y, float z) {
    const Quat qy = glm::angleAxis(y * kDeg2Rad, kUp);
    const Quat qx = glm::angleAxis(x * kDeg2Rad, kRight);
    const Quat qz = glm::angleAxis(z * kDeg2Rad, kForward);
    return qy * qx * qz;
}
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vec3 EulerAngles(const Quat& q);

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
// Unsigned angle between two directions in degrees.
float Angle(const Vec3& a, const Vec3& b);
// Angle from a to b around axis in degrees, in (-180, 180].
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// Rotation whose forward is dir and whose up is as close to up as possible.
Quat LookRotation(const Vec3& dir, const Vec3& up = kUp);

// ---- Smoothing ------------------------------------------------------------------------------
// Critically damped approach of current toward target, as a spring that settles in about
// smoothTime seconds without ringing. velocity is the caller's state, carried from frame to frame
// (and shared by every move of the same object). The step is the exact solution of the spring
// over dt, so one long frame lands where many short ones would; the result never passes the
// target. maxSpeed limits how far ahead of current the spring's target may lie (maxSpeed x
// smoothTime), so a far target is approached at about maxSpeed at most. dt <= 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed, float dt);

// The shortest signed turn from angle a to angle b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
// From a toward b the shortest way round (t clamped to 0..1); the result is a + part of the
// turn, not wrapped to [0, 360).
float LerpAngle(float a, float b, float t);

// Spherical blend from a to b the short way (t clamped to 0..1), normalised.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Turns from toward facing dir by weight (0: unchanged, 1: facing dir); a zero dir keeps from.
Quat TurnToward(const Quat& from, const Vec3& dir, float weight);
// The same about the vertical axis only: dir's height is dropped and the result keeps only its
// heading (no pitch or roll). A vertical dir keeps from.
Quat TurnTowardFlat(const Quat& from, const Vec3& dir, float weight);

}  // namespace sl
