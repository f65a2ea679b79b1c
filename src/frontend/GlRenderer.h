#pragma once
// Draws the world's MeshRenderers with flat shading from a camera, batched by shape with
// instancing so a city of thousands of boxes is a handful of draw calls; see-through ones
// (alpha below 1) are blended over the solid ones.
//
// A software GL spends most of a frame on triangles, so the renderer hands it as few as it can
// without changing the picture: shapes outside the view are left out, and closed shapes drop
// their back faces unless the camera may see inside them (it is in one, or the near plane cuts
// one open). What stands still (the city: ground, roads, markings, buildings) goes into
// per-shape buffers, uploaded again only when one of their shapes changes, and drawn from them
// every frame in chunks of neighbours that are left out together when outside the view, or, far
// away, when wholly behind the solid boxes of the near ones. The renderer tells what stands still
// by itself, comparing each shape with the last frame's.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/Culling.h"
#include "platform/Math.h"
#include "platform/media/Model.h"

namespace sl {
class World;
class MeshRenderer;
class GameObject;
class Log;
}  // namespace sl

namespace sl::frontend {

struct ViewCamera {
    Vec3 position{0, 10, -20};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 2000.0f;
};

struct RenderStats {
    int renderWidth = 0, renderHeight = 0;  // the 3D view's pixels before it fills the window
    float farPlane = 0;                     // how far the view reached
    int shadows = 0;                        // car shadows drawn
    int drawCalls = 0;
    int instances = 0;        // shapes drawn this frame
    int culled = 0;           // shapes left out this frame: outside the view
    int hidden = 0;           // shapes left out this frame: behind nearer solid boxes
    int staticInstances = 0;  // shapes held in the static buffers now
    int staticUploads = 0;    // static buffers uploaded since Init
    int models = 0;           // model renderers drawn this frame
    int modelParts = 0;       // their primitives drawn (a part per node and material)
    int modelUploads = 0;     // models uploaded since Init (each once)
};

// What the renderer may leave out; all on in the game. Off, it draws every shape, both sides,
// from the frame's own upload: the picture the others must match.
struct RenderOptions {
    bool backFaces = true;      // cull back faces of closed shapes seen from outside
    bool outsideView = true;    // leave out shapes outside the view
    bool staticBuffers = true;  // keep shapes that stand still in buffers uploaded once
    bool hidden = true;         // leave out far static chunks behind nearer solid boxes
};

// What a graphics quality level costs: the 3D view's resolution as a share of the window's
// (scaled up to fill it), the cars' ground shadows, and how far the view reaches (the fog
// closes in to meet it). Per engine level in data/quality.json (RenderQualityTable).
struct RenderQuality {
    float resolutionScale = 1.0f;
    bool shadows = false;
    float drawDistance = 2000.0f;
};

class GlRenderer {
public:
    // A shape that has not changed for this many frames, and has no rigid body or animation
    // above it, moves into the static buffers.
    static constexpr int kSettleFrames = 30;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders and uploads meshes; needs a current GL 3.3 context. False on failure,
    // with the reason in Error(). Reads every model the game draws from `modelFolder` (data/models
    // when empty) and logs each one that is missing or broken; those draw as their shapes.
    bool Init(Log* log = nullptr, const std::string& modelFolder = {});
    const char* Error() const { return error_; }

    void Draw(World& world, const ViewCamera& cam, int width, int height);
    const RenderStats& Stats() const { return stats_; }
    void SetOptions(const RenderOptions& o) { options_ = o; }
    void SetQuality(const RenderQuality& q) { quality_ = q; }
    const RenderQuality& Quality() const { return quality_; }
    const RenderOptions& Options() const { return options_; }

private:
    // A model's primitive on the GPU: its vertices once, its instances each frame.
    struct GpuPart {
        unsigned vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
        int indexCount = 0;
    };
    struct GpuModel {
        const Model* model = nullptr;
        std::vector<GpuPart> parts;      // by primitive
        std::vector<unsigned> textures;  // by model texture
    };
    struct ModelInstance {
        float model[16];
        float color[4];
        float extra[4];  // glow (0 lit by the sun .. 1 lit by itself), vinyl on
        float decal[4];  // the vinyl's colour
    };
    // One primitive of one model drawn alike: its instances this frame.
    struct ModelBatch {
        int model = 0, part = 0;
        unsigned texture = 0;  // a vinyl's picture over the paint (0: the part's own, if any)
        bool both = false;
        std::vector<ModelInstance> list;
    };
    // The model on the GPU by name, uploaded on first use; -1 when it cannot be loaded.
    int UseModel(const std::string& name);
    // The vinyl picture of that name (a material of the "vinyls" model); 0 when there is none.
    unsigned VinylTexture(const std::string& name);
    unsigned UploadTexture(const ModelTexture& t);
    // Adds a model renderer's parts to the frame's batches; false when it has no model to draw.
    bool CollectModel(const GameObject& o, const MeshRenderer& r, const ViewVolume& view);
    void DrawModels();

    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
        unsigned staticVao = 0, staticVbo = 0;
        int indexCount = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
    };
    // One MeshRenderer as last drawn, found again by its address and its object's serial.
    struct Tracked {
        uint64_t serial = 0;
        Instance inst{};
        uint32_t seen = 0;   // the frame it was last drawn in
        uint32_t order = 0;  // its place in the world's object order that frame
        int shape = 0;
        int stable = 0;        // frames it has been drawn unchanged
        bool mayStay = false;  // no rigid body or animation on it or above it
        bool inStatic = false;
    };
    // Neighbouring shapes in one static buffer, tested against the view together.
    struct Chunk {
        int first = 0, count = 0;
        Bounds bounds;
        uint8_t verdict = 0;  // this frame's: left out, drawn, drawn from both sides, far
    };
    struct StaticBatch {
        std::vector<Instance> instances;
        std::vector<Chunk> chunks;
        bool dirty = false;
    };
    // Chunks of one static buffer drawn in one call.
    struct Run {
        int shape = 0, first = 0, count = 0;
        bool both = false;
    };
    using Batches = std::vector<std::vector<Instance>>;

    void BuildMesh(Mesh& m, const std::vector<float>& verts, const std::vector<uint32_t>& idx);
    void Collect(World& world, const ViewVolume& view);
    void Track(const GameObject& o, const MeshRenderer& r, int shape, const Instance& inst,
               uint32_t order, const ViewVolume& view);
    void Submit(int shape, const Instance& inst, const ViewVolume& view);
    void RebuildStatic(int shape);
    // The runs of the static buffers to draw this frame: chunks in the view, by shape.
    void GatherStatic(const ViewVolume& view, const glm::mat4& viewProj, const ViewCamera& cam);
    void AddRun(const Run& r);
    void DrawStatic(int shape);
    // Uploads and draws a list; counted: it adds to the frame's shapes (the second pass over
    // the see-through ones does not).
    void DrawList(int shape, const std::vector<Instance>& list, bool counted = true);
    void DrawBatches(const Batches& batches, bool counted);
    void SetBothSides(bool both);

    // Dark see-through planes under the cars, with the see-through shapes.
    void AddShadows(World& world, const ViewVolume& view);
    // The scaled 3D view's buffers, made or resized for this size; false when not available.
    bool UseScaledTarget(int width, int height);
    void ReleaseScaledTarget();

    RenderQuality quality_;
    unsigned scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    unsigned program_ = 0;
    std::vector<Mesh> meshes_;
    RenderOptions options_;

    Batches oneSided_;     // opaque, per shape, back faces culled
    Batches bothSides_;    // opaque, per shape, drawn from both sides
    Batches translucent_;  // alpha below 1, drawn after them, both sides
    std::vector<StaticBatch> static_;
    std::vector<Run> runs_;
    OcclusionMap occlusion_;
    std::unordered_map<const MeshRenderer*, Tracked> tracked_;
    const World* world_ = nullptr;
    uint32_t frame_ = 0;
    int uploads_ = 0;
    bool cullOn_ = false;
    RenderStats stats_;
    const char* error_ = "";

    std::unique_ptr<ModelLibrary> library_;
    Log* log_ = nullptr;
    std::vector<GpuModel> gpuModels_;
    std::unordered_map<std::string, int> modelIndex_;
    std::unordered_map<std::string, unsigned> vinylTextures_;
    std::vector<ModelBatch> modelBatches_;
    std::unordered_map<uint64_t, size_t> batchIndex_;
    int modelUploads_ = 0;
    struct Locations {
        int viewProj = -1, sun = -1, eye = -1, fog = -1, fogRange = -1;
    };
    unsigned modelProgram_ = 0;
    Locations shapeLocs_, modelLocs_;
    int locMode_ = -1, locTex_ = -1, locAlphaMask_ = -1, locBoxMin_ = -1, locBoxSize_ = -1;
};

}  // namespace sl::frontend
