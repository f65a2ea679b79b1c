#include "content/RouteObjects.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "world/GameplayManager.h"
#include "world/RouteGuide.h"

namespace sl::content {

namespace {

// Enough strips for about 430 m of road ahead at the guide's spacing: past that the beacon leads.
constexpr int kMarkers = 48;
// A bright strip that reads against the asphalt and the lane lines, a little see-through.
constexpr Color kMarkerColor{0.20f, 0.85f, 1.00f, 0.85f};
// A thin column over the roofs: faint, so it never hides a street behind it.
constexpr Color kBeaconColor{0.30f, 0.90f, 1.00f, 0.30f};

}  // namespace

void AddRouteGuide(World& world, GameplayManager& hub) {
    GameObject& root = world.CreateObject("RouteGuide");
    auto& guide = root.AddComponent<RouteGuide>();
    guide.Hub = &hub;
    auto markerMat = std::make_shared<Material>("RouteMarker");
    markerMat->SetColor("_Color", kMarkerColor);
    for (int i = 0; i < kMarkers; ++i) {
        GameObject& m = world.CreateObject("RouteMarker", &root);
        auto& r = m.AddComponent<MeshRenderer>(Shape::Box, Vec3(1.4f, 0.04f, 3.2f), markerMat);
        r.castShadows = false;
        m.SetActive(false);
        guide.RouteMarkers.push_back(&m);
    }
    auto beaconMat = std::make_shared<Material>("RouteBeacon");
    beaconMat->SetColor("_Color", kBeaconColor);
    GameObject& beacon = world.CreateObject("RouteBeacon", &root);
    beacon.AddComponent<MeshRenderer>(Shape::Cylinder, Vec3(3.0f, guide.beaconHeight, 3.0f), beaconMat)
        .castShadows = false;
    beacon.SetActive(false);
    guide.RouteBeacon = &beacon;
}

}  // namespace sl::content
