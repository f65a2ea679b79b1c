#pragma once
// The city's garage point and side-mission points (trigger zones). Driving in while the player
// is free (no call ringing, no police chase, no mission running) offers the place in its accept
// box, with the "Bounce" cue; otherwise the mini notice says why not (the call, the cops, the
// running mission). Driving out or cancelling takes the offer away.
//
// The garage box's accept goes to the garage; a side box's accept starts the side mission of
// its point (SideMissionAcceptButton). The side points share one box: each fills in its own
// texts and hands its kind to the box's accept as the player drives in.
//
// Only the player's car leaving closes the offer, as at the campaign's race point.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioManager;
class Image;
class MissionHost;
class OWMissionManager;
class SideMissionAcceptButton;
class Text;

class GarageTrigger : public Component {
public:
    ObjectRef AcceptButton;  // the accept box
    Ref<Text> BoxTitle;
    std::string Title;        // term
    Ref<Text> BoxDescription;
    std::string Description;  // term
    Ref<Image> MissionIcon;
    std::string Icon;         // sprite
    Ref<AudioManager> audioManager;
    Ref<OWMissionManager> missionManager;
    InterfaceRef<MissionHost> gameplayManager;

    void Awake() override;
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
    void CancelButton();

    // The term of the mini notice that refuses the offer now; empty when the player is free.
    std::string RefusalTerm() const;

protected:
    void FillBox();
    virtual void Offered() {}
};

class SideMissionTrigger : public GarageTrigger {
public:
    int32_t sideMissionType = 5;  // SideRace 5, SideDelivery 6, SideCopSmash 7
    Ref<SideMissionAcceptButton> SideAcceptButton;

protected:
    void Offered() override;
};

// The side box's accept.
class SideMissionAcceptButton : public Component {
public:
    Ref<OWMissionManager> missionManager;
    int32_t sideMissionType = 5;
    ObjectRef MissionBox;

    // Starts the side mission of sideMissionType; a kind that is not a side mission does nothing.
    void AcceptMission();
};

}  // namespace sl
