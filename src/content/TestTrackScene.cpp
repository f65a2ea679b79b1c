#include "content/TestTrackScene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/World.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/TestTrack.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::content {

namespace {

void Read(const nlohmann::json& j, const char* key, float& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
}
void Read(const nlohmann::json& j, const char* key, int& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<int>();
}

}  // namespace

void BuildTestTrackScene(World& world) {
    const std::string path = DataDirectory() + "/testtrack.json";
    nlohmann::json data;
    if (std::ifstream in(path); in) data = nlohmann::json::parse(in, nullptr, false);
    if (!data.is_object()) {
        world.GetLog().Write("TestTrack: cannot read " + path + "; using the built-in layout");
        data = nlohmann::json::object();
    }
    TestTrackLayout layout;
    if (auto it = data.find("layout"); it != data.end() && it->is_object()) {
        const auto& l = *it;
        Read(l, "straightLength", layout.straightLength);
        Read(l, "turnRadius", layout.turnRadius);
        Read(l, "trackWidth", layout.trackWidth);
        Read(l, "wallHeight", layout.wallHeight);
        Read(l, "wallThickness", layout.wallThickness);
        Read(l, "waypointsPerTurn", layout.waypointsPerTurn);
        Read(l, "waypointsPerStraight", layout.waypointsPerStraight);
        Read(l, "gates", layout.gates);
        Read(l, "gridSlots", layout.gridSlots);
    }
    const TestTrack track = BuildTestTrack(world, layout);

    // The player's car on the pole, rivals parked on the slots behind it.
    std::vector<std::string> cars;
    cars.push_back(data.value("playerCar", std::string("Vanta")));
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
