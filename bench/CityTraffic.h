#pragma once
// Cars driving laps round the blocks of a built city, for the city benches. Every block whose
// four streets are open gives a ring: its streets in the right-hand lane, the block on the
// car's right, so neighbouring rings share a street only in opposite lanes and never cross at
// a junction. Cars go to the rings in turn and spread evenly along each, under AI drivers that
// loop their ring for as long as the bench runs.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/city/CityData.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::bench {

struct Ring {
    std::vector<Vec3> corners;  // in driving order, on the road surface
    float length = 0.0f;

    // The pose s metres along the ring (wrapping), facing along it.
    std::pair<Vec3, Quat> At(float s) const {
        s = std::fmod(s, length);
        for (size_t i = 0;; i = (i + 1) % corners.size()) {
            const Vec3 a = corners[i], b = corners[(i + 1) % corners.size()];
            const float leg = glm::length(b - a);
            if (s <= leg) return {a + (b - a) * (s / leg), LookRotation(b - a)};
            s -= leg;
        }
    }
};

inline std::vector<Ring> BlockRings(const content::CityData& data) {
    const content::CityGrid grid = data.Grid();
    const float lane = data.LaneOffset("right");
    const float top = data.grid.origin.y + data.roads.top;
    std::vector<Ring> rings;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Columns(); ++c) {
            // Round the block with it on the right: up its left street, along its top, ...
            const content::GridNode n[4] = {{c, r}, {c, r + 1}, {c + 1, r + 1}, {c + 1, r}};
            bool open = true;
            for (int k = 0; k < 4; ++k) open = open && grid.SegmentOpen(n[k], n[(k + 1) % 4]);
            if (!open) continue;
            Ring ring;
            for (int k = 0; k < 4; ++k) {
                const Vec3 at = grid.NodePosition(n[k]);
                const Vec3 in = glm::normalize(at - grid.NodePosition(n[(k + 3) % 4]));
                const Vec3 out = glm::normalize(grid.NodePosition(n[(k + 1) % 4]) - at);
                // Where the right-hand lanes of the two streets meet.
                Vec3 p = at + (glm::cross(kUp, in) + glm::cross(kUp, out)) * lane;
                p.y = top;
                ring.corners.push_back(p);
            }
            for (int k = 0; k < 4; ++k)
                ring.length +=
                    glm::length(ring.corners[size_t((k + 1) % 4)] - ring.corners[size_t(k)]);
            rings.push_back(std::move(ring));
        }
    }
    return rings;
}

// Puts car number `index` of `count` on its ring, at rest, and gives it a driver looping it.
// A right turn in the near lane has little room: the driver cuts its corners less than the
// game's racers do, so it stays off the kerbs.
inline AIDriver& DriveRing(VehicleController& car, const std::vector<Ring>& rings, int index,
                           int count, bool playersCar = false) {
    const int ringCount = static_cast<int>(rings.size());
    const Ring& ring = rings[static_cast<size_t>(index % ringCount)];
    const int perRing = (count + ringCount - 1) / ringCount;
    const float spacing = ring.length / static_cast<float>(std::max(perRing, 1));
    const auto [p, q] = ring.At(spacing * (static_cast<float>(index / ringCount) + 0.5f));
    VehicleSceneManager::Transport(car, p + Vec3(0, 0.35f, 0), q);
    auto& driver = car.GetGameObject().AddComponent<AIDriver>(playersCar);
    driver.cornerCut = 4.0f;
    driver.SetPoints(ring.corners, true);
    if (!playersCar) car.SetAIDriven(true);
    car.SetCanControl(true);
    car.StartEngine();
    return driver;
}

// Spawns count cars of the catalog (its keys in turn) and drives them round the rings.
inline std::vector<VehicleController*> SpawnRingTraffic(World& world,
                                                        const std::vector<Ring>& rings, int count) {
    const auto& cars = CarCatalog::Default().Cars();
    std::vector<VehicleController*> out;
    for (int i = 0; i < count; ++i) {
        const std::string& key = cars[static_cast<size_t>(i) % cars.size()].key;
        GameObject* car =
            SpawnCar(world, key, {0, 0, 0}, Quat(1, 0, 0, 0), "Traffic" + std::to_string(i));
        VehicleController& vc = *car->GetComponent<VehicleController>();
        DriveRing(vc, rings, i, count);
        out.push_back(&vc);
    }
    return out;
}

// Mean speed of the cars now, km/h.
inline double MeanKmh(const std::vector<VehicleController*>& cars) {
    double sum = 0;
    for (const VehicleController* c : cars) sum += c->GetSpeed();
    return cars.empty() ? 0.0 : sum / static_cast<double>(cars.size());
}

}  // namespace sl::bench
