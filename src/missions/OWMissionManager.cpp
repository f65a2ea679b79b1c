// The mission calls.
//
// Index:
//   [Helpers]       showing, labels, list look-ups
//   [Loading]       GetMissionData, ConvertMissionType, the campaign index
//   [Ringing]       ShowMissionDetails, DisplaySubtitles, WaitAndHidMissionDetails
//   [Accepting]     AcceptMission, CancelMission
//   [Failure]       MissionFailed
//   [Closing call]  GetEndCall, HidEndCall
//   [Shared steps]  ring, hang up, end the offer, race point, corner map, music

#include "missions/OWMissionManager.h"

#include <algorithm>
#include <string>

#include "audio/MusicPlayer.h"
#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSetting.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

// ============================================================================================
// [Helpers]
// ============================================================================================

namespace {

void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (Image* i = image.Get()) i->sprite = sprite;
}

}  // namespace

// ============================================================================================
// [Loading]
// ============================================================================================

void OWMissionManager::GetMissionData() {
    if (Missions.empty()) {
        loaded_ = false;
        GetLog().WriteOnce("OWMissionManager.noCampaign", "OWMissionManager: the campaign is missing: no missions");
        return;
    }
    CurrentMission = CampaignIndex();
    const OWMission& m = Missions[static_cast<size_t>(CurrentMission)];
    loaded_ = true;

    // The card, the notice and the race point's accept box.
    SetSprite(PlayerPic, m.PlayerPic);
    SetText(RewardLabel, std::to_string(m.Reward));
    SetText(MissionTagLabel, Translate(m.MissionTag));
    SetText(MissionNameLabel, m.MissionName);
    SetText(NotificationTextLabel, Translate(m.NotificationText));
    SetText(BoxTitleLabel, Translate(m.BoxTitle));
    SetText(BoxDescriptionLabel, Translate(m.BoxDescription));
    SetSprite(BoxIcon, m.MissionIcon);

    // The mission's values.
    hasNotification = m.HasEndNotification;
    MissionAudio = m.MissionAudio;
    RacePoint = m.RacePointIndex;
    DeliveryPointIndex = m.DeliveryPoint;
    DeliveryCarIndex = m.DeliveryCarIndex;
    MissionReward = m.Reward;
    AIIndex = m.AIIndex;
    ScenarioIndex = m.ScenarioIndex;
    RivalPace = m.RivalPace;
    Subtitles = isLocalized ? m.SubtitleKeys : m.Subtitles;
    SubtitleDelay = m.SubtitlesDelays;
    msgItemIndex = m.MessageItemIndex;
    missionType = ConvertMissionType(m.missionType);
    // The race banner's bottom line is the name on the card.
    if (MissionHost* hub = gameplayManager.Get()) hub->Mission().MissionCallName = m.MissionName;

    if (const MissionKind* kind = Kind(); kind && kind->IsCampaignKind())
        GetLog().Write("This is a " + std::string(kind->Name()) + " mission.");
    else
        GetLog().Write("OWMissionManager: campaign mission " + std::to_string(CurrentMission) + " is of " +
                       MissionKindText(GetWorld(), missionType) + ", which no call offers");
}

const MissionKind* OWMissionManager::Kind() const { return FindMissionKind(GetWorld(), missionType); }

MissionType OWMissionManager::ConvertMissionType(OWMissionType kind) {
    if (auto converted = sl::ConvertMissionType<MissionType>(kind)) return *converted;
    return static_cast<MissionType>(static_cast<int32_t>(kind));
}

int32_t OWMissionManager::CampaignIndex() const { return ReadCampaignIndex(Prefs(), Missions); }

CampaignAdvance OWMissionManager::AdvanceCampaign() { return AdvanceCampaignIndex(Prefs(), Missions); }

const OWMission* OWMissionManager::LoadedMission() const {
    if (!loaded_ || CurrentMission < 0 || CurrentMission >= static_cast<int32_t>(Missions.size())) return nullptr;
    return &Missions[static_cast<size_t>(CurrentMission)];
}

GameObject* OWMissionManager::CurrentRacePoint() const {
    const MissionKind* kind = Kind();
    return kind && kind->HasRacePoint() ? At(MissionRacePonts, RacePoint) : nullptr;
}

// ============================================================================================
// [Ringing]
// ============================================================================================

void OWMissionManager::ShowMissionDetails() {
    if (CallActivated) {
        GetLog().Write("OWMissionManager: a call is ringing; the new call waits for the next chance");
        return;
    }
    // Once the campaign is complete its index stays on the last mission, so that mission is
    // the one that rings again: the finale can be replayed for as long as the calls come.
    if (Prefs().HasKey(keys::StoryMode))
        GetLog().WriteOnce("OWMissionManager.storyDone", "OWMissionManager: the campaign is complete; its last mission rings again");
    // A new call withdraws the earlier offer; the voice's end makes the new one.
    EndOffer();
    if (MissionShown) ShowRacePoint(false);
    MissionShown = false;
    GetMissionData();
    if (!loaded_) return;
    Ring(MissionAudio);
    postCall_ = StartSequence(WaitAndHidMissionDetails());
}

Sequence OWMissionManager::DisplaySubtitles() {
    // The running call's lines, as they were when it rang.
    const std::vector<std::string> lines = Subtitles;
    const std::vector<float> delays = SubtitleDelay;
    const bool localized = isLocalized;
    if (lines.size() != delays.size())
        GetLog().Write("OWMissionManager: " + std::to_string(lines.size()) + " subtitle lines with " +
                       std::to_string(delays.size()) + " durations; lines without one are left out");
    Show(SubtitleBase, true);
    const size_t n = std::min(lines.size(), delays.size());
    for (size_t i = 0; i < n; ++i) {
        // Translated as it is shown, so a change of language shows from the next line on.
        SetText(SubtitleLabel, localized ? Translate(lines[i]) : lines[i]);
        co_await WaitSeconds(delays[i]);
    }
    SetText(SubtitleLabel, "");
    Show(SubtitleBase, false);
}

Sequence OWMissionManager::WaitAndHidMissionDetails() {
    const MissionType type = missionType;
    const MissionKind* kind = Kind();
    const OWMission* m = LoadedMission();
    const std::string objective = m ? m->NotificationText : std::string();
    const int32_t mission = CurrentMission;
    co_await WaitSeconds(MissionAudio ? MissionAudio->length : 0.0f);

    const CallEnding ending = kind ? kind->OnCallEnd() : CallEnding::None;
    if (ending == CallEnding::None) {
        // Nothing to offer: the call still ends, so the phone is free and the card goes.
        HangUp();
        GetLog().Write("OWMissionManager: the call for " + MissionKindText(GetWorld(), type) + " ended without an offer");
        co_return;
    }
    HangUp();
    // The notice says what the objective banner says: it shows only while the banner waits
    // (a delivery's), or the same sentence stands twice on screen.
    const bool lateObjective = ending == CallEnding::RacePointLateObjective;
    Show(NotificationMain, lateObjective);
    if (ending == CallEnding::Message) {
        if (MissionHost* hub = gameplayManager.Get()) hub->ShowMissionObjectives(Translate(objective));
        if (mission == MissionSetting::kMapUnlockMission) ShowCornerMap();
        Show(At(MessageItem, msgItemIndex), true);
        MissionShown = false;
    } else {
        ShowRacePoint(true);
        MissionShown = true;
        if (ending == CallEnding::RacePoint)
            if (MissionHost* hub = gameplayManager.Get()) hub->ShowMissionObjectives(Translate(objective));
    }
    co_await WaitSeconds(kNoticeTime);
    if (ending == CallEnding::RacePointLateObjective)
        if (MissionHost* hub = gameplayManager.Get()) hub->ShowMissionObjectives(Translate(objective));
    Show(NotificationMain, false);
}

// ============================================================================================
// [Accepting]
// ============================================================================================

void OWMissionManager::AcceptMission() {
    const MissionKind* kind = Kind();
    if (!kind) {
        GetLog().Write("OWMissionManager: cannot start a mission of " + MissionKindText(GetWorld(), missionType));
        Show(AcceptButton, false);
        return;
    }
    MissionHost* hub = gameplayManager.Get();

    // Side missions and undercover runs take their set-up from the profile's cycles.
    kind->ReadStoredSetUp(*this, hub);

    // A mission started ends whatever the phone was doing: nothing of the call may come after.
    if (CallActivated) {
        StopCallSequences();
        HangUp();
    }
    EndOffer();

    if (kind->StartsThroughRaceFlow() && hub) {
        MissionFields& fields = hub->Mission();
        fields.DeliveryIndex = DeliveryPointIndex;
        fields.DeliveryCarIndex = DeliveryCarIndex;
        fields.PlayerCopCarIndex = PlayerCopCarIndex;
        hub->MissionRace(AIIndex, missionType, ScenarioIndex);
    }
    kind->Accepted(*this, hub);
    MissionShown = false;
    Show(AcceptButton, false);
    if (hub) {
        hub->Mission().MissionActivated = true;
        hub->Mission().MissionObjectiveShown = false;
    }
}

void OWMissionManager::CancelMission() { Show(AcceptButton, false); }

// ============================================================================================
// [Failure]
// ============================================================================================

void OWMissionManager::MissionFailed() {
    StopSequence(failed_);
    failed_ = StartSequence(MissionFailedNotice());
}

Sequence OWMissionManager::MissionFailedNotice() {
    // A failed side mission left its own kind and indices here: the campaign mission is the one
    // the race point offers again.
    if (const MissionKind* kind = Kind(); !loaded_ || (kind && kind->IsSide())) GetMissionData();
    Show(NotificationMain, true);
    if (const MissionKind* kind = Kind(); kind && kind->HasRacePoint()) {
        ShowRacePoint(true);
        MissionShown = true;
    }
    co_await WaitSeconds(kNoticeTime);
    Show(NotificationMain, false);
}

// ============================================================================================
// [Closing call]
// ============================================================================================

void OWMissionManager::GetEndCall() {
    if (Prefs().HasKey(keys::EndCall)) return;
    if (CallActivated) {
        GetLog().Write("OWMissionManager: a call is ringing; the closing call waits for the next chance");
        return;
    }
    SetSprite(PlayerPic, EndCallPic);
    SetText(RewardLabel, "0");
    SetText(MissionNameLabel, Translate("UNDERGROUND KING"));
    SetText(MissionTagLabel, Translate("Congrats!"));
    Subtitles = isLocalized ? EndSubtitleKeys : EndSubtitle;
    SubtitleDelay = EndSubtitleTime;
    Ring(EndCallAudio);
    StartSequence(HidEndCall());
}

Sequence OWMissionManager::HidEndCall() {
    co_await WaitSeconds(EndCallAudio ? EndCallAudio->length : 0.0f);
    HangUp();
    Prefs().SetString(keys::EndCall, "Done");
}

// ============================================================================================
// [Shared steps]
// ============================================================================================

void OWMissionManager::Ring(const AudioClipRef& voice) {
    StopSequence(subtitles_);
    Show(CallTagBase, true);
    CallActivated = true;
    SetMusicVolume(kCallMusicVolume);
    if (AudioSource* phone = PhoneCallAudioSource.Get()) {
        phone->Stop();
        phone->loop = false;
        phone->SetClip(voice);
        if (voice) phone->Play();
    }
    subtitles_ = StartSequence(DisplaySubtitles());
}

void OWMissionManager::HangUp() {
    SetMusicVolume(kMusicVolume);
    Show(CallTagBase, false);
    CallActivated = false;
}

void OWMissionManager::EndOffer() {
    StopSequence(postCall_);
    StopSequence(failed_);
    Show(NotificationMain, false);
}

void OWMissionManager::StopCallSequences() {
    StopSequence(subtitles_);
    StopSequence(postCall_);
    SetText(SubtitleLabel, "");
    Show(SubtitleBase, false);
    if (AudioSource* phone = PhoneCallAudioSource.Get()) phone->Stop();
}

void OWMissionManager::ShowRacePoint(bool on) { Show(At(MissionRacePonts, RacePoint), on); }

// What the map's ShowCornerMap does: the real map replaces its locked placeholder.
void OWMissionManager::ShowCornerMap() {
    if (MissionHost* hub = gameplayManager.Get()) hub->ShowCornerMap();
}

void OWMissionManager::SetMusicVolume(float volume) {
    MusicPlayer* music = musicPlayer.Get();
    if (!music)
        if (MissionHost* hub = gameplayManager.Get()) music = hub->Music();
    if (music)
        if (AudioSource* source = music->GetSource()) source->SetVolume(volume);
}

std::string OWMissionManager::Translate(const std::string& term) const {
    if (term.empty()) return {};
    return GetLocalization(GetWorld()).Translate(term);
}

int32_t OWMissionManager::StoredIndex(const char* key, int32_t fallback, size_t count,
                                      std::string_view listName) const {
    return sl::StoredIndex(Prefs(), GetLog(), "OWMissionManager", key, count, listName, fallback);
}

}  // namespace sl
