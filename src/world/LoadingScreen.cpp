/*
 * Starts a background load when shown, provided the scene is known, and releases it after a second
 * wait.
 */
#include "world/LoadingScreen.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/World.h"

namespace sl {

void LoadingScreen::OnEnable() {
    if (!GetWorld().Scenes().Has(SceneToLoad)) {
        GetLog().Write("LoadingScreen: no scene named \"" + SceneToLoad + "\"");
        return;
    }
    StartSequence(LoadScene());
}

Sequence LoadingScreen::LoadScene() {
    // A negative LoadDelay counts as 0; the default 2 keeps the scene inactive for at least 4 real
    // seconds.
    const auto delay = static_cast<float>(std::max(LoadDelay, 0));
    co_await WaitRealSeconds(delay);
    load_ = GetWorld().Scenes().LoadAsync(SceneToLoad);
    load_->allowSceneActivation = false;
    co_await WaitRealSeconds(delay);
    load_->allowSceneActivation = true;
}

}  // namespace sl
