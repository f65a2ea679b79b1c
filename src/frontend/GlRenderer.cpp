/*
 * Draws a World through OpenGL 3.3 as instanced meshes. Each frame Draw walks the live objects: a
 * renderer that names a model goes into batches per model part, and the others become one of six
 * unit shapes. Solid shapes that stay unchanged settle into static buffers kept between frames and
 * cut into chunks, which are tested against the view and against near boxes; the rest are uploaded
 * anew. Solid shapes are drawn first, then models, then translucent shapes blended over both. Init
 * must succeed before Draw, and the destructor needs the same GL context current.
 */
#include "frontend/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::frontend {

namespace {

// Models: pictures, vinyls and lamps that light themselves.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aUv;
layout(location = 8) in vec4 aExtra;
layout(location = 9) in vec4 aDecal;
uniform mat4 uViewProj;
uniform int uMode;
uniform vec3 uBoxMin;
uniform vec3 uBoxSize;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec2 vUv;
out vec4 vExtra;
out vec4 vDecal;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(aModel) * aNormal);
    vColor = aColor;
    vExtra = aExtra;
    vDecal = aDecal;
    vUv = aUv;
    if (uMode == 2) {
        // A vinyl over the paint: along the car from the nose, up the sides, across the top;
        // the ends of the car stay bare.
        vec3 t = (aPos - uBoxMin) / max(uBoxSize, vec3(1e-3));
        if (abs(aNormal.x) > 0.5)
            vUv = vec2(1.0 - t.z, 1.0 - t.y);
        else if (aNormal.y > 0.5)
            vUv = vec2(1.0 - t.z, t.x);
        else
            vUv = vec2(-1.0);
    }
    gl_Position = uViewProj * world;
}
)";

// uMode 1 multiplies the colour by the model's texture; uMode 2 lays the decal colour over it by
// the texture's alpha, only where vExtra.y is set and vUv.x is not the -1 the vertex shader gives
// to the car's ends. uSun points the way the light travels, hence the minus. Fog stops at 0.85, so
// the farthest things keep 15% of their own colour.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec2 vUv;
in vec4 vExtra;
in vec4 vDecal;
uniform vec3 uSun;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform int uMode;
uniform int uAlphaMask;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uMode == 1) {
        vec4 t = texture(uTex, vUv);
        if (uAlphaMask != 0 && t.a < 0.5) discard;
        base.rgb *= t.rgb;
    } else if (uMode == 2 && vExtra.y > 0.5 && vUv.x >= 0.0) {
        base.rgb = mix(base.rgb, vDecal.rgb, texture(uTex, vUv).a);
    }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = base.rgb * (0.30 * sky + 0.25 + 0.65 * diffuse);
    // Lamps light themselves.
    lit = mix(lit, min(base.rgb * 1.35 + vec3(0.08), vec3(1.0)), clamp(vExtra.x, 0.0, 1.0));
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFogRange.x) / uFogRange.y, 0.0, 0.85);
    fragColor = vec4(mix(lit, uFog, fog), base.a);
}
)";

// The city's shapes: plain colours, nothing to branch on (a software GL pays for every branch
// on every pixel).
const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(aModel) * aNormal);
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The sun, sky and fog sums repeat those of the model shader, so a shape and a model side by side
// look alike; a change to one belongs in both. With Draw's sun, a face pointing straight up gets
// 0.30 + 0.25 + 0.65 * 0.894 = 1.13 times its colour, and one pointing straight down gets 0.25.
const char* kShapeFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uSun;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = vColor.rgb * (0.30 * sky + 0.25 + 0.65 * diffuse);
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFogRange.x) / uFogRange.y, 0.0, 0.85);
    fragColor = vec4(mix(lit, uFog, fog), vColor.a);
}
)";

// Returns 0 on failure with the shader already deleted, so a caller has nothing to free; Link
// relies on 0 meaning no shader.
unsigned Compile(GLenum type, const char* src) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 when either shader fails to compile or the pair fails to link; Init turns that into
// its error.
unsigned Link(const char* vertex, const char* fragment) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment);
    unsigned program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        int ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader alive until its program goes, so deleting both here is right
    // after a good link, and it also frees the one that compiled when the other did not.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

// Closed meshes wind their triangles counter-clockwise seen from outside (by the right-hand
// rule, as glm's look-at and perspective expect); the projection's mirrored X turns that
// clockwise on screen, so the renderer culls with glFrontFace(GL_CW).
void FlipWinding(std::vector<uint32_t>& idx) {
    // Swapping two corners reverses a triangle: 0, 1, 2 becomes 0, 2, 1. The normals stay as they
    // are, since only the order of the corners was wrong.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
}

// Vertex layout: position xyz, normal xyz.
void AddQuad(std::vector<float>& v, std::vector<uint32_t>& idx, Vec3 a, Vec3 b, Vec3 c, Vec3 d,
             Vec3 n) {
    // Six floats make a vertex, so this is the index of the quad's first corner. After one quad v
    // holds 24 floats, base is 4, and the new indices are 4, 5, 6 and 4, 6, 7.
    const uint32_t base = static_cast<uint32_t>(v.size() / 6);
    for (const Vec3& p : {a, b, c, d}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    // Both triangles share the diagonal from a to c, so the corners must go round the quad in
    // order, counter-clockwise as seen from the side n points to.
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A unit cube about the origin, so an instance's scale is its size in metres. Each face has its
// own four corners, 24 vertices in all, because a corner shared between faces could carry only one
// normal and the edges would shade round.
void BoxMesh(std::vector<float>& v, std::vector<uint32_t>& i) {
    const float h = 0.5f;
    AddQuad(v, i, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(v, i, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(v, i, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(v, i, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(v, i, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(v, i, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// One quad facing up at y = 0, with no thickness; Submit and GatherStatic therefore always draw
// planes from both sides.
void PlaneMesh(std::vector<float>& v, std::vector<uint32_t>& i) {
    const float h = 0.5f;
    AddQuad(v, i, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
}

// Rings run from the top pole to the bottom one. Each holds 17 vertices for 16 segments, the last
// in the same place as the first, which gives 11 * 17 = 187 vertices and 960 indices.
void SphereMesh(std::vector<float>& v, std::vector<uint32_t>& idx) {
    const int rings = 10, segs = 16;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * r / rings;
        for (int s = 0; s <= segs; ++s) {
            const float th = 2 * kPi * s / segs;
            const Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            v.insert(v.end(), {n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // A row is segs + 1 vertices long, so b lies right below a on the next ring: for r = 1
            // and s = 2, a is 19 and b is 36. At the poles one triangle of each pair has no area
            // and draws nothing.
            const uint32_t a = r * (segs + 1) + s, b = a + segs + 1;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
}

// A cylinder along `axis` (0 = X, 1 = Y), unit diameter and length; a cone when tip is set.
void CylinderMesh(std::vector<float>& v, std::vector<uint32_t>& idx, int axis, bool cone) {
    const int segs = 18;
    // Puts a point of the ring (a, b) at a height len along the axis: for Y the ring lies in XZ,
    // for X in YZ.
    auto P = [axis](float a, float b, float len) {
        return axis == 1 ? Vec3(a, len, b) : Vec3(len, a, b);
    };
    for (int s = 0; s < segs; ++s) {
        const float t0 = 2 * kPi * s / segs, t1 = 2 * kPi * (s + 1) / segs;
        const float c0 = std::cos(t0) * 0.5f, s0 = std::sin(t0) * 0.5f;
        const float c1 = std::cos(t1) * 0.5f, s1 = std::sin(t1) * 0.5f;
        // One normal for the whole side quad, taken at the middle of its segment, so the sides
        // shade as 18 flat facets.
        const Vec3 n = glm::normalize(P(std::cos((t0 + t1) / 2), std::sin((t0 + t1) / 2), 0));
        // For a cone the upper edge shrinks to the tip, and the side quad becomes one real
        // triangle and one without area.
        const float top = cone ? 0.0f : 1.0f;
        AddQuad(v, idx, P(c0, s0, -0.5f), P(c1, s1, -0.5f), P(c1 * top, s1 * top, 0.5f),
                P(c0 * top, s0 * top, 0.5f), n);
        const Vec3 up = P(0, 0, 1), down = P(0, 0, -1);
        // A cap slice is a triangle passed as a quad whose last corner repeats the first;
        // AddQuad's second triangle then has no area.
        AddQuad(v, idx, P(0, 0, -0.5f), P(c1, s1, -0.5f), P(c0, s0, -0.5f), P(0, 0, -0.5f), down);
        if (!cone)
            AddQuad(v, idx, P(0, 0, 0.5f), P(c0, s0, 0.5f), P(c1, s1, 0.5f), P(0, 0, 0.5f), up);
    }
    // Along Y the axes swap places, a mirror image of the X layout: turn its triangles back.
    if (axis == 1) FlipWinding(idx);
}

// The values of Shape index meshes_ and all the per-shape lists, so this must match their number.
// Collect drops a shape outside 0 to 5 before it is used as an index.
constexpr int kShapeCount = 6;
constexpr int kPlane = static_cast<int>(Shape::Plane);
constexpr int kBox = static_cast<int>(Shape::Box);
// A static chunk holds at most this many shapes, spread over at most this many metres, so one
// outside the view is left out without taking much that is inside with it.
constexpr int kChunkShapes = 32;
constexpr float kChunkReach = 60.0f;
// Static chunks nearer than this are drawn and hide what is behind them; farther ones are
// drawn unless wholly behind boxes of the near ones.
constexpr float kOccluderReach = 100.0f;
// What GatherStatic decides for a chunk each frame. kFar is only a step on the way: once all near
// boxes are known, its second pass turns it into kDrawn or kLeftOut.
enum Verdict : uint8_t { kLeftOut, kDrawn, kDrawnBothSides, kFar };

glm::mat4 ModelOf(const float* m) { return glm::make_mat4(m); }

// The instance attributes (model matrix columns, colour) of the bound instance buffer, from a
// byte offset: GL 3.3 has no base instance, so a run of a static buffer starts here instead.
void PointInstances(size_t offset, size_t stride) {
    // A mat4 attribute takes four locations, here 2 to 5, one column of 16 bytes each, with the
    // colour after them at byte 64. With a stride of 80, a run starting at instance 10 has offset
    // 800 and its second column at 816. GL stores these pointers in the bound vertex array
    // together with the array buffer bound now, so both must be bound by the caller.
    for (int c = 0; c < 4; ++c) {
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(offset + c * 4 * sizeof(float)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset + 16 * sizeof(float)));
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Deletes what Init and later frames made. GL ignores a zero name in these delete calls, so meshes
// that were never built do no harm after a failed Init.
GlRenderer::~GlRenderer() {
    if (scaledFbo_) ReleaseScaledTarget();
    for (GpuModel& g : gpuModels_) {
        for (GpuPart& p : g.parts) {
            glDeleteBuffers(1, &p.vbo);
            glDeleteBuffers(1, &p.ibo);
            glDeleteBuffers(1, &p.instanceVbo);
            glDeleteVertexArrays(1, &p.vao);
        }
        // vinylTextures_ only repeats ids from these lists, so it must not be deleted as well.
        if (!g.textures.empty()) glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    }
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.instanceVbo);
        glDeleteBuffers(1, &m.staticVbo);
        glDeleteVertexArrays(1, &m.vao);
        glDeleteVertexArrays(1, &m.staticVao);
    }
    if (program_) glDeleteProgram(program_);
    if (modelProgram_) glDeleteProgram(modelProgram_);
}

// Uploads a mesh once and makes empty buffers for its instances; DrawList and RebuildStatic fill
// those later.
void GlRenderer::BuildMesh(Mesh& m, const std::vector<float>& verts,
                           const std::vector<uint32_t>& idx) {
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)),
                 verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(idx.size());
    glGenBuffers(1, &m.instanceVbo);
    glGenBuffers(1, &m.staticVbo);
    // Two vertex arrays on the same mesh: one reads the frame's instances, one the static ones.
    for (auto [vao, instances] : {std::pair{&m.vao, m.instanceVbo}, {&m.staticVao, m.staticVbo}}) {
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        // The index buffer binding is remembered by the vertex array, so it has to be set again
        // while each of the two arrays is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        for (int a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(a, 1);
        }
        PointInstances(0, sizeof(Instance));
    }
    // The next BuildMesh binds its own index buffer before it makes a vertex array; with this one
    // still bound, that would replace the index buffer it remembers.
    glBindVertexArray(0);
}

// Needs a current GL context. It returns false, with error_ set, only when a shader program fails;
// a model that cannot be read goes to the log, and what uses it is drawn as a plain shape.
bool GlRenderer::Init(Log* log, const std::string& modelFolder) {
    program_ = Link(kShapeVertex, kShapeFragment);
    modelProgram_ = Link(kVertex, kFragment);
    if (!program_ || !modelProgram_) {
        error_ = "shader compile or link failed";
        return false;
    }
    // Uniform locations belong to one program, so the same five names are looked up separately for
    // each.
    for (auto [prog, at] : {std::pair{program_, &shapeLocs_}, {modelProgram_, &modelLocs_}}) {
        at->viewProj = glGetUniformLocation(prog, "uViewProj");
        at->sun = glGetUniformLocation(prog, "uSun");
        at->eye = glGetUniformLocation(prog, "uEye");
        at->fog = glGetUniformLocation(prog, "uFog");
        at->fogRange = glGetUniformLocation(prog, "uFogRange");
    }
    locMode_ = glGetUniformLocation(modelProgram_, "uMode");
    locTex_ = glGetUniformLocation(modelProgram_, "uTex");
    locAlphaMask_ = glGetUniformLocation(modelProgram_, "uAlphaMask");
    locBoxMin_ = glGetUniformLocation(modelProgram_, "uBoxMin");
    locBoxSize_ = glGetUniformLocation(modelProgram_, "uBoxSize");

    // Every model the game draws, read now: a missing or broken file is reported at start.
    log_ = log;
    library_ = std::make_unique<ModelLibrary>(modelFolder.empty() ? ModelDirectory() : modelFolder);
    Log local;
    Log& out = log ? *log : local;
    library_->Preload(GameModelNeeds(DataDirectory(), out), out);
    // With no log from the caller, the messages gathered in the local one would be lost on return,
    // so they go to stderr.
    if (!log)
        for (const std::string& line : local.Lines()) std::fprintf(stderr, "streetline: %s\n", line.c_str());

    // These lists get their size here and nowhere else; Collect and the drawing methods index them
    // by shape without checking.
    meshes_.resize(kShapeCount);
    oneSided_.resize(kShapeCount);
    bothSides_.resize(kShapeCount);
    translucent_.resize(kShapeCount);
    static_.resize(kShapeCount);
    for (int s = 0; s < kShapeCount; ++s) {
        std::vector<float> v;
        std::vector<uint32_t> i;
        switch (static_cast<Shape>(s)) {
            case Shape::Box: BoxMesh(v, i); break;
            case Shape::Sphere: SphereMesh(v, i); break;
            case Shape::Cylinder: CylinderMesh(v, i, 1, false); break;
            case Shape::Plane: PlaneMesh(v, i); break;
            // The same cylinder as above, laid along X instead of standing along Y.
            case Shape::Wheel: CylinderMesh(v, i, 0, false); break;
            case Shape::Cone: CylinderMesh(v, i, 1, true); break;
        }
        BuildMesh(meshes_[s], v, i);
    }
    return true;
}

// ---- Gathering the frame's shapes ----------------------------------------------------------

namespace {

// Scales first, then turns, then moves, in world space. The colour is the material's times the
// tint, so 0.8 red with a tint of 0.5 gives 0.4. The product of the alphas decides in Collect
// whether the shape is hidden, translucent or solid.
void MakeInstance(const GameObject& o, const MeshRenderer& r, float* model, float* color) {
    const Transform& t = o.GetTransform();
    const glm::mat4 m = glm::translate(glm::mat4(1), t.GetPosition()) *
                        glm::mat4_cast(t.GetRotation()) *
                        glm::scale(glm::mat4(1), t.GetLossyScale() * r.size);
    std::memcpy(model, glm::value_ptr(m), 16 * sizeof(float));
    const Color base = r.material ? r.material->GetColor("_Color") : Color::White();
    color[0] = base.r * r.tint.r;
    color[1] = base.g * r.tint.g;
    color[2] = base.b * r.tint.b;
    color[3] = base.a * r.tint.a;
}

}  // namespace

// Sorts every enabled MeshRenderer of the live objects into this frame's lists. It empties them
// first, so whatever else adds to them, as AddShadows does, has to run afterwards.
void GlRenderer::Collect(World& world, const ViewVolume& view) {
    for (auto* batches : {&oneSided_, &bothSides_, &translucent_})
        for (auto& b : *batches) b.clear();
    // Only the lists are emptied; the batches stay, because batchIndex_ holds their positions.
    for (ModelBatch& b : modelBatches_) b.list.clear();
    // tracked_ is keyed by renderer address and speaks of one world only. With another world, or
    // with static buffers turned off, it is dropped, and each batch that still holds instances is
    // marked so RebuildStatic empties it.
    if (&world != world_ || !options_.staticBuffers) {
        tracked_.clear();
        for (StaticBatch& b : static_) b.dirty = b.dirty || !b.instances.empty();
        world_ = &world;
    }
    // Moves on before any shape is stamped: the sweep at the end tells this frame's shapes from
    // older ones by this number, and Track reads a stamp of 0 as a new entry.
    ++frame_;
    uint32_t order = 0;
    for (GameObject* o : world.Objects()) {
        if (!o->IsLive()) continue;
        for (const auto& c : o->Components()) {
            const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r || !r->IsEnabled()) continue;
            // False means the model or its node was not found, and the renderer goes on as a plain
            // shape.
            if (!r->model.empty() && CollectModel(*o, *r, view)) continue;
            const int s = static_cast<int>(r->shape);
            if (s < 0 || s >= kShapeCount) continue;
            Instance inst;
            MakeInstance(*o, *r, inst.model, inst.color);
            // A shape that has faded out skips Track, so its entry goes stale and the sweep below
            // takes it out of the static buffer. The same happens to one that turns translucent.
            if (inst.color[3] <= 0.0f) continue;
            ++order;
            if (inst.color[3] < 1.0f) {
                if (options_.outsideView && !view.MayShow(ModelOf(inst.model)))
                    ++stats_.culled;
                else
                    translucent_[s].push_back(inst);
            } else if (options_.staticBuffers) {
                Track(*o, *r, s, inst, order, view);
            } else {
                Submit(s, inst, view);
            }
        }
    }
    // What was not drawn this frame is gone, hidden, disabled or see-through now.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.inStatic) static_[it->second.shape].dirty = true;
        it = tracked_.erase(it);
    }
}

// Follows one solid shape from frame to frame. While it changes it is submitted each frame; each
// unchanged frame raises stable, and at kSettleFrames it moves to the static buffer. If that limit
// were 3, a shape last changed in frame 10 would settle in frame 13. Any later change sends it
// back and starts the count again.
void GlRenderer::Track(const GameObject& o, const MeshRenderer& r, int s, const Instance& inst,
                       uint32_t order, const ViewVolume& view) {
    Tracked& t = tracked_[&r];
    if (t.seen == 0 || t.serial != o.Serial()) {
        // New, or a new renderer where a destroyed one lived.
        if (t.inStatic) static_[t.shape].dirty = true;
        t = Tracked{};
        t.serial = o.Serial();
        // Bodies and animations move as they please: a car waiting at a junction would move
        // in and out of the static buffers, uploading them every time.
        t.mayStay = !o.GetComponentInParent<RigidBody>() && !o.GetComponentInParent<Animation>();
        t.inst = inst;
        t.shape = s;
    } else if (t.shape != s || std::memcmp(&t.inst, &inst, sizeof inst) != 0) {
        // A single differing byte of the matrix or colour counts as a change. The buffer it leaves
        // is the one of its old shape, so that one is marked before t.shape is overwritten.
        if (t.inStatic) static_[t.shape].dirty = true;
        t.inStatic = false;
        t.inst = inst;
        t.shape = s;
        t.stable = 0;
    } else if (t.stable < kSettleFrames) {
        ++t.stable;
    }
    t.seen = frame_;
    // Refreshed even for settled shapes, so a rebuild sorts by the order of the current frame.
    t.order = order;
    // A mirrored shape turns its faces inside out; it stays in the frame's upload, both sides.
    if (!t.inStatic && t.mayStay && t.stable >= kSettleFrames &&
        glm::determinant(glm::mat3(ModelOf(inst.model))) > 0) {
        t.inStatic = true;
        static_[s].dirty = true;
    }
    // A shape that settles in this frame is already drawn from the static buffer, which Draw
    // rebuilds right after collecting; submitting it here too would draw it twice.
    if (!t.inStatic) Submit(s, inst, view);
}

// Puts a solid shape into the frame's list drawn with or without back-face culling. A scale of
// (-1, 1, 1) has determinant -1 and goes to the unculled list, as does a shape the camera is
// inside of, where only back faces are in view.
void GlRenderer::Submit(int s, const Instance& inst, const ViewVolume& view) {
    const glm::mat4 m = ModelOf(inst.model);
    if (options_.outsideView && !view.MayShow(m)) {
        ++stats_.culled;
        return;
    }
    // Planes are one quad, seen from both sides; a mirrored shape winds the other way.
    const bool both = !options_.backFaces || s == kPlane ||
                      glm::determinant(glm::mat3(m)) <= 0 || view.SeesInside(m);
    (both ? bothSides_ : oneSided_)[s].push_back(inst);
}

// Rebuilds one shape's whole static buffer and its chunks from the settled entries of tracked_.
// Draw calls it only for dirty batches, after Collect has set all the marks of the frame.
void GlRenderer::RebuildStatic(int s) {
    StaticBatch& b = static_[s];
    b.dirty = false;
    b.instances.clear();
    b.chunks.clear();
    // These point into tracked_, which is not changed until the method returns.
    std::vector<const Tracked*> members;
    for (const auto& [renderer, t] : tracked_)
        if (t.inStatic && t.shape == s) members.push_back(&t);
    // In the world's order, as they were drawn before they settled: the city's builder makes
    // neighbours one after another, so runs of them make compact chunks.
    std::sort(members.begin(), members.end(),
              [](const Tracked* a, const Tracked* c) { return a->order < c->order; });
    // A chunk is a run of neighbours in the buffer, given by its first index and count, so an
    // instance can only join the last chunk or start a new one. Two houses 10 m wide whose joint
    // box is 70 m long stay apart, being over the 60 m reach; beside a 200 m road already in the
    // chunk, they may join as long as the box stays within 200 m on that axis.
    for (const Tracked* t : members) {
        const Bounds bounds = Bounds::Of(ModelOf(t->inst.model));
        const int index = static_cast<int>(b.instances.size());
        b.instances.push_back(t->inst);
        if (!b.chunks.empty() && b.chunks.back().count < kChunkShapes) {
            Chunk& c = b.chunks.back();
            Bounds joined = c.bounds;
            joined.Add(bounds);
            // It joins if the chunk grows no wider than the reach along any axis, or than what
            // it or the chunk already spans there alone (a tall tower, a long road).
            const glm::vec3 limit =
                glm::max(glm::vec3(kChunkReach), glm::max(c.bounds.Extent(), bounds.Extent()));
            if (glm::all(glm::lessThanEqual(joined.Extent(), limit))) {
                c.bounds = joined;
                ++c.count;
                continue;
            }
        }
        b.chunks.push_back({index, 1, bounds});
    }
    glBindBuffer(GL_ARRAY_BUFFER, meshes_[s].staticVbo);
    // With no members left this uploads zero bytes, and without chunks nothing of this shape is
    // drawn from the buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)),
                 b.instances.data(), GL_STATIC_DRAW);
    ++uploads_;
}

// ---- Drawing -------------------------------------------------------------------------------

void GlRenderer::Draw(World& world, const ViewCamera& viewCam, int width, int height) {
    // The counters are added to from Collect onwards, so they start over before it. uploads_ and
    // modelUploads_ are not reset and keep running totals.
    stats_ = {};
    // The quality's reach: nothing beyond it is drawn, and the fog thickens to meet it.
    ViewCamera cam = viewCam;
    // At least one metre beyond the near plane, so a very short draw distance still gives a valid
    // projection.
    cam.farPlane = std::max(cam.nearPlane + 1.0f, std::min(cam.farPlane, quality_.drawDistance));
    stats_.farPlane = cam.farPlane;
    // For a far plane at 1000 m the fog starts at 250 and spans 600, so it reaches its limit of
    // 0.85 at 760 m. At 400 m it starts at 100, spans 240 and is full at 304. Either way things
    // are mostly fog before the far plane cuts them off.
    const float fogStart = std::min(250.0f, cam.farPlane * 0.25f);
    const float fogSpan = std::max(1.0f, std::min(1200.0f, cam.farPlane * 0.85f - fogStart));
    const int fullWidth = width, fullHeight = height;
    const float scale = std::clamp(quality_.resolutionScale, 0.25f, 1.0f);
    // At full scale no target is asked for. Otherwise 1920 by 1080 at 0.5 gives 960 by 540, at
    // least one pixel each way, and UseScaledTarget leaves its framebuffer bound; if it fails, the
    // frame is drawn at the size passed in.
    const bool scaled = scale < 1.0f &&
                        UseScaledTarget(std::max(1, static_cast<int>(static_cast<float>(width) * scale)),
                                        std::max(1, static_cast<int>(static_cast<float>(height) * scale)));
    if (scaled) {
        width = scaledWidth_;
        height = scaledHeight_;
    }
    stats_.renderWidth = width;
    stats_.renderHeight = height;
    // A window of no height gets an aspect of 1 instead of a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The world is +Z forward; glm's look-at is right-handed, so look along the camera's forward
    // and mirror X to keep +X on the right of the screen.
    const Vec3 fwd = cam.rotation * kForward;
    const Vec3 up = cam.rotation * kUp;
    const glm::mat4 view = glm::lookAt(cam.position, cam.position + fwd, up);
    glm::mat4 proj = glm::perspective(cam.fieldOfView * kDeg2Rad, aspect, cam.nearPlane, cam.farPlane);
    proj = glm::scale(proj, Vec3(-1, 1, 1));
    const glm::mat4 viewProj = proj * view;
    // Built from the very matrix the shaders use, with the shortened far plane, so what is culled
    // here is judged by the same limits GL clips to.
    const ViewVolume volume(viewProj, cam.position,
                            ViewVolume::NearRadius(cam.nearPlane, cam.fieldOfView, aspect));

    // The order matters: Collect clears and fills the lists and marks the static batches, shadows
    // are added to the translucent planes, and only then are the marked buffers rebuilt.
    Collect(world, volume);
    if (quality_.shadows) AddShadows(world, volume);
    for (int s = 0; s < kShapeCount; ++s)
        if (static_[s].dirty) RebuildStatic(s);

    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);  // the mirrored projection: see the meshes
    glCullFace(GL_BACK);
    // The GL state and cullOn_ are set together, since SetBothSides makes no GL call when it
    // believes the state is already right.
    glDisable(GL_CULL_FACE);
    cullOn_ = false;
    glDisable(GL_BLEND);
    const Vec3 fog{0.62f, 0.72f, 0.84f};
    glClearColor(fog.x, fog.y, fog.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The direction the light travels, mostly downwards, not the direction towards the sun.
    const Vec3 sun = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));
    // glUniform calls write to the program in use, so both programs need their own copy of the
    // frame's values.
    for (auto [prog, at] : {std::pair{modelProgram_, &modelLocs_}, {program_, &shapeLocs_}}) {
        glUseProgram(prog);
        glUniformMatrix4fv(at->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3f(at->sun, sun.x, sun.y, sun.z);
        glUniform3f(at->eye, cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(at->fog, fog.x, fog.y, fog.z);
        glUniform2f(at->fogRange, fogStart, fogSpan);
    }
    glUseProgram(modelProgram_);
    glUniform1i(locTex_, 0);
    // DrawStatic and DrawList expect this program in use and do not select it themselves.
    glUseProgram(program_);
    // Shape by shape, the static ones (made first, as a rule) before the rest, as they were
    // drawn before they settled.
    GatherStatic(volume, viewProj, cam);
    for (int s = 0; s < kShapeCount; ++s) {
        DrawStatic(s);
        SetBothSides(false);
        DrawList(s, oneSided_[s]);
        SetBothSides(true);
        DrawList(s, bothSides_[s]);
    }
    DrawModels();
    // See-through shapes (zone rings, glass) go over everything solid, blended, from both
    // sides: the camera drives through the rings. Their depth goes in first, so only the
    // nearest face of each blends: a box's back would blend too and read twice as dense.
    // They are few, so no sorting.
    SetBothSides(true);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Not counted, as the same instances are drawn again below; the draw calls of both passes are.
    DrawBatches(translucent_, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The second pass produces the same depths the first one stored, so with GL_LESS nothing would
    // pass.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(translucent_, true);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask: left off, the next frame could not clear its depth buffer.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    if (scaled) {
        // Up to the window's size; the UI draws over it at full resolution.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Linear filtering is allowed for colour only, so the depth buffer is not copied.
        glBlitFramebuffer(0, 0, width, height, 0, 0, fullWidth, fullHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, fullWidth, fullHeight);
    }

    // Everything held in the static buffers, whether or not it was drawn this frame.
    for (const StaticBatch& b : static_)
        stats_.staticInstances += static_cast<int>(b.instances.size());
    stats_.staticUploads = uploads_;
    stats_.modelUploads = modelUploads_;
}

// ---- Models --------------------------------------------------------------------------------

namespace {

enum class Role { Plain, Paint, Head, Tail, Brake, Lamp };

// The exact material name in the model file decides how a part is lit; any other spelling, case
// included, is drawn plain.
Role RoleOf(const std::string& material) {
    if (material == "Paint") return Role::Paint;
    if (material == "HeadLight") return Role::Head;
    if (material == "TailLight") return Role::Tail;
    if (material == "BrakeLight") return Role::Brake;
    if (material == "Lamp") return Role::Lamp;
    return Role::Plain;
}

// The weights add up to 1, so grey 0.5 gives 0.5. CollectModel counts a lamp as lit above 0.6: a
// yellow tint (1, 1, 0) gives 0.89 and is lit, a pure red one gives 0.3 and is not.
float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

// Takes four bytes per pixel. The returned name belongs to the caller; UseModel keeps it with the
// model for the destructor to free.
unsigned GlRenderer::UploadTexture(const ModelTexture& t) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    // The minifying filter below reads mipmaps, and without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// Returns the model's index in gpuModels_, or -1. It uploads on first use and remembers failures
// too, so a missing model is not looked up again every frame.
int GlRenderer::UseModel(const std::string& name) {
    if (auto it = modelIndex_.find(name); it != modelIndex_.end()) return it->second;
    Log quiet;
    const Model* m = library_ ? library_->Find(name, log_ ? *log_ : quiet) : nullptr;
    if (!m) return modelIndex_[name] = -1;
    GpuModel g;
    // Points at the library's own Model, which must therefore stay in place as long as gpuModels_
    // uses it.
    g.model = m;
    // Parts keep the order of the model's primitives, because DrawModels uses one index for both.
    for (const ModelPrimitive& p : m->primitives) {
        GpuPart part;
        glGenVertexArrays(1, &part.vao);
        glBindVertexArray(part.vao);
        glGenBuffers(1, &part.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, part.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(float)), p.vertices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = ModelPrimitive::kStride * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glGenBuffers(1, &part.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.indices.size() * sizeof(uint32_t)),
                     p.indices.data(), GL_STATIC_DRAW);
        part.indexCount = static_cast<int>(p.indices.size());
        glGenBuffers(1, &part.instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, part.instanceVbo);
        const size_t is = sizeof(ModelInstance);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(2 + c);
            glVertexAttribDivisor(2 + c, 1);
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(is),
                                  reinterpret_cast<void*>(c * 4 * sizeof(float)));
        }
        // Colour, extra and decal follow the matrix in ModelInstance, at floats 16, 20 and 24, for
        // locations 6, 8 and 9; the order of its fields must match. Location 7 is the mesh's own
        // texture coordinate.
        const int attrs[3] = {6, 8, 9};
        for (int k = 0; k < 3; ++k) {
            glEnableVertexAttribArray(attrs[k]);
            glVertexAttribDivisor(attrs[k], 1);
            glVertexAttribPointer(attrs[k], 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(is),
                                  reinterpret_cast<void*>((16 + 4 * k) * sizeof(float)));
        }
        g.parts.push_back(part);
    }
    glBindVertexArray(0);
    // In the model's order, so a material's texture number indexes this list as well.
    for (const ModelTexture& t : m->textures) g.textures.push_back(UploadTexture(t));
    gpuModels_.push_back(std::move(g));
    ++modelUploads_;
    return modelIndex_[name] = static_cast<int>(gpuModels_.size() - 1);
}

// A vinyl is the texture of the material of that name in the model "vinyls". 0 means none, and a
// name that was not found is remembered as 0. The id is only borrowed from that model.
unsigned GlRenderer::VinylTexture(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = vinylTextures_.find(name); it != vinylTextures_.end()) return it->second;
    unsigned id = 0;
    const int vinyls = UseModel("vinyls");
    if (vinyls >= 0) {
        const GpuModel& g = gpuModels_[static_cast<size_t>(vinyls)];
        const int m = g.model->FindMaterial(name);
        if (m >= 0) {
            const int t = g.model->materials[static_cast<size_t>(m)].texture;
            if (t >= 0) id = g.textures[static_cast<size_t>(t)];
        }
    }
    return vinylTextures_[name] = id;
}

// True means the renderer is dealt with, even when it is hidden, empty or outside the view and
// adds nothing; false asks Collect to draw its plain shape instead. With a node named, only that
// node and what hangs below it are drawn.
bool GlRenderer::CollectModel(const GameObject& o, const MeshRenderer& r, const ViewVolume& view) {
    const int index = UseModel(r.model);
    if (index < 0) return false;
    const GpuModel& g = gpuModels_[static_cast<size_t>(index)];
    // Refers to the library's Model rather than to g: VinylTexture below may load a model and grow
    // gpuModels_, after which g would no longer be valid.
    const Model& model = *g.model;
    const int start = r.node.empty() ? -1 : model.FindNode(r.node);
    if (!r.node.empty() && start < 0) {
        Log quiet;
        (log_ ? *log_ : quiet).WriteOnce("Model.NoNode." + r.model + "." + r.node,
                                         "Model " + r.model + " has no node " + r.node + "; drawn as a plain shape");
        return false;
    }
    const Transform& t = o.GetTransform();
    const glm::mat4 objectM = glm::translate(glm::mat4(1), t.GetPosition()) * glm::mat4_cast(t.GetRotation()) *
                              glm::scale(glm::mat4(1), t.GetLossyScale() * r.modelScale);
    const Color paint = [&] {
        const Color base = r.material ? r.material->GetColor("_Color") : Color::White();
        return Color{base.r * r.tint.r, base.g * r.tint.g, base.b * r.tint.b, base.a * r.tint.a};
    }();
    if (paint.a <= 0.0f) return true;  // hidden, as a shape of that colour would be

    // The whole renderer is left out at once when its model's box is outside the view.
    const ModelBounds bounds = model.BoundsOf(start);
    if (bounds.empty) return true;
    // At least a centimetre along each axis, so a flat model does not make a box matrix that
    // cannot be inverted. Bounds from (-1, 0, -2) to (1, 1.5, 2) give a unit box moved to (0,
    // 0.75, 0) and scaled to (2, 1.5, 4).
    const glm::vec3 extent = glm::max(bounds.max - bounds.min, glm::vec3(0.01f));
    const glm::mat4 box = objectM * glm::translate(glm::mat4(1), (bounds.min + bounds.max) * 0.5f) *
                          glm::scale(glm::mat4(1), extent);
    if (options_.outsideView && !view.MayShow(box)) {
        ++stats_.culled;
        return true;
    }
    const bool both = !options_.backFaces || glm::determinant(glm::mat3(objectM)) <= 0 || view.SeesInside(box);
    ++stats_.models;

    // What the car's own state shows: the brake lights, the vinyl over its paint.
    const VehicleController* car = nullptr;
    bool carLooked = false;
    const unsigned vinyl = r.material ? VinylTexture(r.material->GetTexture("_Decal")) : 0;
    const Color vinylColor = r.material && r.material->HasColor("_DecalColor") ? r.material->GetColor("_DecalColor")
                                                                                : Color::White();
    const float lampGlow = Luminance(r.tint) > 0.6f ? 1.0f : 0.0f;

    // Depth first through the nodes from the start: the start node stands where the object is.
    struct Visit {
        int node;
        glm::mat4 m;
    };
    // At most 64 nodes wait at once; one that finds the stack full is left out along with its
    // children.
    Visit stack[64];
    int top = 0;
    if (start >= 0) {
        stack[top++] = {start, objectM};
    } else {
        for (int root : model.roots)
            if (top < 64) stack[top++] = {root, objectM * model.nodes[static_cast<size_t>(root)].local};
    }
    while (top > 0) {
        const Visit v = stack[--top];
        const ModelNode& n = model.nodes[static_cast<size_t>(v.node)];
        for (int c : n.children)
            if (top < 64) stack[top++] = {c, v.m * model.nodes[static_cast<size_t>(c)].local};
        // Each primitive becomes one instance, in the batch that fits its model, part, texture and
        // sidedness.
        for (int p : n.primitives) {
            const ModelPrimitive& prim = model.primitives[static_cast<size_t>(p)];
            const ModelMaterial& mat = model.materials[static_cast<size_t>(prim.material)];
            ModelInstance inst;
            std::memcpy(inst.model, glm::value_ptr(v.m), sizeof inst.model);
            Color c = mat.base;
            float glow = 0.0f;
            switch (RoleOf(mat.name)) {
                case Role::Paint: c = Color{mat.base.r * paint.r, mat.base.g * paint.g, mat.base.b * paint.b, 1}; break;
                case Role::Head: glow = 1.0f; break;
                case Role::Tail: glow = 0.6f; break;
                case Role::Brake: {
                    // The search up the parents runs once per renderer, and only if it has a brake
                    // light at all.
                    if (!carLooked) {
                        car = o.GetComponentInParent<VehicleController>();
                        carLooked = true;
                    }
                    // A touch of the pedal up to 0.05 does not light them; neither does a part
                    // with no car above it.
                    const bool braking = car && car->GetAppliedInputs().brake > 0.05f;
                    if (braking) {
                        glow = 1.0f;
                    } else {
                        c = Color{c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1};
                        glow = 0.2f;
                    }
                    break;
                }
                case Role::Lamp:
                    // The lamp takes the material's colour alone. The tint acts only as its
                    // switch, through lampGlow, and unlit it shows 30% of that colour.
                    c = r.material ? r.material->GetColor("_Color") : Color::White();
                    if (lampGlow <= 0.0f) c = Color{c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, 1};
                    glow = lampGlow;
                    break;
                case Role::Plain: break;
            }
            inst.color[0] = c.r;
            inst.color[1] = c.g;
            inst.color[2] = c.b;
            // Model parts are solid: the paint's alpha only hides the renderer when it is 0 or
            // less and does not make it translucent.
            inst.color[3] = 1.0f;
            // Only the start node "Body" itself carries the vinyl, not the nodes below it.
            const bool decal = vinyl != 0 && RoleOf(mat.name) == Role::Paint && start >= 0 &&
                               model.nodes[static_cast<size_t>(start)].name == "Body" && v.node == start;
            inst.extra[0] = glow;
            inst.extra[1] = decal ? 1.0f : 0.0f;
            inst.extra[2] = inst.extra[3] = 0.0f;
            inst.decal[0] = vinylColor.r;
            inst.decal[1] = vinylColor.g;
            inst.decal[2] = vinylColor.b;
            inst.decal[3] = 1.0f;
            const bool partBoth = both || mat.doubleSided;
            const unsigned tex = decal ? vinyl : 0;
            // Bit 0 holds the sides, bits 1 to 23 the texture, 24 to 43 the part and the rest the
            // model, so a part index must stay below 2^20 to keep out of the model's bits. Model
            // 2, part 3, texture 5, both sides gives 2 << 44 | 3 << 24 | 11.
            const uint64_t key = (static_cast<uint64_t>(index) << 44) | (static_cast<uint64_t>(p) << 24) |
                                 (static_cast<uint64_t>(tex & 0x7fffff) << 1) | (partBoth ? 1u : 0u);
            // The size is the position a new batch will take, so it must be pushed right after a
            // fresh entry is made.
            auto [it, fresh] = batchIndex_.try_emplace(key, modelBatches_.size());
            if (fresh) modelBatches_.push_back(ModelBatch{index, p, tex, partBoth, {}});
            modelBatches_[it->second].list.push_back(inst);
        }
    }
    return true;
}

// One draw call per batch with instances in it. Batches from earlier frames stay in the list and
// are skipped while empty.
void GlRenderer::DrawModels() {
    bool bound = false;
    for (ModelBatch& b : modelBatches_) {
        if (b.list.empty()) continue;
        if (!bound) {
            glUseProgram(modelProgram_);
            bound = true;
        }
        const GpuModel& g = gpuModels_[static_cast<size_t>(b.model)];
        const ModelPrimitive& prim = g.model->primitives[static_cast<size_t>(b.part)];
        const ModelMaterial& mat = g.model->materials[static_cast<size_t>(prim.material)];
        const GpuPart& part = g.parts[static_cast<size_t>(b.part)];
        SetBothSides(b.both);
        unsigned texture = 0;
        int mode = 0;
        // The vinyl replaces the part's own texture. The vertex shader spreads it over the part's
        // box, which has to be in the model's coordinates, as aPos is.
        if (b.texture) {
            texture = b.texture;
            mode = 2;
            glUniform3f(locBoxMin_, prim.min.x, prim.min.y, prim.min.z);
            const glm::vec3 size = prim.max - prim.min;
            glUniform3f(locBoxSize_, size.x, size.y, size.z);
        } else if (mat.texture >= 0) {
            texture = g.textures[static_cast<size_t>(mat.texture)];
            mode = 1;
        }
        glUniform1i(locMode_, mode);
        glUniform1i(locAlphaMask_, mat.alphaMask ? 1 : 0);
        if (texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glBindVertexArray(part.vao);
        glBindBuffer(GL_ARRAY_BUFFER, part.instanceVbo);
        // New storage every frame lets the driver go on reading the old data instead of making
        // this upload wait.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.list.size() * sizeof(ModelInstance)), b.list.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.list.size()));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(b.list.size());
        stats_.modelParts += static_cast<int>(b.list.size());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The translucent shapes come next and need the shape program again.
    if (bound) glUseProgram(program_);
}

// Adds a dark flat rectangle under each live car to the translucent planes, so it is blended with
// the rest of them.
void GlRenderer::AddShadows(World& world, const ViewVolume& view) {
    // A car's footprint; the catalog's cars are all about this size.
    constexpr float kWidth = 2.1f, kLength = 4.6f, kLift = 0.03f;
    for (VehicleController* car : world.FindComponents<VehicleController>()) {
        const GameObject& o = car->GetGameObject();
        if (!o.IsLive()) continue;
        const Transform& t = o.GetTransform();
        const Vec3 fwd = t.GetRotation() * kForward;
        // Only the heading is kept, so the shadow stays level when the car pitches or rolls. A car
        // facing +X has fwd (1, 0, 0) and a yaw of 90 degrees. It lies 3 cm above the object's
        // position to keep clear of a surface at that height.
        const float yaw = std::atan2(fwd.x, fwd.z);
        const glm::mat4 m = glm::translate(glm::mat4(1), t.GetPosition() + Vec3(0, kLift, 0)) *
                            glm::rotate(glm::mat4(1), yaw, Vec3(0, 1, 0)) *
                            glm::scale(glm::mat4(1), Vec3(kWidth, 1.0f, kLength));
        if (options_.outsideView && !view.MayShow(m)) continue;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(m), 16 * sizeof(float));
        inst.color[0] = inst.color[1] = inst.color[2] = 0.0f;
        // Close to the camera, black at 0.45 leaves 55% of what lies below.
        inst.color[3] = 0.45f;
        translucent_[kPlane].push_back(inst);
        ++stats_.shadows;
    }
}

// Binds an offscreen framebuffer of the given size, keeping it from frame to frame and making it
// anew only when the size changes. On failure it returns false with the window's framebuffer
// bound, and the next frame tries again.
bool GlRenderer::UseScaledTarget(int width, int height) {
    if (scaledFbo_ && width == scaledWidth_ && height == scaledHeight_) {
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
        return true;
    }
    ReleaseScaledTarget();
    glGenFramebuffers(1, &scaledFbo_);
    glGenRenderbuffers(1, &scaledColor_);
    glGenRenderbuffers(1, &scaledDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drawn at full size instead.
        ReleaseScaledTarget();
        return false;
    }
    scaledWidth_ = width;
    scaledHeight_ = height;
    return true;
}

// Binds the window's framebuffer and zeroes names and sizes, so it may be called with nothing made
// and UseScaledTarget will not take a deleted target for a usable one.
void GlRenderer::ReleaseScaledTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scaledFbo_) glDeleteFramebuffers(1, &scaledFbo_);
    if (scaledColor_) glDeleteRenderbuffers(1, &scaledColor_);
    if (scaledDepth_) glDeleteRenderbuffers(1, &scaledDepth_);
    scaledFbo_ = scaledColor_ = scaledDepth_ = 0;
    scaledWidth_ = scaledHeight_ = 0;
}

// Skips the GL call when nothing changes. Code that switches GL_CULL_FACE itself must set cullOn_
// to match, or later calls will be skipped wrongly. With backFaces off, culling stays off
// throughout.
void GlRenderer::SetBothSides(bool both) {
    const bool cull = options_.backFaces && !both;
    if (cull == cullOn_) return;
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    cullOn_ = cull;
}

// Fills runs_ with what DrawStatic draws. It takes two passes because a box in a later chunk may
// hide an earlier one: all occluders must be in before the first far chunk is tested.
void GlRenderer::GatherStatic(const ViewVolume& view, const glm::mat4& viewProj,
                              const ViewCamera& cam) {
    runs_.clear();
    if (options_.hidden) occlusion_.Begin(viewProj, cam.nearPlane);
    // What is in the view, and of that what is near: the near boxes are what hides the rest.
    for (int s = 0; s < kShapeCount; ++s) {
        StaticBatch& b = static_[s];
        for (Chunk& c : b.chunks) {
            if (options_.outsideView && !view.MayShow(c.bounds)) {
                c.verdict = kLeftOut;
                stats_.culled += c.count;
                continue;
            }
            bool inside = s == kPlane;
            // The chunk's box is tested first, and its instances one by one only if the camera is
            // inside that. One such instance makes the whole chunk draw both sides, as it is drawn
            // in a single call.
            if (!inside && view.SeesInside(c.bounds))
                for (int i = c.first; i < c.first + c.count && !inside; ++i)
                    inside = view.SeesInside(ModelOf(b.instances[static_cast<size_t>(i)].model));
            c.verdict = inside ? kDrawnBothSides : kDrawn;
            if (!options_.hidden || inside) continue;
            // The distance from the camera to the box along each axis, 0 where the camera is
            // within its span. A gap of (40, 0, 30) gives 2500, that is 50 m, and counts as near;
            // comparing squares saves the root.
            const glm::vec3 gap = glm::max(glm::max(c.bounds.min - cam.position,
                                                    cam.position - c.bounds.max),
                                           glm::vec3(0));
            if (glm::dot(gap, gap) > kOccluderReach * kOccluderReach) {
                c.verdict = kFar;
            } else if (s == kBox) {
                // Only boxes hide other things, since a sphere or cone does not fill its own box.
                // Each instance is added by itself, because the chunk's bounds include the empty
                // space between them.
                for (int i = c.first; i < c.first + c.count; ++i)
                    occlusion_.AddOccluder(ModelOf(b.instances[static_cast<size_t>(i)].model));
            }
        }
    }
    // In the buffers' order, as they were drawn before they settled.
    for (int s = 0; s < kShapeCount; ++s)
        for (Chunk& c : static_[s].chunks) {
            if (c.verdict == kFar) {
                if (occlusion_.Hides(c.bounds)) {
                    c.verdict = kLeftOut;
                    stats_.hidden += c.count;
                    continue;
                }
                c.verdict = kDrawn;
            }
            if (c.verdict != kLeftOut) AddRun({s, c.first, c.count, c.verdict == kDrawnBothSides});
        }
}

// Relies on GatherStatic adding runs by shape and in buffer order. A run of boxes from 0 with 32
// instances followed by one from 32 with 20 becomes a single call for 52; a chunk left out in
// between breaks the chain.
void GlRenderer::AddRun(const Run& r) {
    // Neighbours in a buffer that are drawn alike go in one call.
    if (!runs_.empty()) {
        Run& last = runs_.back();
        if (last.shape == r.shape && last.both == r.both && last.first + last.count == r.first) {
            last.count += r.count;
            return;
        }
    }
    runs_.push_back(r);
}

// Draws this shape's runs from the buffer uploaded by RebuildStatic.
void GlRenderer::DrawStatic(int s) {
    const Mesh& m = meshes_[s];
    bool bound = false;
    for (const Run& r : runs_) {
        if (r.shape != s) continue;
        if (!bound) {
            glBindVertexArray(m.staticVao);
            glBindBuffer(GL_ARRAY_BUFFER, m.staticVbo);
            bound = true;
        }
        SetBothSides(r.both);
        // Moves the array's pointers to the run's first instance. They stay there afterwards, so
        // this is needed before each draw, even for a run that starts at 0.
        PointInstances(static_cast<size_t>(r.first) * sizeof(Instance), sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, r.count);
        ++stats_.drawCalls;
        stats_.instances += r.count;
    }
}

// Uploads and draws one list in a single call. The same buffer is refilled for a shape's other
// lists within the frame; GL carries out its commands in order, so earlier draws still use the
// data they were given.
void GlRenderer::DrawList(int s, const std::vector<Instance>& list, bool counted) {
    if (list.empty()) return;
    const Mesh& m = meshes_[s];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                 list.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++stats_.drawCalls;
    if (counted) stats_.instances += static_cast<int>(list.size());
}

void GlRenderer::DrawBatches(const Batches& batches, bool counted) {
    for (int s = 0; s < kShapeCount; ++s) DrawList(s, batches[s], counted);
}

}  // namespace sl::frontend
