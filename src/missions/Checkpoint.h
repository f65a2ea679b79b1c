#pragma once
// A plain trigger that tells whoever listens that something passed it: every contact logs
// "Activate" and raises CheckpointActivated when it has a listener.

#include <functional>

#include "platform/Component.h"

namespace sl {

class Checkpoint : public Component {
public:
    std::function<void()> CheckpointActivated;

    void OnTriggerEnter(GameObject& other) override;
};

}  // namespace sl
