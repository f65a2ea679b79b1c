#pragma once
// The career's loading scene ("Loading"): opens the scene named in the loading static Level in
// the background and lets it in (after 5 s for "Track1"). A scene this build does not have yet
// (the career screens: "Stats", "Garage", ...) leads back to the world through "OWLoading",
// with one log line.

#include <memory>

#include "platform/Component.h"

namespace sl {

struct SceneLoad;

class loadingJS : public Component {
public:
    static constexpr const char* kWorldRoad = "OWLoading";

    void Awake() override;
    const std::shared_ptr<SceneLoad>& GetLoad() const { return load_; }

private:
    Sequence Load();
    std::shared_ptr<SceneLoad> load_;
};

}  // namespace sl
