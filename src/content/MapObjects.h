#pragma once
// The map's missions and the city's garage and side-mission points, for the open world's
// builder to add once the map panel (MapMain), the mission calls and the rank exist: on the map
// the controller "MapMissionManager" with the campaign button, the garage and side-mission
// buttons, the campaign card "MissionInfo", the requirement popup, the confirmation "Popup" and
// the automatic-calls switch; on the canvas the garage point's box "GarageAcceptBox" and the side
// points' shared box "SideAcceptBox". Object names are the components' field names.

#include "platform/Handle.h"

namespace sl {
class AudioManager;
class GameObject;
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

struct CityLayout;

void AddMapObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                   const Ref<AudioManager>& audio);

}  // namespace sl::content
