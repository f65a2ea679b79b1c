/*
 * Loads scenes by tearing down the old one and running the registered builder of the new one.
 * Outside a frame Load goes straight to DoLoad; inside one it leaves the name in pending_, and
 * EndOfFrame runs it before it looks at the background load in async_.
 */
#include "platform/Scenes.h"

#include "platform/World.h"

namespace sl {

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, b] : builders_) out.push_back(name);
    return out;
}

bool SceneManager::Load(const std::string& name) {
    if (!Has(name)) {
        world_.GetLog().Write("Scene '" + name + "' is not registered");
        return false;
    }
    if (world_.InFrame())
        pending_ = name;
    else
        DoLoad(name);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = name;
    if (!Has(name)) {
        world_.GetLog().Write("Scene '" + name + "' is not registered");
        return load;  // never completes; the caller's scene stays
    }
    // A newer request takes the place of one still waiting, whose state then stops advancing.
    async_ = load;
    return load;
}

void SceneManager::EndOfFrame() {
    if (!pending_.empty()) {
        // Emptied before the build, so a load the builder asks for is kept and not wiped
        // afterwards.
        const std::string name = std::move(pending_);
        pending_.clear();
        DoLoad(name);
    }
    if (async_) {
        if (async_->progress < 0.9f) {
            async_->progress = 0.9f;  // loaded this frame; activation waits for a later one
        } else if (async_->allowSceneActivation) {
            // Detached first for the same reason: the builder may start another background load.
            auto load = std::move(async_);
            async_.reset();
            DoLoad(load->scene);
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
}

void SceneManager::DoLoad(const std::string& name) {
    for (size_t i = 0; i < world_.systems_.size(); ++i) world_.systems_[i]->OnSceneUnloading(world_);
    // Walks a copy, so changes to the world's list during Destroy do not disturb the loop.
    const std::vector<GameObject*> objects = world_.objects_;
    for (GameObject* o : objects)
        if (!o->IsDestroyed() && !o->GetParent() && !o->KeepsAcrossLoads()) world_.Destroy(o);
    world_.singletons_.clear();
    active_ = name;
    // A copy, so the builder may register its own name again while it runs.
    const SceneBuilder builder = builders_.at(name);
    world_.BeginBuild();
    builder(world_);
    world_.EndBuild();
    ++loadCount_;
}

}  // namespace sl
