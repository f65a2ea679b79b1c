#include "frontend/GlRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Render.h"
#include "platform/World.h"

namespace sl::frontend {

namespace {

const char* kVertex = R"(#version 330 core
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

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uSun;
uniform vec3 uEye;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = vColor.rgb * (0.30 * sky + 0.25 + 0.65 * diffuse);
    float d = length(vWorld - uEye);
    float fog = clamp((d - 250.0) / 1200.0, 0.0, 0.85);
    fragColor = vec4(mix(lit, uFog, fog), vColor.a);
}
)";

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

// Vertex layout: position xyz, normal xyz.
void AddQuad(std::vector<float>& v, std::vector<uint32_t>& idx, Vec3 a, Vec3 b, Vec3 c, Vec3 d,
             Vec3 n) {
    const uint32_t base = static_cast<uint32_t>(v.size() / 6);
    for (const Vec3& p : {a, b, c, d}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BoxMesh(std::vector<float>& v, std::vector<uint32_t>& i) {
    const float h = 0.5f;
    AddQuad(v, i, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(v, i, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(v, i, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(v, i, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(v, i, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(v, i, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

void PlaneMesh(std::vector<float>& v, std::vector<uint32_t>& i) {
    const float h = 0.5f;
    AddQuad(v, i, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
}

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
            const uint32_t a = r * (segs + 1) + s, b = a + segs + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// A cylinder along `axis` (0 = X, 1 = Y), unit diameter and length; a cone when tip is set.
void CylinderMesh(std::vector<float>& v, std::vector<uint32_t>& idx, int axis, bool cone) {
    const int segs = 18;
    auto P = [axis](float a, float b, float len) {
        return axis == 1 ? Vec3(a, len, b) : Vec3(len, a, b);
    };
    for (int s = 0; s < segs; ++s) {
        const float t0 = 2 * kPi * s / segs, t1 = 2 * kPi * (s + 1) / segs;
        const float c0 = std::cos(t0) * 0.5f, s0 = std::sin(t0) * 0.5f;
        const float c1 = std::cos(t1) * 0.5f, s1 = std::sin(t1) * 0.5f;
        const Vec3 n = glm::normalize(P(std::cos((t0 + t1) / 2), std::sin((t0 + t1) / 2), 0));
        const float top = cone ? 0.0f : 1.0f;
        AddQuad(v, idx, P(c0, s0, -0.5f), P(c1, s1, -0.5f), P(c1 * top, s1 * top, 0.5f),
                P(c0 * top, s0 * top, 0.5f), n);
        const Vec3 up = P(0, 0, 1), down = P(0, 0, -1);
        AddQuad(v, idx, P(0, 0, -0.5f), P(c1, s1, -0.5f), P(c0, s0, -0.5f), P(0, 0, -0.5f), down);
        if (!cone)
            AddQuad(v, idx, P(0, 0, 0.5f), P(c0, s0, 0.5f), P(c1, s1, 0.5f), P(0, 0, 0.5f), up);
    }
}

constexpr int kShapeCount = 6;

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.instanceVbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (program_) glDeleteProgram(program_);
}

void GlRenderer::BuildMesh(Mesh& m, const std::vector<float>& verts,
                           const std::vector<uint32_t>& idx) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)),
                 verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(idx.size());
    glGenBuffers(1, &m.instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(16 * sizeof(float)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
}

bool GlRenderer::Init() {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        error_ = "shader compile failed";
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error_ = "shader link failed";
        return false;
    }
    locViewProj_ = glGetUniformLocation(program_, "uViewProj");
    locSun_ = glGetUniformLocation(program_, "uSun");
    locEye_ = glGetUniformLocation(program_, "uEye");
    locFog_ = glGetUniformLocation(program_, "uFog");

    meshes_.resize(kShapeCount);
    batches_.resize(kShapeCount);
    translucent_.resize(kShapeCount);
    for (int s = 0; s < kShapeCount; ++s) {
        std::vector<float> v;
        std::vector<uint32_t> i;
        switch (static_cast<Shape>(s)) {
            case Shape::Box: BoxMesh(v, i); break;
            case Shape::Sphere: SphereMesh(v, i); break;
            case Shape::Cylinder: CylinderMesh(v, i, 1, false); break;
            case Shape::Plane: PlaneMesh(v, i); break;
            case Shape::Wheel: CylinderMesh(v, i, 0, false); break;
            case Shape::Cone: CylinderMesh(v, i, 1, true); break;
        }
        BuildMesh(meshes_[s], v, i);
    }
    return true;
}

void GlRenderer::Draw(World& world, const ViewCamera& cam, int width, int height) {
    stats_ = {};
    for (auto& b : batches_) b.clear();
    for (auto& b : translucent_) b.clear();
    for (GameObject* o : world.Objects()) {
        if (!o->IsLive()) continue;
        for (const auto& c : o->Components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (!r || !r->IsEnabled()) continue;
            const Transform& t = o->GetTransform();
            const glm::mat4 model = glm::translate(glm::mat4(1), t.GetPosition()) *
                                    glm::mat4_cast(t.GetRotation()) *
                                    glm::scale(glm::mat4(1), t.GetLossyScale() * r->size);
            Instance inst;
            std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
            const Color base = r->material ? r->material->GetColor("_Color") : Color::White();
            inst.color[0] = base.r * r->tint.r;
            inst.color[1] = base.g * r->tint.g;
            inst.color[2] = base.b * r->tint.b;
            inst.color[3] = base.a * r->tint.a;
            const int s = static_cast<int>(r->shape);
            if (s < 0 || s >= kShapeCount || inst.color[3] <= 0.0f) continue;
            (inst.color[3] < 1.0f ? translucent_ : batches_)[s].push_back(inst);
        }
    }

    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    // No face culling: generated shapes are closed and the depth test hides their backs.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Vec3 fog{0.62f, 0.72f, 0.84f};
    glClearColor(fog.x, fog.y, fog.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The world is +Z forward; glm's look-at is right-handed, so look along the camera's forward
    // and mirror X to keep +X on the right of the screen.
    const Vec3 fwd = cam.rotation * kForward;
    const Vec3 up = cam.rotation * kUp;
    const glm::mat4 view = glm::lookAt(cam.position, cam.position + fwd, up);
    glm::mat4 proj = glm::perspective(cam.fieldOfView * kDeg2Rad, aspect, cam.nearPlane, cam.farPlane);
    proj = glm::scale(proj, Vec3(-1, 1, 1));
    const glm::mat4 viewProj = proj * view;

    glUseProgram(program_);
    glUniformMatrix4fv(locViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Vec3 sun = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));
    glUniform3f(locSun_, sun.x, sun.y, sun.z);
    glUniform3f(locEye_, cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(locFog_, fog.x, fog.y, fog.z);
    DrawBatches(batches_);
    // See-through shapes (zone rings, glass) go over everything solid, blended. Their depth
    // goes in first, so only the nearest face of each blends: without culling a box's back
    // would blend too and read twice as dense. They are few, so no sorting.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawBatches(translucent_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(translucent_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
}

void GlRenderer::DrawBatches(const std::vector<std::vector<Instance>>& batches) {
    for (int s = 0; s < kShapeCount; ++s) {
        const auto& batch = batches[s];
        if (batch.empty()) continue;
        const Mesh& m = meshes_[s];
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)),
                     batch.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.size()));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(batch.size());
    }
}

}  // namespace sl::frontend
