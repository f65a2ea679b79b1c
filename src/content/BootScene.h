#pragma once
// "Boot": the smallest real scene. A beacon object counts the frames it lives, logs a line
// every game second from a timed sequence, and records the number of runs in the profile.

#include "platform/Component.h"

namespace sl::content {

class BootBeacon : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    int FramesSeen() const { return frames_; }
    int SecondsLogged() const { return seconds_; }

private:
    Sequence Tick();
    int frames_ = 0;
    int seconds_ = 0;
};

void BuildBootScene(World& world);

}  // namespace sl::content
