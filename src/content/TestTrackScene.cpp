/*
 * Turns JSON text into a drivable scene: it reads the layout, builds the track from it, spawns
 * cars on the grid slots and finally checks the scene's references. BuildTestTrackScene only
 * fetches the text and passes it to BuildTestTrackSceneFrom, which does the work. The track has to
 * exist before the cars, since their start poses are read from its slots.
 */
#include "content/TestTrackScene.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TestTrack.h"
#include "platform/DataFile.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::content {

namespace {

constexpr const char* kBuiltIn = "using the built-in layout";

}  // namespace

void BuildTestTrackScene(World& world) {
    const auto text = ReadDataText(DataDirectory() + "/testtrack.json", world.GetLog(), "TestTrack", kBuiltIn);
    // An empty object has none of the keys, so each setting falls back to its default.
    BuildTestTrackSceneFrom(world, text ? *text : "{}");
}

void BuildTestTrackSceneFrom(World& world, std::string_view jsonText) {
    const DataFile file = DataFile::Parse(jsonText, "testtrack.json", world.GetLog(), "TestTrack", kBuiltIn);
    const DataNode data = file.Root();
    TestTrackLayout layout;
    const DataNode l = data.Section("layout");
    // Each field is passed in as its own fallback, so the defaults live in TestTrackLayout alone.
    layout.straightLength = l.Number("straightLength", layout.straightLength, 10.0f, 5000.0f);
    layout.turnRadius = l.Number("turnRadius", layout.turnRadius, 5.0f, 1000.0f);
    layout.trackWidth = l.Number("trackWidth", layout.trackWidth, 4.0f, 100.0f);
    layout.wallHeight = l.Number("wallHeight", layout.wallHeight, 0.1f, 50.0f);
    layout.wallThickness = l.Number("wallThickness", layout.wallThickness, 0.1f, 50.0f);
    layout.waypointsPerTurn = l.Int("waypointsPerTurn", layout.waypointsPerTurn, 1, 100);
    layout.waypointsPerStraight = l.Int("waypointsPerStraight", layout.waypointsPerStraight, 1, 100);
    layout.gates = l.Int("gates", layout.gates, 1, 64);
    // At least one slot, so there is a pole for the player's car.
    layout.gridSlots = l.Int("gridSlots", layout.gridSlots, 1, 64);
    const TestTrack track = BuildTestTrack(world, layout);

    // The player's car on the pole, rivals parked on the slots behind it.
    std::vector<std::string> cars{data.Text("playerCar", "Vanta")};
    // A rival that is not a car key is left out; the others still line up.
    for (const DataNode& rival : data.List("rivals")) {
        if (rival.Value().is_string())
            cars.push_back(rival.Value().get<std::string>());
        else
            rival.Report("", "must be a car key; left out");
    }
    // Stops at the shorter list: with two slots and three rivals, only PlayerCar and Rival1
    // appear.
    for (size_t i = 0; i < cars.size() && i < track.grid.size(); ++i) {
        const GameObject* slot = track.grid[i].Get();
        GameObject* car = SpawnCar(world, cars[i], slot->GetTransform().GetPosition(),
                                   slot->GetTransform().GetRotation(),
                                   i == 0 ? "PlayerCar" : "Rival" + std::to_string(i));
        // A car that fails to spawn leaves its slot empty; later cars keep their own slot and
        // number.
        if (!car) continue;
        auto* vc = car->GetComponent<VehicleController>();
        if (i == 0) {
            VehicleSceneManager::RegisterPlayerVehicle(world, *vc);
            vc->SetCanControl(true);
        } else {
            car->SetTag("EnemyCar");
        }
    }
    CheckSceneReferences(world, "TestTrack");
}

}  // namespace sl::content
