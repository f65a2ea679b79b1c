#include "content/TestTrackScene.h"

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TestTrack.h"
#include "platform/World.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::content {

namespace {

void WrongType(World& world, const char* key, const char* type) {
    world.GetLog().Write(std::string("TestTrack: ") + key + " must be " + type + "; left out");
}

// A value of the wrong type is left out (the built-in one stays) with one log line.
template <class T>
void Read(World& world, const nlohmann::json& j, const char* key, T& out) {
    constexpr bool text = std::is_same_v<T, std::string>;
    auto it = j.find(key);
    if (it == j.end()) return;
    if (text ? it->is_string() : it->is_number())
        out = it->get<T>();
    else
        WrongType(world, key, text ? "a car key" : "a number");
}

}  // namespace

void BuildTestTrackScene(World& world) {
    const std::string path = DataDirectory() + "/testtrack.json";
    std::ifstream in(path);
    if (!in) {
        world.GetLog().Write("TestTrack: cannot read " + path + "; using the built-in layout");
        BuildTestTrackSceneFrom(world, "{}");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    BuildTestTrackSceneFrom(world, text.str());
}

void BuildTestTrackSceneFrom(World& world, std::string_view jsonText) {
    nlohmann::json data = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (!data.is_object()) {
        world.GetLog().Write("TestTrack: the layout is not a JSON object; using the built-in one");
        data = nlohmann::json::object();
    }
    TestTrackLayout layout;
    if (auto it = data.find("layout"); it != data.end() && it->is_object()) {
        const auto& l = *it;
        Read(world, l, "straightLength", layout.straightLength);
        Read(world, l, "turnRadius", layout.turnRadius);
        Read(world, l, "trackWidth", layout.trackWidth);
        Read(world, l, "wallHeight", layout.wallHeight);
        Read(world, l, "wallThickness", layout.wallThickness);
        Read(world, l, "waypointsPerTurn", layout.waypointsPerTurn);
        Read(world, l, "waypointsPerStraight", layout.waypointsPerStraight);
        Read(world, l, "gates", layout.gates);
        Read(world, l, "gridSlots", layout.gridSlots);
    }
    const TestTrack track = BuildTestTrack(world, layout);

    // The player's car on the pole, rivals parked on the slots behind it.
    std::vector<std::string> cars{"Vanta"};
    Read(world, data, "playerCar", cars.front());
    if (auto it = data.find("rivals"); it != data.end() && it->is_array())
        for (const auto& r : *it)
            if (r.is_string()) cars.push_back(r.get<std::string>());
    for (size_t i = 0; i < cars.size() && i < track.grid.size(); ++i) {
        const GameObject* slot = track.grid[i].Get();
        GameObject* car = SpawnCar(world, cars[i], slot->GetTransform().GetPosition(),
                                   slot->GetTransform().GetRotation(),
                                   i == 0 ? "PlayerCar" : "Rival" + std::to_string(i));
        if (!car) continue;
        auto* vc = car->GetComponent<VehicleController>();
        if (i == 0) {
            VehicleSceneManager::RegisterPlayerVehicle(world, *vc);
            vc->SetCanControl(true);
        } else {
            car->SetTag("EnemyCar");
        }
    }
}

}  // namespace sl::content
