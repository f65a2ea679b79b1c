#pragma once
// Draws the world's MeshRenderers with flat shading from a camera, batched by shape with
// instancing so a city of thousands of boxes is a handful of draw calls; see-through ones
// (alpha below 1) are blended over the solid ones.

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sl {
class World;
}

namespace sl::frontend {

struct ViewCamera {
    Vec3 position{0, 10, -20};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 2000.0f;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders and uploads meshes; needs a current GL 3.3 context. False on failure,
    // with the reason in Error().
    bool Init();
    const char* Error() const { return error_; }

    void Draw(World& world, const ViewCamera& cam, int width, int height);
    const RenderStats& Stats() const { return stats_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
        int indexCount = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
    };
    void BuildMesh(Mesh& m, const std::vector<float>& verts, const std::vector<uint32_t>& idx);

    unsigned program_ = 0;
    int locViewProj_ = -1, locSun_ = -1, locEye_ = -1, locFog_ = -1;
    std::vector<Mesh> meshes_;
    void DrawBatches(const std::vector<std::vector<Instance>>& batches);

    std::vector<std::vector<Instance>> batches_;      // opaque, per shape
    std::vector<std::vector<Instance>> translucent_;  // alpha below 1, drawn after them
    RenderStats stats_;
    const char* error_ = "";
};

}  // namespace sl::frontend
