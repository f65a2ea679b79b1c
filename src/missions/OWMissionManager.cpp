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
#include "missions/MissionSetting.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

// ============================================================================================
// [Helpers]
// ============================================================================================

namespace {

void Show(const ObjectRef& o, bool on) {
    if (GameObject* obj = o.Get()) obj->SetActive(on);
}
void Show(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (Image* i = image.Get()) i->sprite = sprite;
}

GameObject* At(const std::vector<ObjectRef>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

// The kinds whose call ends on a race point in the city.
bool HasRacePoint(MissionType t) {
    return t == MissionType::Race || t == MissionType::Delivery || t == MissionType::CopSmash ||
           t == MissionType::Garage;
}

bool StartsThroughRaceFlow(MissionType t) {
    switch (t) {
        case MissionType::Race:
        case MissionType::Delivery:
        case MissionType::CopSmash:
        case MissionType::Garage:
        case MissionType::SideRace:
        case MissionType::SideDelivery:
        case MissionType::SideCopSmash:
        case MissionType::Undercover:
            return true;
        default:
            return false;
    }
}

std::string KindText(MissionType t) {
    const std::string_view name = MissionTypeName(t);
    return name.empty() ? "kind " + std::to_string(static_cast<int32_t>(t)) : std::string(name);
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
    Subtitles = isLocalized ? m.SubtitleKeys : m.Subtitles;
    SubtitleDelay = m.SubtitlesDelays;
    msgItemIndex = m.MessageItemIndex;
    missionType = ConvertMissionType(m.missionType);
    // The race banner's bottom line is the name on the card.
    if (GameplayManager* hub = gameplayManager.Get()) hub->MissionCallName = m.MissionName;

    switch (missionType) {
        case MissionType::Race: GetLog().Write("This is a Race mission."); break;
        case MissionType::Delivery: GetLog().Write("This is a Delivery mission."); break;
        case MissionType::CopSmash: GetLog().Write("This is a CopSmash mission."); break;
        case MissionType::Garage: GetLog().Write("This is a Garage mission."); break;
        case MissionType::Message: GetLog().Write("This is a Message mission."); break;
        default:
            GetLog().Write("OWMissionManager: campaign mission " + std::to_string(CurrentMission) +
                           " is of " + KindText(missionType) + ", which no call offers");
            break;
    }
}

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
    return HasRacePoint(missionType) ? At(MissionRacePonts, RacePoint) : nullptr;
}

// ============================================================================================
// [Ringing]
// ============================================================================================

void OWMissionManager::ShowMissionDetails() {
    if (CallActivated) {
        GetLog().Write("OWMissionManager: a call is ringing; the new call waits for the next chance");
        return;
    }
    // The campaign is over: the closing call is the last call.
    if (Prefs().HasKey(keys::StoryMode)) {
        GetLog().WriteOnce("OWMissionManager.storyDone", "OWMissionManager: the campaign is complete; no more calls");
        return;
    }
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
    const MissionType kind = missionType;
    const OWMission* m = LoadedMission();
    const std::string objective = m ? m->NotificationText : std::string();
    const int32_t mission = CurrentMission;
    co_await WaitSeconds(MissionAudio ? MissionAudio->length : 0.0f);

    GameplayManager* hub = gameplayManager.Get();
    switch (kind) {
        case MissionType::Race:
        case MissionType::CopSmash:
        case MissionType::Garage:
            HangUp();
            Show(NotificationMain, true);
            ShowRacePoint(true);
            MissionShown = true;
            if (hub) hub->ShowMissionObjectives(Translate(objective));
            co_await WaitSeconds(kNoticeTime);
            Show(NotificationMain, false);
            break;
        case MissionType::Delivery:
            HangUp();
            Show(NotificationMain, true);
            ShowRacePoint(true);
            MissionShown = true;
            co_await WaitSeconds(kNoticeTime);
            if (GameplayManager* h = gameplayManager.Get()) h->ShowMissionObjectives(Translate(objective));
            Show(NotificationMain, false);
            break;
        case MissionType::Message:
            HangUp();
            Show(NotificationMain, true);
            if (hub) hub->ShowMissionObjectives(Translate(objective));
            if (mission == MissionSetting::kMapUnlockMission) ShowCornerMap();
            Show(At(MessageItem, msgItemIndex), true);
            MissionShown = false;
            co_await WaitSeconds(kNoticeTime);
            Show(NotificationMain, false);
            break;
        default:
            // Nothing to offer: the call still ends, so the phone is free and the card goes.
            HangUp();
            GetLog().Write("OWMissionManager: the call for " + KindText(kind) + " ended without an offer");
            break;
    }
}

// ============================================================================================
// [Accepting]
// ============================================================================================

void OWMissionManager::AcceptMission() {
    const MissionType kind = missionType;
    if (!StartsThroughRaceFlow(kind) && kind != MissionType::Message) {
        GetLog().Write("OWMissionManager: cannot start a mission of " + KindText(kind));
        Show(AcceptButton, false);
        return;
    }
    GameplayManager* hub = gameplayManager.Get();

    // Side missions and undercover runs take their set-up from the profile's cycles.
    switch (kind) {
        case MissionType::SideRace:
            AIIndex = StoredIndex(keys::SideRaceAIIndex, 0, hub ? hub->AICars.size() : 0);
            ScenarioIndex = StoredIndex(keys::SideRaceScenarioIndex, 0, hub ? hub->raceData.size() : 0);
            break;
        case MissionType::SideDelivery:
            DeliveryCarIndex =
                StoredIndex(keys::SideDeliveryIndex, keys::SideDeliveryIndexDefault, hub ? hub->PlayerCars.size() : 0);
            DeliveryPointIndex = StoredIndex(keys::SideDeliveryPointIndex, 0, hub ? hub->DeliveryPickups.size() : 0);
            break;
        case MissionType::Undercover:
            PlayerCopCarIndex = StoredIndex(keys::PlayerCopCar, 0, hub ? hub->PlayerCopCars.size() : 0);
            break;
        default:
            break;
    }

    // A mission started ends whatever the phone was doing: nothing of the call may come after.
    if (CallActivated) {
        StopCallSequences();
        HangUp();
    }
    EndOffer();

    if (StartsThroughRaceFlow(kind) && hub) {
        hub->DeliveryIndex = DeliveryPointIndex;
        hub->DeliveryCarIndex = DeliveryCarIndex;
        hub->PlayerCopCarIndex = PlayerCopCarIndex;
        hub->MissionRace(AIIndex, kind, ScenarioIndex);
    }

    if (kind == MissionType::Garage) {
        ShowRacePoint(false);
    } else if (kind != MissionType::Message) {
        if (hub) hub->HideRacePoints();
        ShowRacePoint(false);
        if (hub && (IsSideMission(kind) || kind == MissionType::Undercover)) hub->SideMissionActive = true;
    }
    MissionShown = false;
    Show(AcceptButton, false);
    if (hub) {
        hub->MissionActivated = true;
        hub->MissionObjectiveShown = false;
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
    if (Prefs().HasKey(keys::StoryMode)) co_return;
    // A failed side mission left its own kind and indices here: the campaign mission is the one
    // the race point offers again.
    if (!loaded_ || IsSideMission(missionType) || missionType == MissionType::Undercover) GetMissionData();
    Show(NotificationMain, true);
    if (HasRacePoint(missionType)) {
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
    if (GameplayManager* hub = gameplayManager.Get()) {
        Show(hub->CornerMap, true);
        Show(hub->DummyMap, false);
    }
}

void OWMissionManager::SetMusicVolume(float volume) {
    MusicPlayer* music = musicPlayer.Get();
    if (!music)
        if (GameplayManager* hub = gameplayManager.Get()) music = hub->musicPlayer.Get();
    if (music)
        if (AudioSource* source = music->GetSource()) source->SetVolume(volume);
}

std::string OWMissionManager::Translate(const std::string& term) const {
    if (term.empty()) return {};
    return GetLocalization(GetWorld()).Translate(term);
}

int32_t OWMissionManager::StoredIndex(const char* key, int32_t fallback, size_t count) const {
    const int32_t stored = Prefs().GetInt(key, fallback);
    if (count == 0 || (stored >= 0 && stored < static_cast<int32_t>(count))) return stored;
    GetLog().Write(std::string("OWMissionManager: stored ") + key + " " + std::to_string(stored) +
                   " is outside the scene's " + std::to_string(count) + "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace sl
