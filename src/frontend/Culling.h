#pragma once
// What the 3D view can leave out: shapes outside the camera's frustum, the back faces of closed
// shapes the camera is outside of, and far shapes wholly behind nearer solid boxes. Plain maths,
// no GL, so tests can check it alone.
//
// Every shape the renderer draws fits the unit cube [-0.5, 0.5]^3 of its model matrix, so a
// model matrix is also the shape's bounding box (oriented, possibly sheared by a parent's
// scale, which the box still bounds).

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace sl::frontend {

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0}, max{0};
    static Bounds Of(const glm::mat4& model);
    void Add(const Bounds& b);
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Extent() const { return max - min; }
};

class ViewVolume {
public:
    // viewProj maps world to clip space (GL's -w..w in x, y and z); eye and nearRadius say
    // how close to the camera a surface has to be to be cut by the near plane.
    ViewVolume(const glm::mat4& viewProj, const glm::vec3& eye, float nearRadius);

    // The radius, around the eye, of the corners of the near plane: a shape closer than this
    // may be cut open by it, or hold the camera, and show its inside.
    static float NearRadius(float nearPlane, float fieldOfViewDegrees, float aspect);

    // False only when the shape is wholly outside one of the six planes.
    bool MayShow(const glm::mat4& model) const;
    bool MayShow(const Bounds& b) const;
    // True when the camera may see the inside of the shape: the eye is in it, or the near
    // plane cuts it.
    bool SeesInside(const glm::mat4& model) const;
    bool SeesInside(const Bounds& b) const;

private:
    glm::vec4 planes_[6];  // inside where dot(xyz, p) + w >= 0
    glm::vec3 eye_;
    float nearRadius_;
};

// A coarse picture of how far the screen is surely covered: solid boxes drawn this frame mark
// the cells wholly inside their outline with the distance of their farthest corner, which
// nothing drawn there can be behind. A box wholly farther than that over every cell it may
// touch cannot show: every one of its pixels fails the depth test.
class OcclusionMap {
public:
    static constexpr int kColumns = 128, kRows = 72;

    // Starts a frame seen through viewProj (distances are clip w, the distance along the view).
    void Begin(const glm::mat4& viewProj, float nearPlane);
    // A solid box (the unit cube of its model matrix) that is drawn in full this frame. Boxes
    // reaching to the near plane are ignored: they may be cut open.
    void AddOccluder(const glm::mat4& model);
    // True when the box is behind the occluders at every cell it may cover.
    bool Hides(const Bounds& b) const;

private:
    glm::mat4 viewProj_{1};
    float near_ = 0.3f;
    std::vector<float> farthest_;  // per cell; infinity where nothing surely covers it
};

}  // namespace sl::frontend
