#pragma once
// A viewpoint the front end can draw from: its object's pose, a vertical field of view and clip
// planes. Several cameras may be live (the car camera, the garage and menu cameras, the
// helicopter camera); the one drawn is the main camera: the live, enabled camera with the
// highest depth, the earliest created on a tie. Scenes give the set cameras (garage, menu) a
// higher depth than the car camera, so showing one takes over the screen and hiding it hands
// the screen back.
//
// Viewport coordinates: x and y in 0..1 from the bottom-left corner, z the distance in front of
// the camera along its forward axis (negative behind it).

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 2000.0f;
    int depth = 0;
    // Width over height of the view; the front end sets it from the window.
    float aspect = 16.0f / 9.0f;

    static Camera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;

    Vec3 Position() const;
    Vec3 Forward() const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // Screen pixels with the origin at the top-left corner, y down (z as for the viewport).
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
    // The target is in front of the camera (positive dot product of forward and the offset).
    bool InFront(const Vec3& world) const;
    // Direction of the ray through a viewport point (for picking and tests).
    Vec3 ViewportToRayDirection(const Vec2& viewport) const;
};

}  // namespace sl
