#pragma once
// The career screens' music: one object named "MusicManager", kept alive across scene loads,
// playing the career theme on its own audio source. Its mute flag and volume are values shared
// by every career screen (Values); the settings screens change them and the manager applies
// the mute flag and stores "Mute" every frame.
//
// The screen is kept from sleeping by the front end (SDL disables the screen saver for the
// window), so creation has nothing to ask of the device for it.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioSource;
class World;

class MusicManager : public Component {
public:
    static constexpr const char* kObjectName = "MusicManager";
    static constexpr float kDefaultVolume = 0.35f;

    // The shared values of the career screens.
    struct Shared {
        bool isMute = false;
        float Vol = kDefaultVolume;
    };
    static Shared& Values(World& world);
    // The manager on the live object "MusicManager"; null when there is none.
    static MusicManager* Find(const World& world);

    void Awake() override;
    void Update() override;

    // Sets the volume (clamped to 0..1) and stores it as "Vol".
    void SetVol(float v);
    void MuteMe();      // volume 0
    void UnMuteMe();    // volume "Vol", 0.35 when absent
    void LowVolume();   // switches the source off
    void HighVolume();  // switches it on, playing, unless it plays already

    AudioSource* GetSource();

private:
    Ref<AudioSource> source_;
};

}  // namespace sl
