#pragma once
// A career scene's sound source that follows the stored "Mute" at creation, and remembers the
// result in a value shared by every MuteCheck.

#include "platform/Component.h"

namespace sl {

class World;

class MuteCheck : public Component {
public:
    struct Shared {
        bool isMute = false;
    };
    static Shared& Values(World& world);

    void Awake() override;
};

}  // namespace sl
