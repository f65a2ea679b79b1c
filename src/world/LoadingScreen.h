#pragma once
// The loading screen's worker: when shown, it waits LoadDelay whole seconds, starts loading
// SceneToLoad in the background with activation held back, waits the same time again and
// then lets the scene become active. The waits are real seconds so that a loading screen
// reached from a paused game (time scale 0) still finishes.

#include <memory>
#include <string>

#include "platform/Component.h"

namespace sl {

struct SceneLoad;

class LoadingScreen : public Component {
public:
    int LoadDelay = 2;                    // whole seconds, before and after the load
    std::string SceneToLoad = "OpenWorld";

    void OnEnable() override;

    // The background load, once asked for (tests, the progress bar).
    const std::shared_ptr<SceneLoad>& GetLoad() const { return load_; }

private:
    Sequence LoadScene();
    std::shared_ptr<SceneLoad> load_;
};

}  // namespace sl
