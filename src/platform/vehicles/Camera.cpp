/*
 * Keeps a per-world list of enabled cameras, from which the main one is chosen, and converts
 * between world, viewport and screen positions. The conversions share one perspective model, built
 * from the object's pose, the vertical field of view and the aspect.
 */
#include "platform/vehicles/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sl {

namespace {

// The active cameras: the front end and the HUD ask for the main one every frame.
struct ActiveCameras {
    std::vector<Camera*> list;
};

}  // namespace

void Camera::OnEnable() {
    GetWorld().Static<ActiveCameras>().list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = GetWorld().Static<ActiveCameras>().list;
    // The list holds raw pointers, so a camera must leave it when disabled.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::Main(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.Static<ActiveCameras>().list) {
        // The list is in order of enabling, so ties need the serial; otherwise switching a camera
        // off and on could change the winner.
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth &&
             c->GetGameObject().Serial() < best->GetGameObject().Serial()))
            best = c;
    }
    return best;
}

Vec3 Camera::Position() const {
    return GetTransform().GetPosition();
}
Vec3 Camera::Forward() const {
    return GetTransform().Forward();
}

// With a field of view of 60, a point 10 ahead and 5.77 up lands at y = 1, the top edge.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = GetTransform();
    const Vec3 local = t.InverseTransformDirection(world - t.GetPosition());
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const float z = local.z;
    // Behind the camera the projection flips; keep the sign of z so callers can tell.
    const float zs = std::fabs(z) < 1e-5f ? 1e-5f : z;
    const float x = local.x / (zs * tanHalf * aspect);
    const float y = local.y / (zs * tanHalf);
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec3 v = WorldToViewportPoint(world);
    // Viewport y runs up and screen y down, hence the flip.
    return {v.x * screenSize.x, (1.0f - v.y) * screenSize.y, v.z};
}

bool Camera::InFront(const Vec3& world) const {
    return glm::dot(Forward(), world - Position()) > 0.0f;
}

// Inverse of the projection, taken at a depth of 1.
Vec3 Camera::ViewportToRayDirection(const Vec2& viewport) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const Vec3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect,
                     (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
    return glm::normalize(GetTransform().TransformDirection(local));
}

}  // namespace sl
