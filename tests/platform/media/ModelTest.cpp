// The models the game draws: every one named in data loads with the nodes the game animates,
// its faces wind as their normals say (back-face culling keeps them), the checked-in files are
// what the generator makes, and a missing or broken file is a clear log line, not a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "platform/Log.h"
#include "platform/media/Model.h"

namespace sl {
namespace model_test {

const std::string kData = std::string(STREETLINE_SOURCE_DIR) + "/data";

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("sl_models_" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

// One triangle with its buffer inline: the smallest model the loader accepts, and the base the
// broken cases change one thing in.
std::string Triangle(const std::string& accessorCount = "3", const std::string& index2 = "2",
                     const std::string& extra = "") {
    // Positions (0,0,0) (1,0,0) (0,1,0), normals +z, indices 0 1 index2.
    const float pos[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const uint32_t idx[] = {0, 1, static_cast<uint32_t>(std::stoul(index2))};
    std::string bytes(reinterpret_cast<const char*>(pos), sizeof pos);
    bytes.append(reinterpret_cast<const char*>(idx), sizeof idx);
    static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string enc;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        enc += b64[(v >> 18) & 63];
        enc += b64[(v >> 12) & 63];
        enc += i + 1 < bytes.size() ? b64[(v >> 6) & 63] : '=';
        enc += i + 2 < bytes.size() ? b64[v & 63] : '=';
    }
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
           R"("nodes":[{"name":"Thing","mesh":0}],)"
           R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2}]}],)"
           R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" + accessorCount +
           R"(,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
           R"({"bufferView":0,"byteOffset":36,"componentType":5126,"count":3,"type":"VEC3"},)"
           R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}],)"
           R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":72},{"buffer":0,"byteOffset":72,"byteLength":12}],)"
           R"("buffers":[{"byteLength":84,"uri":"data:application/octet-stream;base64,)" + enc + R"("}])" + extra + "}";
}

TEST(Model, EveryModelTheGameDrawsLoadsWithTheNodesItAnimates) {
    Log log;
    const std::vector<ModelNeed> needs = GameModelNeeds(kData, log);
    // Cars, the police car, the tyre, the rims, the vinyls and the props.
    ASSERT_GT(needs.size(), 20u);
    ModelLibrary library(kData + "/models");
    EXPECT_TRUE(library.Preload(needs, log));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    for (const auto& [name, model] : library.Loaded()) {
        ASSERT_TRUE(model) << name;
        // Every face winds counter-clockwise seen from the side its normal points to: the
        // renderer culls the others, so a face wound the wrong way would vanish.
        for (const ModelPrimitive& p : model->primitives) {
            for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
                auto at = [&](size_t k) {
                    const float* v = &p.vertices[p.indices[t + k] * ModelPrimitive::kStride];
                    return glm::vec3(v[0], v[1], v[2]);
                };
                const float* n = &p.vertices[p.indices[t] * ModelPrimitive::kStride + 3];
                const glm::vec3 face = glm::cross(at(1) - at(0), at(2) - at(0));
                ASSERT_GT(glm::dot(face, glm::vec3(n[0], n[1], n[2])), 0.0f)
                    << name << ": a triangle faces away from its normal";
            }
        }
    }
    // Vinyls bring their pictures.
    const Model* vinyls = library.Find("vinyls", log);
    ASSERT_TRUE(vinyls);
    ASSERT_FALSE(vinyls->textures.empty());
    for (const ModelTexture& t : vinyls->textures) {
        EXPECT_GT(t.width, 0);
        EXPECT_EQ(t.rgba.size(), size_t(t.width) * size_t(t.height) * 4) << t.name;
    }
}

TEST(Model, CarsSitOnTheirWheelsAndEachBodyStyleHasItsOwnShape) {
    Log log;
    ModelLibrary library(kData + "/models");
    // The lower body's outline seen from the side, sampled along the car: two bodies of one
    // size but another style must differ there.
    auto outline = [&](const std::string& name) {
        const Model* m = library.Find(name, log);
        EXPECT_TRUE(m) << name;
        std::vector<float> tops(20, -1e9f);
        if (!m) return tops;
        const int body = m->FindNode("Body");
        const ModelBounds b = m->BoundsOf(body);
        for (int p : m->nodes[size_t(body)].primitives)
            for (size_t v = 0; v < m->primitives[size_t(p)].vertices.size(); v += ModelPrimitive::kStride) {
                const float* x = &m->primitives[size_t(p)].vertices[v];
                const int slot = std::min(19, int((x[2] - b.min.z) / (b.max.z - b.min.z + 1e-6f) * 20));
                tops[size_t(slot)] = std::max(tops[size_t(slot)], x[1]);
            }
        return tops;
    };
    // Vanta (coupé) and Bruiser (muscle) share their chassis size in cars.json.
    EXPECT_NE(outline("car_vanta"), outline("car_bruiser"));
    EXPECT_NE(outline("car_rook"), outline("car_kestrel"));

    // The wheels: inside the body's width, and under an arch that clears the tyre's top.
    const Model* car = library.Find("car_rook", log);
    ASSERT_TRUE(car);
    const int fl = car->FindNode("Wheel FL");
    ASSERT_GE(fl, 0);
    const glm::vec3 wheel = glm::vec3(car->NodeToModel(fl)[3]);
    const int bodyNode = car->FindNode("Body");
    const glm::mat4 toModel = car->NodeToModel(bodyNode);
    const ModelBounds body = car->BoundsOf(bodyNode);
    const float radius = wheel.y;  // the wheel's centre stands its radius above the ground
    EXPECT_LT(std::abs(wheel.x), body.max.x);
    float lowestOverWheel = 1e9f;
    for (int p : car->nodes[size_t(bodyNode)].primitives) {
        const ModelPrimitive& prim = car->primitives[size_t(p)];
        for (size_t v = 0; v < prim.vertices.size(); v += ModelPrimitive::kStride) {
            const glm::vec3 at = glm::vec3(toModel * glm::vec4(prim.vertices[v], prim.vertices[v + 1], prim.vertices[v + 2], 1));
            if (std::abs(at.z - wheel.z) < 0.05f) lowestOverWheel = std::min(lowestOverWheel, at.y);
        }
    }
    EXPECT_GT(lowestOverWheel, wheel.y + radius) << "the body cuts into the tyre";
    EXPECT_LT(lowestOverWheel, wheel.y + radius * 1.3f) << "the arch stands far off the tyre";
}

TEST(Model, TheCheckedInModelsAreWhatTheGeneratorMakes) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    TempDir out;
    const std::string cmd = "python3 " + std::string(STREETLINE_SOURCE_DIR) + "/scripts/make-models.py --data " + kData +
                            " --out " + out.path.string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out.path)) {
        if (!e.is_regular_file()) continue;
        const auto rel = std::filesystem::relative(e.path(), out.path);
        ++files;
        EXPECT_EQ(Slurp(e.path()), Slurp(kData + "/models/" + rel.string()))
            << rel << " differs: run scripts/make-models.py";
    }
    EXPECT_GT(files, 20);
}

TEST(Model, AMissingOrBrokenFileIsOneClearLineAndNoModel) {
    TempDir dir;
    struct Case {
        const char* file;
        std::string text;  // empty: the file is not written
        const char* reason;
    };
    const Case cases[] = {
        {"absent", "", "missing"},
        {"notjson", "this is not a model {", "not valid glTF"},
        {"truncated", Triangle().substr(0, 120), "not valid glTF"},
        {"pastbuffer", Triangle("9"), "reaches past its buffer"},
        {"badindex", Triangle("3", "7"), "indices past its vertices"},
        {"nopicture", Triangle("3", "2", R"(,"images":[{"uri":"nowhere.png"}],"textures":[{"source":0}])"),
         "nowhere.png could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.text.empty()) dir.Write(std::string(c.file) + ".gltf", c.text);
        Log log;
        ModelLibrary library(dir.path.string());
        EXPECT_EQ(library.Find(c.file, log), nullptr);
        EXPECT_EQ(library.Find(c.file, log), nullptr);  // asked again: no second line
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(std::string(c.file) + ".gltf"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
    }
    // The same triangle, whole, loads; asking for a node it lacks is a fault of its own.
    dir.Write("good.gltf", Triangle());
    Log log;
    ModelLibrary library(dir.path.string());
    ASSERT_NE(library.Find("good", log), nullptr);
    EXPECT_EQ(library.Find("good", log)->TriangleCount(), 1u);
    EXPECT_FALSE(library.Preload({{"good", {"Thing", "Rotor"}}}, log));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("has no node Rotor"), std::string::npos);
}

}  // namespace model_test
}  // namespace sl
