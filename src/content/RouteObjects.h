#pragma once
// The way-finding guide of the open world: "RouteGuide" with its pool of "RouteMarker" strips
// laid on the road and the "RouteBeacon" column over the objective, all hidden until there is
// an objective to show. It draws through MeshRenderers only: no collider, nothing a car meets.

namespace sl {
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

void AddRouteGuide(World& world, GameplayManager& hub);

}  // namespace sl::content
