#pragma once
// Hides its object a set time after each showing, on real time so that a paused game does not
// leave it on screen: the now-playing bar slides away by itself.

#include "platform/Component.h"

namespace sl {

class AutoHide : public Component {
public:
    float ShowTime = 4.0f;  // seconds

    void OnEnable() override;

private:
    Sequence HideLater();
};

}  // namespace sl
