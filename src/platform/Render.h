#pragma once
// What the front end draws: materials with named properties and renderers that draw a simple
// shape with a material. The engine never draws; it only describes.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

// A colour as four floats, r g b a in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// A material shared by any number of renderers. Properties are by name, as the game sets them
// ("_Color", "_EmissionColor", "_Decal", "_MainTex").
class Material {
public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }

    void SetColor(const std::string& property, const Color& c) { colors_[property] = c; }
    // The colour set under the property; white when never set.
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
    // Textures are by name; the front end maps a name to a picture or a procedural pattern.
    void SetTexture(const std::string& property, const std::string& texture) {
        textures_[property] = texture;
    }
    std::string GetTexture(const std::string& property) const;

    const std::map<std::string, Color>& Colors() const { return colors_; }
    const std::map<std::string, std::string>& Textures() const { return textures_; }

private:
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::string> textures_;
};

enum class Shape : int { Box, Sphere, Cylinder, Plane, Wheel, Cone };

// Draws a shape of the given size (metres, in the object's local frame, centred on it) with a
// material. Hidden when the component is disabled or the object is not live.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(Shape shape, const Vec3& size, std::shared_ptr<Material> material)
        : shape(shape), size(size), material(std::move(material)) {}

    Shape shape = Shape::Box;
    Vec3 size{1, 1, 1};
    std::shared_ptr<Material> material;
    // A tint multiplied into the material colour; lets one material serve many objects.
    Color tint = Color::White();
    bool castShadows = true;

    // A model from data/models drawn in place of the shape, at its own size times modelScale;
    // the shape stays as the visible stand-in when the model cannot be loaded. With a node
    // named, only that node and what hangs under it, the object standing where the node would
    // (a wheel, the cabin, a rotor: the object's own movement animates it).
    std::string model;
    std::string node;
    Vec3 modelScale{1, 1, 1};
};

}  // namespace sl
