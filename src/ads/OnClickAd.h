#pragma once
// The exit button: arms the exit ad for the next start ("ExitAd" = "Yes") and quits.

#include "platform/Component.h"

namespace sl {

class OnClickAd : public Component {
public:
    void exit();
};

}  // namespace sl
