// The references the mission calls cannot work without; the open world's builder asks once
// the scene is built.
#include "missions/OWMissionManager.h"

#include "platform/ReferenceCheck.h"

namespace sl {

void OWMissionManager::CheckReferences(ReferenceCheck& check) const {
    check.Require(CallTagBase, "CallTagBase");
    check.Require(PlayerPic, "PlayerPic");
    check.Require(RewardLabel, "RewardLabel");
    check.Require(MissionTagLabel, "MissionTagLabel");
    check.Require(MissionNameLabel, "MissionNameLabel");
    check.Require(SubtitleBase, "SubtitleBase");
    check.Require(SubtitleLabel, "SubtitleLabel");
    check.Require(AcceptButton, "AcceptButton");
    check.Require(NotificationMain, "NotificationMain");
    check.Require(NotificationTextLabel, "NotificationTextLabel");
    check.Require(PhoneCallAudioSource, "PhoneCallAudioSource");
    check.Require(gameplayManager, "gameplayManager");
    check.RequireAll(MissionRacePonts, "MissionRacePonts");
    // A campaign may have no message step; each one it has must point at something.
    check.RequireEach(MessageItem, "MessageItem");
}

}  // namespace sl
