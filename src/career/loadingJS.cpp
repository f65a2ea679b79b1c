/*
 * Runs the loading scene as a sequence started at Awake, holding the load in load_ where GetLoad
 * can reach it.
 */
#include "career/loadingJS.h"

#include "career/GameManager.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/World.h"

namespace sl {

void loadingJS::Awake() { StartSequence(Load()); }

Sequence loadingJS::Load() {
    World& world = GetWorld();
    std::string level = GetLoadingLevel(world).Level;
    if (level.empty() || !world.Scenes().Has(level)) {
        GetLog().Write("Loading: no scene \"" + level + "\" in this build; back to the world through " + kWorldRoad);
        level = kWorldRoad;
    }
    load_ = world.Scenes().LoadAsync(level);
    // Held back at once, or "Track1" could open before its 5 seconds are over.
    load_->allowSceneActivation = false;
    if (level == "Track1") co_await WaitSeconds(5.0f);
    load_->allowSceneActivation = true;
}

}  // namespace sl
