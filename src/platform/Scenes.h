#pragma once
// Scenes: a registry from scene name to builder, loading by name, and background loads whose
// activation is held until released.
//
// A load removes every object of the old scene except those kept across loads, clears the
// per-scene singletons, runs the new scene's builder and wakes what it built. A load asked for
// inside a frame happens at the end of that frame; outside a frame it happens at once.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class World;

using SceneBuilder = std::function<void(World&)>;

// The state of a background load, shared with whoever asked for it.
struct SceneLoad {
    std::string scene;
    // 0 when asked; 0.9 once loaded and waiting for activation; 1 when active.
    float progress = 0.0f;
    // While false, the loaded scene waits; set true to let it become active.
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void Register(const std::string& name, SceneBuilder builder);
    bool Has(const std::string& name) const { return builders_.count(name) > 0; }
    std::vector<std::string> Names() const;

    // Loads a scene by name; an unknown name logs a line and changes nothing.
    bool Load(const std::string& name);
    // Starts a background load. It is loaded by the end of the next frame (progress 0.9) and
    // becomes active at the end of the first frame on which allowSceneActivation is true.
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);

    const std::string& ActiveName() const { return active_; }
    // How many loads have completed (tests and tools).
    int LoadCount() const { return loadCount_; }

    // Frame step 6: runs a deferred or background load that is due.
    void EndOfFrame();

private:
    void DoLoad(const std::string& name);

    World& world_;
    std::map<std::string, SceneBuilder> builders_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<SceneLoad> async_;
    int loadCount_ = 0;
};

}  // namespace sl
