#pragma once
// The mission calls: the phone rings with the next campaign mission, the call card shows the
// caller's portrait, the mission's tag line, name and reward, the caller's voice plays while the
// subtitles run line by line, and when the voice ends the mission's race point is shown in the
// city with an objective banner. Accepting at the race point starts the mission through the
// hub's MissionRace (through MissionHost, the missions' one door to the hub). What happens when
// a call ends, and what a start reads and hides, is the mission kind's (MissionKind.h). The same controller is the one entry point that starts side missions,
// undercover runs and retries (AcceptMission by the current missionType), and it rings the
// closing call once the campaign is complete.
//
// A call goes: ringing (CallActivated) -> offered (MissionShown, race point visible) ->
// accepted (the hub's MissionActivated) -> settled by the hub.
//
// Beyond the plain call, so that no state is left behind:
// - A call asked for while one is ringing is ignored. Once the campaign is complete its index
//   stays on the last mission, which is the one that rings again.
// - Every read of "OWMissioIndex" is clamped to the list; advancing uses the campaign's one
//   rule (missions/CampaignProgress.h).
// - A campaign record of a kind the calls do not offer ends its call when the voice ends.
// - MissionShown is set as the race point shows: the offer is open from then on.
// - Accepting ends the offer at once: the post-call wait is stopped, so it cannot mark a
//   mission on offer, or show its objective, after the mission has started.
// - The closing call rings once ("EndCall"), and not over another call.
// - Side missions' stored set-up indices outside what the scene offers read as their defaults.
// - The failure notice brings the campaign mission back on offer (a side mission may have been
//   the one that failed, and it left its own kind and indices here).
//
// Scene fields are set by the scene builder; "state" fields are the controller's own. Every
// reference is weak: a missing optional object is skipped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "missions/CampaignProgress.h"
#include "missions/MissionType.h"
#include "missions/OWMission.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSource;
class MissionHost;
class MissionKind;
class Image;
class MusicPlayer;
class Text;

class OWMissionManager : public Component {
public:
    // ---- The campaign and the call card ----------------------------------------------------
    std::vector<OWMission> Missions;
    ObjectRef CallTagBase;  // the call card
    Ref<Image> PlayerPic;
    Ref<Text> RewardLabel;
    Ref<Text> MissionTagLabel;
    Ref<Text> MissionNameLabel;
    ObjectRef SubtitleBase;
    Ref<Text> SubtitleLabel;
    std::vector<float> SubtitleDelay;    // state: the running call's line durations
    std::vector<std::string> Subtitles;  // state: the running call's lines (terms when isLocalized)
    ObjectRef AcceptButton;              // the accept box of the race point
    // The accept box's texts, set to the mission on offer.
    Ref<Text> BoxTitleLabel;
    Ref<Text> BoxDescriptionLabel;
    Ref<Image> BoxIcon;
    ObjectRef NotificationMain;
    Ref<Text> NotificationTextLabel;
    AudioClipRef MissionAudio;  // state
    Ref<AudioSource> PhoneCallAudioSource;
    bool isLocalized = true;
    int32_t Reward = 0;  // not read by the game

    // ---- The city ----------------------------------------------------------------------------
    std::vector<ObjectRef> MissionRacePonts;
    std::vector<ObjectRef> DeliveryPickups;  // the hub's lists are the ones used
    std::vector<ObjectRef> DeliveryDropOff;
    std::vector<ObjectRef> MessageItem;      // what a message step reveals

    // ---- The current mission (state) ---------------------------------------------------------
    int32_t CurrentMission = 0;
    int32_t RacePoint = 0;
    int32_t DeliveryPointIndex = 0;
    int32_t DeliveryCarIndex = 0;
    int32_t PlayerCopCarIndex = 0;
    int32_t MissionReward = 0;
    int32_t AIIndex = 0;
    int32_t ScenarioIndex = 0;
    float RivalPace = 1.0f;      // the AI racer's pace in the race to start (the record's, or the side races')
    float SideRivalPace = 1.0f;  // the campaign's pace for side races
    int32_t msgItemIndex = 0;
    bool hasNotification = false;
    MissionType missionType = MissionType::Race;  // the current or chosen kind
    bool CallActivated = false;  // a call is ringing
    bool MissionShown = false;   // a called mission is on offer

    // ---- References ----------------------------------------------------------------------------
    Ref<MusicPlayer> musicPlayer;  // the hub's when unset
    InterfaceRef<MissionHost> gameplayManager;  // the hub

    // ---- The closing call ----------------------------------------------------------------------
    std::string EndCallPic;
    std::vector<std::string> EndSubtitle;
    std::vector<std::string> EndSubtitleKeys;
    std::vector<float> EndSubtitleTime;
    AudioClipRef EndCallAudio;

    // ---- Numbers of the call -------------------------------------------------------------------
    static constexpr float kCallMusicVolume = 0.05f;  // music under a voice
    static constexpr float kMusicVolume = 0.3f;
    static constexpr float kNoticeTime = 3.5f;

    // ---- Operations ----------------------------------------------------------------------------
    // Loads the current campaign mission into the card and the controller.
    void GetMissionData();
    // Rings the call for the current campaign mission.
    void ShowMissionDetails();
    Sequence DisplaySubtitles();
    Sequence WaitAndHidMissionDetails();
    // Starts the mission of the current missionType.
    void AcceptMission();
    void CancelMission();
    // A lost or abandoned mission with automatic calls on: the notice and the campaign's race
    // point again for a while.
    void MissionFailed();
    // The closing call after the campaign.
    void GetEndCall();
    Sequence HidEndCall();
    // The controller's kind of the same name; an asset value outside the enumeration keeps its
    // number, which no branch offers.
    static MissionType ConvertMissionType(OWMissionType kind);

    // The campaign's index as every reader must see it, and its one way forward.
    int32_t CampaignIndex() const;
    CampaignAdvance AdvanceCampaign();
    void CheckReferences(ReferenceCheck& check) const override;

    // ---- Read-outs for tests and tools -------------------------------------------------------
    // The mission loaded by the last GetMissionData; null before or with an empty campaign.
    const OWMission* LoadedMission() const;
    // The race point of the mission on offer; null when it has none.
    GameObject* CurrentRacePoint() const;

    // The current race point shown or hidden.
    void ShowRacePoint(bool on);
    // A stored index of the scene's list of count entries (platform/IndexRead.h), or fallback
    // with a log line when it is outside the list.
    int32_t StoredIndex(const char* key, int32_t fallback, size_t count, std::string_view listName) const;

private:
    Sequence MissionFailedNotice();
    // Rings: card shown, music lowered, the voice and the subtitles started.
    void Ring(const AudioClipRef& voice);
    // The voice is over: music back, card hidden, the phone free.
    void HangUp();
    // Stops the post-call wait and its notice: nothing may mark an offer after this.
    void EndOffer();
    void StopCallSequences();
    void ShowCornerMap();
    void SetMusicVolume(float volume);
    std::string Translate(const std::string& term) const;
    // The kind of the current missionType; null for a type without a row.
    const MissionKind* Kind() const;

    SequenceHandle subtitles_;
    SequenceHandle postCall_;
    SequenceHandle failed_;
    bool loaded_ = false;
};

}  // namespace sl
