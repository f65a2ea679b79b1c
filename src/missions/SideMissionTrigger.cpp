/*
 * Offers a place in an accept box when the player's car drives into its zone, or shows a notice
 * with the reason for refusing. GarageTrigger holds the whole flow and calls the virtual Offered
 * just before the box appears; SideMissionTrigger uses that hook to load its texts and kind into
 * the shared box. SideMissionAcceptButton then passes the kind it was last given to the mission
 * manager.
 */
#include "missions/SideMissionTrigger.h"

#include "audio/AudioManager.h"
#include "missions/MissionHost.h"
#include "missions/MissionType.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sl {

namespace {

constexpr const char* kPlayerCarTag = "PlayerCar";

}  // namespace

void GarageTrigger::Awake() { FillBox(); }

void GarageTrigger::FillBox() {
    Localization& strings = GetLocalization(GetWorld());
    SetText(BoxTitle, strings.Translate(Title));
    SetText(BoxDescription, strings.Translate(Description));
    if (Image* icon = MissionIcon.Get()) icon->sprite = Icon;
}

std::string GarageTrigger::RefusalTerm() const {
    const OWMissionManager* calls = missionManager.Get();
    const MissionHost* hub = gameplayManager.Get();
    // The first match wins: with a call ringing and a chase on, the notice is the call's. A
    // missing reference counts as no obstacle.
    if (calls && calls->CallActivated) return "MiniCopOnCall";
    if (hub && hub->Mission().CopChaseStarted) return "MiniLoseTheCops";
    if (hub && hub->Mission().MissionActivated) return "MiniMissionActivated";
    return {};
}

void GarageTrigger::OnTriggerEnter(GameObject& other) {
    const std::string refusal = RefusalTerm();
    if (refusal.empty()) {
        if (!HasTagInColliders(other, kPlayerCarTag)) return;
        // Comes before Show, so a shared box is already filled for this point when it appears.
        Offered();
        Show(AcceptButton, true);
        if (AudioManager* audio = audioManager.Get()) audio->Play("Bounce");
        return;
    }
    if (MissionHost* hub = gameplayManager.Get())
        hub->ShowMiniNotice(GetLocalization(GetWorld()).Translate(refusal));
}

void GarageTrigger::OnTriggerExit(GameObject& other) {
    if (!HasTagInColliders(other, kPlayerCarTag)) return;
    Show(AcceptButton, false);
}

void GarageTrigger::CancelButton() { Show(AcceptButton, false); }

void SideMissionTrigger::Offered() {
    // The texts set in Awake do not last in a shared box, where another point may have written
    // since.
    FillBox();
    if (SideMissionAcceptButton* accept = SideAcceptButton.Get()) accept->sideMissionType = sideMissionType;
}

void SideMissionAcceptButton::AcceptMission() {
    const auto type = static_cast<MissionType>(sideMissionType);
    // The number comes from a plain field, so anything but the three side kinds is logged and
    // stops here, with the box left open.
    if (type != MissionType::SideRace && type != MissionType::SideDelivery && type != MissionType::SideCopSmash) {
        GetLog().Write("SideMissionAcceptButton: " + std::to_string(sideMissionType) + " is not a side mission");
        return;
    }
    OWMissionManager* calls = missionManager.Get();
    if (!calls) return;
    calls->missionType = type;
    calls->AcceptMission();
    Show(MissionBox, false);
    GetLog().Write("SideMissionAcceptButton: " + std::string(MissionTypeName(type)) + " started from its point");
}

}  // namespace sl
