#pragma once
// A component names the references it cannot work without, beside its fields, by overriding
// Component::CheckReferences:
//
//   void Hub::CheckReferences(ReferenceCheck& check) const {
//       check.Require(Cam, "Cam");
//       check.RequireAll(PlayerCars, "PlayerCars");
//       check.Require(SideMissionPoints.size() == 3, "SideMissionPoints");
//   }
//
// and a scene builder asks every component of its scene once, when the scene is built:
// CheckSceneReferences(world, "OpenWorld") writes one line per missing reference, naming the
// component's class and the field:
//
//   "OpenWorld: missing reference GameplayManager.Cam"

#include <string>
#include <string_view>
#include <vector>

namespace sl {

class World;

class ReferenceCheck {
public:
    // A reference that must be present: anything that reads as true when it is (a handle, a
    // pointer), or a condition the component states itself.
    void Require(bool present, std::string_view field);
    template <class T>
    void Require(const T& reference, std::string_view field) {
        Require(static_cast<bool>(reference), field);
    }
    // A list that must not be empty ("field") with every entry present ("field[3]").
    template <class List>
    void RequireAll(const List& list, std::string_view field) {
        Require(!list.empty(), field);
        RequireEach(list, field);
    }
    // Every entry present ("field[3]"); an empty list passes.
    template <class List>
    void RequireEach(const List& list, std::string_view field) {
        size_t i = 0;
        for (const auto& entry : list) {
            if (!static_cast<bool>(entry)) Require(false, std::string(field) + "[" + std::to_string(i) + "]");
            ++i;
        }
    }

    // The fields found missing, in the order the component named them.
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    std::vector<std::string> missing_;
};

// Asks every component of every object in the world (hidden ones too) for its references and
// writes "<scene>: missing reference <Component>.<field>" for each one missing. Returns how many.
int CheckSceneReferences(World& world, std::string_view scene);

}  // namespace sl
