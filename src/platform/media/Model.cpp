/*
 * Turns a glTF file on disk into a checked Model and keeps loaded models by name. LoadModelFile
 * tests the file and has tinygltf parse it; Convert then copies pictures, materials, primitives
 * and nodes into arrays that refer to one another by index, with Reader checking the accessors it
 * reads against their buffers. These checks happen at load, so the lookup and bounds code follows
 * stored indices without testing them again. ModelLibrary loads a name on first use and remembers
 * a failure as null, while GameModelNeeds builds the list of models and nodes that Preload tests.
 */
#include "platform/media/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl {

namespace {

// A model file larger than this is refused before it is parsed.
constexpr uintmax_t kMaxModelBytes = 32u << 20;

// One accessor's elements as floats (or indices), checked against its buffer.
struct Reader {
    // Both members refer to the caller's objects, so a Reader must not outlive them. Each false
    // return leaves its reason in error.
    const tinygltf::Model& g;
    std::string& error;

    // The accessor's bytes: false with the reason when it does not fit its buffer.
    bool Span(int index, int wantType, const unsigned char*& data, size_t& count, size_t& stride,
              int& componentType) {
        if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) {
            error = "accessor " + std::to_string(index) + " does not exist";
            return false;
        }
        const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
        // Floats copies a fixed width per element, so a VEC2 accessor taken for a VEC3 could read
        // 4 bytes past its last element.
        if (a.type != wantType) {
            error = "accessor " + std::to_string(index) + " has the wrong type";
            return false;
        }
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size()) {
            error = "accessor " + std::to_string(index) + " has no buffer view";
            return false;
        }
        const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g.buffers.size()) {
            error = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
            return false;
        }
        // tinygltf gives the packed element size when the view sets no stride, and -1 when the
        // stride does not suit the component type; the test below refuses the latter.
        const int byteStride = a.ByteStride(v);
        const int elementSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                                tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (byteStride <= 0 || elementSize <= 0) {
            error = "accessor " + std::to_string(index) + " has a bad layout";
            return false;
        }
        const size_t size = g.buffers[static_cast<size_t>(v.buffer)].data.size();
        const size_t start = v.byteOffset + a.byteOffset;
        // The last element needs only its own size, not a whole stride: 3 VEC3 floats at stride 24
        // need 2 * 24 + 12 = 60 bytes. An empty accessor is handled apart because count - 1 would
        // wrap.
        const size_t need = a.count == 0 ? 0 : (a.count - 1) * static_cast<size_t>(byteStride) + static_cast<size_t>(elementSize);
        // The elements must fit both the buffer and their view. Testing start first keeps size -
        // start from wrapping.
        if (start > size || need > size - start || a.byteOffset + need > v.byteLength) {
            error = "accessor " + std::to_string(index) + " reaches past its buffer";
            return false;
        }
        data = g.buffers[static_cast<size_t>(v.buffer)].data.data() + start;
        count = a.count;
        stride = static_cast<size_t>(byteStride);
        componentType = a.componentType;
        return true;
    }

    // Copies the elements into a packed array without the stride's gaps, so element i starts at i
    // * width. The width must equal the number of components in type. Integer data is refused, not
    // converted.
    bool Floats(int index, int type, int width, std::vector<float>& out) {
        const unsigned char* data = nullptr;
        size_t count = 0, stride = 0;
        int ct = 0;
        if (!Span(index, type, data, count, stride, ct)) return false;
        if (ct != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            error = "accessor " + std::to_string(index) + " is not float";
            return false;
        }
        out.resize(count * static_cast<size_t>(width));
        // memcpy is used because the source bytes need not be aligned for a float.
        for (size_t i = 0; i < count; ++i)
            std::memcpy(&out[i * static_cast<size_t>(width)], data + i * stride, sizeof(float) * static_cast<size_t>(width));
        return true;
    }

    // Widens 8, 16 and 32 bit indices to uint32_t so that the model has one index type. Whether an
    // index lies within the vertices is left to Convert, which knows their count.
    bool Indices(int index, std::vector<uint32_t>& out) {
        const unsigned char* data = nullptr;
        size_t count = 0, stride = 0;
        int ct = 0;
        if (!Span(index, TINYGLTF_TYPE_SCALAR, data, count, stride, ct)) return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* p = data + i * stride;
            switch (ct) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, sizeof s);
                    out[i] = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[i], p, sizeof(uint32_t)); break;
                default: error = "accessor " + std::to_string(index) + " has indices of a bad type"; return false;
            }
        }
        return true;
    }
};

// Missing red, green or blue counts as 1 and a missing fourth value as alpha, so an empty list
// gives white.
Color ColorOf(const std::vector<double>& v, float alpha) {
    Color c;
    c.r = v.size() > 0 ? static_cast<float>(v[0]) : 1.0f;
    c.g = v.size() > 1 ? static_cast<float>(v[1]) : 1.0f;
    c.b = v.size() > 2 ? static_cast<float>(v[2]) : 1.0f;
    c.a = v.size() > 3 ? static_cast<float>(v[3]) : alpha;
    return c;
}

// A full matrix wins over separate translation, rotation and scale. Without either, the node gets
// the identity.
glm::mat4 LocalOf(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and glm both store matrices column by column, so the 16 values copy over in order.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    // The product is translation * rotation * scale, so a point is scaled first and moved last:
    // with scale 2 and translation 1 along x, x = 3 lands at 3 * 2 + 1 = 7.
    glm::mat4 m(1);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// The glTF's meshes, materials and pictures into our own model; the reason in `error` when it
// cannot be used.
std::optional<Model> Convert(const tinygltf::Model& g, std::string& error) {
    // The order of the steps matters: materials check their picture against the textures already
    // converted, primitives check their material, and nodes check their mesh. Pictures, materials
    // and nodes keep their glTF positions, so the file's own indices stay usable.
    Model m;
    Reader read{g, error};
    for (const tinygltf::Image& img : g.images) {
        ModelTexture t;
        t.name = img.uri.empty() ? img.name : img.uri;
        // The loop below reads width * height * component bytes without further tests, so a
        // picture with fewer bytes, or with channels that are not 8 bits, must be refused here.
        if (img.width <= 0 || img.height <= 0 || img.bits != 8 || img.component < 1 || img.component > 4 ||
            img.image.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * static_cast<size_t>(img.component)) {
            error = "picture " + t.name + " could not be read";
            return std::nullopt;
        }
        t.width = img.width;
        t.height = img.height;
        const size_t pixels = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
        t.rgba.resize(pixels * 4);
        for (size_t p = 0; p < pixels; ++p) {
            const unsigned char* s = &img.image[p * static_cast<size_t>(img.component)];
            unsigned char* d = &t.rgba[p * 4];
            // One channel is grey, two are grey and alpha, three are RGB and four are RGBA. Grey
            // is repeated into green and blue, and alpha is 255 where the picture has none: the
            // pair (90, 40) becomes (90, 90, 90, 40).
            d[0] = s[0];
            d[1] = img.component >= 3 ? s[1] : s[0];
            d[2] = img.component >= 3 ? s[2] : s[0];
            d[3] = img.component == 4 ? s[3] : img.component == 2 ? s[1] : 255;
        }
        m.textures.push_back(std::move(t));
    }
    for (const tinygltf::Material& gm : g.materials) {
        ModelMaterial mat;
        mat.name = gm.name;
        mat.base = ColorOf(gm.pbrMetallicRoughness.baseColorFactor, 1.0f);
        mat.emissive = ColorOf(gm.emissiveFactor, 1.0f);
        // ColorOf turns an empty list into white, which would make a material without an emissive
        // factor glow.
        if (gm.emissiveFactor.empty()) mat.emissive = Color::Black();
        mat.doubleSided = gm.doubleSided;
        mat.alphaMask = gm.alphaMode == "MASK";
        // The index names a glTF texture, whose source in turn names the picture. The material
        // stores the picture's index, since Model::textures holds one entry per picture.
        const int tex = gm.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0) {
            if (static_cast<size_t>(tex) >= g.textures.size() || g.textures[static_cast<size_t>(tex)].source < 0 ||
                static_cast<size_t>(g.textures[static_cast<size_t>(tex)].source) >= m.textures.size()) {
                error = "material " + gm.name + " names a picture that does not exist";
                return std::nullopt;
            }
            mat.texture = g.textures[static_cast<size_t>(tex)].source;
        }
        m.materials.push_back(std::move(mat));
    }
    // Primitives fall back to material 0, so the list must hold at least one.
    if (m.materials.empty()) m.materials.push_back(ModelMaterial{"Default"});

    // Each glTF mesh becomes its primitives; a node takes the primitives of its mesh.
    std::vector<std::vector<int>> meshPrims;
    for (const tinygltf::Mesh& mesh : g.meshes) {
        std::vector<int> prims;
        for (const tinygltf::Primitive& gp : mesh.primitives) {
            if (gp.mode != TINYGLTF_MODE_TRIANGLES) {
                error = "mesh " + mesh.name + " has a primitive that is not triangles";
                return std::nullopt;
            }
            auto pos = gp.attributes.find("POSITION");
            auto nrm = gp.attributes.find("NORMAL");
            if (pos == gp.attributes.end() || nrm == gp.attributes.end()) {
                error = "mesh " + mesh.name + " lacks positions or normals";
                return std::nullopt;
            }
            std::vector<float> p, n, uv;
            if (!read.Floats(pos->second, TINYGLTF_TYPE_VEC3, 3, p) || !read.Floats(nrm->second, TINYGLTF_TYPE_VEC3, 3, n))
                return std::nullopt;
            if (auto t = gp.attributes.find("TEXCOORD_0"); t != gp.attributes.end())
                if (!read.Floats(t->second, TINYGLTF_TYPE_VEC2, 2, uv)) return std::nullopt;
            const size_t verts = p.size() / 3;
            // Positions set the vertex count, and normals and any uvs must match it because they
            // are interleaved by the same index. At least one vertex is needed for the starting
            // bounds below.
            if (n.size() != p.size() || (!uv.empty() && uv.size() / 2 != verts) || verts == 0) {
                error = "mesh " + mesh.name + " has attributes of different lengths";
                return std::nullopt;
            }
            ModelPrimitive prim;
            if (gp.indices >= 0) {
                if (!read.Indices(gp.indices, prim.indices)) return std::nullopt;
            } else {
                // A primitive without indices uses its vertices in order, so it gets 0, 1, 2 and
                // so on, and later code can rely on indices being there.
                for (uint32_t i = 0; i < verts; ++i) prim.indices.push_back(i);
            }
            // Three indices make a triangle, so a remainder is refused along with an index beyond
            // the last vertex.
            if (prim.indices.size() % 3 != 0 ||
                std::any_of(prim.indices.begin(), prim.indices.end(), [verts](uint32_t i) { return i >= verts; })) {
                error = "mesh " + mesh.name + " has indices past its vertices";
                return std::nullopt;
            }
            // A missing or out-of-range material falls back to the first one instead of failing
            // the load.
            prim.material = gp.material >= 0 && static_cast<size_t>(gp.material) < m.materials.size() ? gp.material : 0;
            prim.vertices.resize(verts * ModelPrimitive::kStride);
            // The bounds start at the first vertex, not at zero, which would stretch the box to
            // the origin.
            prim.min = glm::vec3(p[0], p[1], p[2]);
            prim.max = prim.min;
            for (size_t v = 0; v < verts; ++v) {
                // With a stride of 8 floats, vertex 2 starts at float 16: position in 16 to 18,
                // normal in 19 to 21, uv in 22 and 23.
                float* out = &prim.vertices[v * ModelPrimitive::kStride];
                for (int k = 0; k < 3; ++k) {
                    out[k] = p[v * 3 + static_cast<size_t>(k)];
                    out[3 + k] = n[v * 3 + static_cast<size_t>(k)];
                }
                out[6] = uv.empty() ? 0.0f : uv[v * 2];
                out[7] = uv.empty() ? 0.0f : uv[v * 2 + 1];
                prim.min = glm::min(prim.min, glm::vec3(out[0], out[1], out[2]));
                prim.max = glm::max(prim.max, glm::vec3(out[0], out[1], out[2]));
            }
            // The size before the push is the index the primitive is about to get.
            prims.push_back(static_cast<int>(m.primitives.size()));
            m.primitives.push_back(std::move(prim));
        }
        meshPrims.push_back(std::move(prims));
    }

    for (const tinygltf::Node& gn : g.nodes) {
        ModelNode node;
        node.name = gn.name;
        node.local = LocalOf(gn);
        if (gn.mesh >= 0) {
            if (static_cast<size_t>(gn.mesh) >= meshPrims.size()) {
                error = "node " + gn.name + " names a mesh that does not exist";
                return std::nullopt;
            }
            // Nodes that name the same mesh get the same indices and so share its primitives; only
            // their transforms differ.
            node.primitives = meshPrims[static_cast<size_t>(gn.mesh)];
        }
        m.nodes.push_back(std::move(node));
    }
    // Linking waits until all nodes exist, because a child may come later in the list than its
    // parent.
    for (size_t i = 0; i < g.nodes.size(); ++i)
        for (int c : g.nodes[i].children) {
            // A node that already has a parent is refused, which keeps one path up from each node,
            // as NodeToModel needs.
            if (c < 0 || static_cast<size_t>(c) >= m.nodes.size() || m.nodes[static_cast<size_t>(c)].parent != -1 ||
                static_cast<size_t>(c) == i) {
                error = "node " + g.nodes[i].name + " has a bad child";
                return std::nullopt;
            }
            m.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            m.nodes[i].children.push_back(c);
        }
    // A cycle would leave nodes with parents none of which is a root.
    const int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
    // A scene entry that has a parent is skipped, since it is already reached through that parent
    // and would count twice. Nodes outside the chosen scene stay in the list, where FindNode can
    // find them.
    if (!g.scenes.empty() && static_cast<size_t>(scene) < g.scenes.size()) {
        for (int r : g.scenes[static_cast<size_t>(scene)].nodes)
            if (r >= 0 && static_cast<size_t>(r) < m.nodes.size() && m.nodes[static_cast<size_t>(r)].parent == -1)
                m.roots.push_back(r);
    } else {
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (m.nodes[i].parent == -1) m.roots.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        // A chain without a cycle climbs at most one step fewer than there are nodes. Two nodes
        // that are each other's parent push steps to 4, past the limit of 2. NodeToModel and
        // AddBounds would not end on such a model.
        int up = static_cast<int>(i), steps = 0;
        while (m.nodes[static_cast<size_t>(up)].parent != -1 && steps++ <= static_cast<int>(m.nodes.size()))
            up = m.nodes[static_cast<size_t>(up)].parent;
        if (steps > static_cast<int>(m.nodes.size())) {
            error = "the nodes form a cycle";
            return std::nullopt;
        }
    }
    if (m.primitives.empty()) {
        error = "it has no triangles";
        return std::nullopt;
    }
    return m;
}

// Grows b by the node's primitives and then its subtree. toFrame must already carry the node's own
// frame into the target frame; each child's local transform is added on the way down.
void AddBounds(const Model& m, int node, const glm::mat4& toFrame, ModelBounds& b) {
    const ModelNode& n = m.nodes[static_cast<size_t>(node)];
    for (int p : n.primitives) {
        const ModelPrimitive& prim = m.primitives[static_cast<size_t>(p)];
        // Each bit of c picks min or max on one axis: 5 is max x, min y, max z. All eight corners
        // are needed because a rotation can make any of them the outermost, and the resulting box
        // may be looser than the triangles.
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner((c & 1) ? prim.max.x : prim.min.x, (c & 2) ? prim.max.y : prim.min.y,
                                   (c & 4) ? prim.max.z : prim.min.z);
            const glm::vec3 w = glm::vec3(toFrame * glm::vec4(corner, 1));
            // The first corner replaces the zero defaults, so the origin is not drawn into the
            // box.
            b.min = b.empty ? w : glm::min(b.min, w);
            b.max = b.empty ? w : glm::max(b.max, w);
            b.empty = false;
        }
    }
    for (int c : n.children) AddBounds(m, c, toFrame * m.nodes[static_cast<size_t>(c)].local, b);
}

}  // namespace

// Names are compared exactly, and the first match wins when several nodes share one.
int Model::FindNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

int Model::FindMaterial(std::string_view materialName) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == materialName) return static_cast<int>(i);
    return -1;
}

// Climbs from the node to its root, putting each parent's transform on the left: root * parent *
// node. A negative node gives the identity.
glm::mat4 Model::NodeToModel(int node) const {
    glm::mat4 m(1);
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent) m = nodes[static_cast<size_t>(n)].local * m;
    return m;
}

// A node's own transform is left out, so its box is in its own frame, whereas each root starts
// from its local transform. The result stays empty when no primitive is reached.
ModelBounds Model::BoundsOf(int node) const {
    ModelBounds b;
    if (node >= 0) {
        AddBounds(*this, node, glm::mat4(1), b);
    } else {
        for (int r : roots) AddBounds(*this, r, nodes[static_cast<size_t>(r)].local, b);
    }
    return b;
}

// Counts each stored primitive once, even when several nodes draw it.
size_t Model::TriangleCount() const {
    size_t n = 0;
    for (const ModelPrimitive& p : primitives) n += p.indices.size() / 3;
    return n;
}

ModelLoad LoadModelFile(const std::string& path) {
    ModelLoad out;
    std::error_code ec;
    const std::filesystem::path file(path);
    // The error_code overloads report a failure through their results instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.error = "Model " + path + ": " + (std::filesystem::exists(file, ec) ? "not a file" : "missing");
        return out;
    }
    // When the size cannot be read, file_size returns the largest uintmax_t, so that file is
    // refused here too.
    if (std::filesystem::file_size(file, ec) > kMaxModelBytes) {
        out.error = "Model " + path + ": larger than " + std::to_string(kMaxModelBytes >> 20) + " MB";
        return out;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    std::string err, warn;
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&g, &err, &warn, path) : loader.LoadASCIIFromFile(&g, &err, &warn, path);
    if (!ok) {
        // The parser's reason, on one line.
        std::replace(err.begin(), err.end(), '\n', ' ');
        while (!err.empty() && err.back() == ' ') err.pop_back();
        out.error = "Model " + path + ": not valid glTF (" + (err.empty() ? std::string("unreadable") : err) + ")";
        return out;
    }
    std::string why;
    std::optional<Model> m = Convert(g, why);
    if (!m) {
        out.error = "Model " + path + ": " + why;
        return out;
    }
    // The name is the file name without folder or extension, so car_police.gltf becomes
    // car_police.
    m->name = file.stem().string();
    out.model = std::make_shared<const Model>(std::move(*m));
    return out;
}

// When cars.json cannot be read or is not a JSON object, the list is empty and leaves out the
// fixed props as well. Entries of the wrong type inside it are skipped one by one.
std::vector<ModelNeed> GameModelNeeds(const std::string& dataDirectory, Log& log) {
    std::vector<ModelNeed> needs;
    const std::optional<std::string> text = ReadDataText(dataDirectory + "/cars.json", log, "cars", "");
    if (!text) return needs;
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return needs;
    const std::vector<std::string> carNodes = {"Body", "Cabin", "HeadLight.L", "HeadLight.R", "TailLight.L",
                                               "TailLight.R", "BrakeLight.L", "BrakeLight.R"};
    if (auto cars = j.find("cars"); cars != j.end() && cars->is_array())
        for (const auto& c : *cars)
            if (c.is_object() && c.contains("key") && c["key"].is_string())
                needs.push_back({CarModelName(c["key"].get<std::string>()), carNodes});
    // The police car needs all the nodes of an ordinary car and three more.
    std::vector<std::string> police = carNodes;
    police.insert(police.end(), {"LightBar.Red", "LightBar.Blue"});
    police.push_back("Livery");
    needs.push_back({"car_police", police});
    needs.push_back({"tyre", {"Wheel"}});
    // All vinyls are nodes of one model, unlike the rims, which are a model each. It is listed
    // even when no vinyl is named.
    ModelNeed vinyls{"vinyls", {}};
    if (auto cos = j.find("cosmetics"); cos != j.end() && cos->is_object()) {
        if (auto rims = cos->find("rims"); rims != cos->end() && rims->is_array())
            for (const auto& r : *rims)
                if (r.is_string()) needs.push_back({r.get<std::string>(), {"Rim"}});
        // The first vinyl is the bare body.
        if (auto vs = cos->find("vinyls"); vs != cos->end() && vs->is_array())
            for (size_t i = 1; i < vs->size(); ++i)
                if ((*vs)[i].is_string()) vinyls.nodes.push_back((*vs)[i].get<std::string>());
    }
    needs.push_back(vinyls);
    needs.push_back({"helicopter", {"Body", "Rotor", "TailRotor"}});
    needs.push_back({"marker_pickup", {"Marker"}});
    needs.push_back({"marker_dropoff", {"Marker"}});
    needs.push_back({"race_gate", {"Gate"}});
    needs.push_back({"garage", {"Garage"}});
    return needs;
}

// Failed loads are stored as null too, so a bad file is neither read nor logged again. The library
// keeps ownership, and the pointer must not be used after the library is gone.
const Model* ModelLibrary::Find(const std::string& modelName, Log& log) {
    auto it = models_.find(modelName);
    if (it != models_.end()) return it->second.get();
    ModelLoad load = LoadModelFile(folder_ + "/" + modelName + ".gltf");
    if (!load.model) log.Write(load.error + "; drawn as a plain shape");
    return models_.emplace(modelName, std::move(load.model)).first->second.get();
}

// Carries on after a fault so that one run reports them all. Find logs a model that fails to load,
// so only missing nodes are logged here.
bool ModelLibrary::Preload(const std::vector<ModelNeed>& needs, Log& log) {
    bool ok = true;
    for (const ModelNeed& need : needs) {
        const Model* m = Find(need.model, log);
        if (!m) {
            ok = false;
            continue;
        }
        for (const std::string& node : need.nodes)
            if (m->FindNode(node) < 0) {
                log.Write("Model " + folder_ + "/" + need.model + ".gltf: has no node " + node);
                ok = false;
            }
    }
    return ok;
}

std::string ModelDirectory() { return DataDirectory() + "/models"; }

std::string CarModelName(std::string_view carKey) {
    std::string name = "car_";
    // Only A to Z are changed, whatever the locale; digits, underscores and other bytes pass
    // through, so "Van_2B" gives "car_van_2b".
    for (const char c : carKey) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

}  // namespace sl
