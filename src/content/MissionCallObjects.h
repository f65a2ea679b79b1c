#pragma once
// The mission calls' part of the open world, for its scene builder to add: the controller
// "OWMissionManager" with its phone (an audio source on the same object) and the campaign of
// data/missions.json, the one-time profile correction "MissionSetting", and under the canvas
// the call card "CallTagBase" (PlayerPic, MissionTagLabel, MissionNameLabel, RewardLabel), the
// subtitle bar "SubtitleBase/SubtitleLabel", the mission notice
// "NotificationMain/NotificationTextLabel" and the race point's accept box "AcceptButton"
// (BoxTitle, BoxDescription, MissionIcon, and the buttons bound to "AcceptMission" and
// "CancelMission"), which every campaign race point opens as the player's car drives in. Object
// names are the controller's field names.
//
// The campaign is checked against the city: a reference, term, index or voice it lacks logs
// "OpenWorld: ..." with the word "missing", so the scene check sees it.

#include "platform/Handle.h"

namespace sl {
class AudioManager;
class GameObject;
class GameplayManager;
class OWMissionManager;
class World;
}  // namespace sl

namespace sl::content {

struct CityLayout;

Ref<OWMissionManager> AddMissionCallObjects(World& world, GameObject& canvas, GameplayManager& hub,
                                            const CityLayout& city, const Ref<AudioManager>& audio);

}  // namespace sl::content
