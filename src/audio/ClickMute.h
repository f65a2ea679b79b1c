#pragma once
// The career settings' music mute: a button whose toggle shows the shared mute flag. The
// toggle is only the display (bind OnClick to a button, not to the toggle's own change, or a
// tap would flip it twice).

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class MusicManager;
class Toggle;

class ClickMute : public Component {
public:
    Ref<Toggle> toggle;
    Ref<MusicManager> musicManager;  // found by name at creation

    void Awake() override;
    void OnEnable() override;  // the toggle shows the shared flag
    void OnClick();            // flips the shared flag and the toggle
};

}  // namespace sl
