#pragma once
// The race flow's part of the open world, for its scene builder to add: the checkpoint
// triggers on every course (the chain, and the AI-only finish beside it), the race HUD (the
// countdown panels, the title banner, the objective banner, the checkpoint bonus notice, the
// finish screen with its retry and continue buttons, the mission-leave prompt, the two
// tutorial popups, the race read-out RacePanel under TopArea and the Speedometer under
// MobileControlsUI, kept current by the hub's RaceHud), the delivery and cop-smash places the
// set-ups read, and the collider switch. Numbers and voice lines come from data/race.json.
//
// Object names are the hub's field names ("CountDownUI/CountDown3", "RaceInfoMainUI",
// "ObjectivesTag", "FinishScreen/RetryButton", "MissionLeavePopup"); buttons are bound under
// the operation they call ("RetryMission", "FinishScreenContinue", "LeaveMissionAndRestart",
// "HideMissionLeavePopup", "HideTutorialPopup"). Each course's AI finish is
// "RaceIndicators/AIFinish" and each voice line a sound spot "RaceIndicators/CheckpointVoice<k>"
// (CheckpointAudio and Checkpoint) beside gate k, shown and hidden with the course.

#include "platform/Handle.h"

namespace sl {
class AudioManager;
class GameObject;
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

struct CityLayout;

// Adds everything under canvas (a canvas or an element of one) and wires hub; the hub names
// the references it requires, and the scene's check reports a missing one. audio may be
// empty: the checkpoints are then silent.
void AddRaceObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                    const Ref<AudioManager>& audio);

}  // namespace sl::content
