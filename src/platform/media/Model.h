#pragma once
// The game's 3D models: glTF 2.0 files under data/models (made by scripts/make-models.py), read
// into plain memory for the front end to upload. No GL here, so tests load every model alone.
//
// A model is a tree of named nodes; a node carries triangles in one or more primitives, each with
// one material. The game draws a whole model on an object, or one named node of it (a wheel, the
// cabin, a rotor) on the object that plays that part, so an object's own movement animates it.
//
// A file that is missing or malformed never throws: the load answers an error naming the file
// and what is wrong, and the renderer keeps the object's shape as a visible stand-in.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/Render.h"

namespace sl {

class Log;

struct ModelTexture {
    std::string name;  // the picture's file name, as the model names it
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, first row at the top
};

struct ModelMaterial {
    std::string name;  // what the game does with it: "Paint", "HeadLight", ... or a plain colour
    Color base = Color::White();
    Color emissive = Color::Black();
    int texture = -1;  // into Model::textures
    bool doubleSided = false;
    bool alphaMask = false;
};

struct ModelPrimitive {
    // Interleaved: position xyz, normal xyz, uv (zero where the model has none).
    static constexpr int kStride = 8;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    int material = 0;
    glm::vec3 min{0}, max{0};  // in the node's frame
};

struct ModelNode {
    std::string name;
    int parent = -1;
    glm::mat4 local{1};
    std::vector<int> primitives;  // into Model::primitives
    std::vector<int> children;
};

// Bounds of a node and everything under it, in the node's own frame.
struct ModelBounds {
    glm::vec3 min{0}, max{0};
    bool empty = true;
};

class Model {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;
    std::vector<ModelPrimitive> primitives;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;

    // The node of that name, -1 when there is none.
    int FindNode(std::string_view nodeName) const;
    int FindMaterial(std::string_view materialName) const;
    // Where the node sits in the model's frame: its own and its parents' transforms.
    glm::mat4 NodeToModel(int node) const;
    // The node's subtree in its own frame; the whole model (roots in the model's frame) for -1.
    ModelBounds BoundsOf(int node) const;
    size_t TriangleCount() const;
};

struct ModelLoad {
    std::shared_ptr<const Model> model;  // null when the file could not be used
    std::string error;                   // names the file and what is wrong
};

// Reads one glTF file (.gltf with its buffers and pictures beside it or inside it, or .glb).
ModelLoad LoadModelFile(const std::string& path);

// What the game draws from models: each model by name with the nodes it draws or animates on
// its own objects. Read from data/cars.json (the cars, rims and vinyls) and the fixed props.
struct ModelNeed {
    std::string model;
    std::vector<std::string> nodes;
};
std::vector<ModelNeed> GameModelNeeds(const std::string& dataDirectory, Log& log);

// The game's models by name from one folder, each read once. A model that fails is logged once
// (the file and the reason) and stays absent: Find answers null and the caller draws a stand-in.
class ModelLibrary {
public:
    explicit ModelLibrary(std::string folder) : folder_(std::move(folder)) {}
    const Model* Find(const std::string& modelName, Log& log);
    // Loads every needed model now and checks its nodes; false when any is missing or lacks a
    // node, each fault in one log line.
    bool Preload(const std::vector<ModelNeed>& needs, Log& log);
    const std::string& Folder() const { return folder_; }
    // Models loaded so far, by name (null for those that failed).
    const std::map<std::string, std::shared_ptr<const Model>>& Loaded() const { return models_; }

private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<const Model>> models_;
};

// data/models under the game's data folder.
std::string ModelDirectory();
// The body model of a car in data/cars.json: "car_" and its key in lower case.
std::string CarModelName(std::string_view carKey);

}  // namespace sl
