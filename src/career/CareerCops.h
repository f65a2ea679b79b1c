#pragma once
// The police of a career race run against the police car (the career flag isCop): police cars
// parked along the course ("cases") with their triggers, the radio lines of the dispatcher,
// and a new set of cases for each lap of a lap race (read from the lap label: "2 /3", "3 /3").
// A drag strip has one lap: only the first set shows.
//
//   EnableCops       shows the cases and triggers of lap 1, says the first line after 10 s,
//                    and changes the sets as the lap label changes
//   msgToCopManager  a trigger that, when the player's car enters it, sends its message (one of
//                    the three radio operations) to the cop manager and removes itself 1 s later
//   CopCheck         plays its animation when shown in a police race
//
// Outside a police race none of them does anything.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSource;
class Text;

class EnableCops : public Component {
public:
    std::vector<ObjectRef> CopCases, TriggerGo;
    std::vector<ObjectRef> Lap2Cases, Lap2TriggerGo;
    std::vector<ObjectRef> Lap3Cases, Lap3TriggerGo;
    Ref<Text> LapLabel;  // the race's lap read-out; none on a drag strip
    Ref<AudioSource> Voice;
    std::vector<AudioClipRef> FirstChatter;
    AudioClipRef LowRoadBlock, RoadBlock, SecChatter;
    float firstChatterDelay = 10.0f;
    bool ResetIt = false;

    void Awake() override;
    void Update() override;

    void LowRoadBlocks() { Say(LowRoadBlock); }
    void RequestRoadBlock() { Say(RoadBlock); }
    void SecChatterCall() { Say(SecChatter); }

private:
    bool Active() const;
    void Say(const AudioClipRef& clip);
    void SayFirst();
    void ResetAll(const std::vector<ObjectRef>& cases);
    Sequence FirstLine();
};

class msgToCopManager : public Component {
public:
    std::string Msg;  // "LowRoadBlocks", "RequestRoadBlock" or "SecChatterCall"
    ObjectRef copManager;
    void OnTriggerEnter(GameObject& other) override;

private:
    Sequence RemoveSoon();
    bool sent_ = false;
};

class CopCheck : public Component {
public:
    std::string Anim;
    void OnEnable() override;
};

}  // namespace sl
