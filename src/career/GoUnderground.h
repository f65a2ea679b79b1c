#pragma once
// A button that goes to the career hub through "Loading" after a short pause, or, as the
// welcome event's button (isWelcome), starts the welcome drift run at once: a favoured run on
// "DriftRunway" against the first opponent, paying 1500. Its win stores "Welcome" (the drift
// run's end) and opens the hub for good.

#include <cstdint>

#include "platform/Component.h"

namespace sl {

class GoUnderground : public Component {
public:
    static constexpr int32_t kWelcomePrize = 1500;
    static constexpr const char* kWelcomeMission = "WelcomeMission";

    bool isWelcome = false;
    float Delay = 0.5f;

    void OnClickUGUI();

private:
    Sequence LoadAfter(float seconds);
};

}  // namespace sl
