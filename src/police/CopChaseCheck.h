#pragma once
// A cop car's receiver of its chase detection's "ChaseStarted" and "ChaseEnded": the chase
// music cue, the chatter, its entry of the hub's chase-end status, and the hub's reactions.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "police/PoliceHost.h"

namespace sl {

class AudioManager;
class MusicPlayer;
class PoliceChatter;

class CopChaseCheck : public Component {
public:
    InterfaceRef<PoliceHost> gameplayManager;  // the hub
    Ref<MusicPlayer> musicPlayer;              // optional
    Ref<AudioManager> audioManager;            // optional
    Ref<PoliceChatter> policeChatter;          // optional
    int CopIndex = 0;
    bool inPursiut = false;                    // state

    static constexpr const char* kChaseCue = "CopChase";

    void Awake() override;
    void OnEnable() override { inPursiut = false; }
    void CheckReferences(ReferenceCheck& check) const override;

    void ChaseStarted();
    void ChaseEnded();
    void Busted();
};

}  // namespace sl
