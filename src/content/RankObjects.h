#pragma once
// The rank controller of a scene, for its builder to add: the object (default name
// "rankManager", the hub's field) with OWRankManager and its record, and under the canvas given
// its displays and notifications. Thresholds and timings come from data/rank.json, the scramble
// key from data/settings.json. Object names are the field names:
//
//   "RankDisplay":  "playerRankImage" (fill), "rankCurrentText", "rankNextText",
//                   "currentPlayerRankText"
//   "rankNotificationPanel" (hidden): "rankProgressBar" (fill) and the term "RankUp"
//   "HeatDisplay":  "heatLevelImage", "heatCurrentText", "heatNextText", "currentHeatLevelText"
//   "heatNotificationPanel" (hidden): "heatProgressBar" and the term "HeatUp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace sl {
class GameObject;
class Log;
class OWRankManager;
class World;
}  // namespace sl

namespace sl::content {

struct RankData {
    std::vector<int32_t> rankThresholds;
    std::vector<int32_t> heatLevelThresholds;
    float animationDuration = 2.0f;
    float notificationDuration = 3.0f;
};

// data/rank.json (or another file); the default tables where the file has none. A table that is
// empty, not strictly ascending or not whole numbers, or a file that cannot be read, logs one
// "Rank: ..." line and the default table is used.
RankData LoadRankData(const std::filesystem::path& file, Log& log);
RankData LoadRankData(World& world);

// The two displays go under hud when one is given (the HUD's top bar, so they show with the
// HUD and not over the first-run introduction or the garage), else under the canvas; the
// notifications always under the canvas.
Ref<OWRankManager> AddRankManager(World& world, GameObject& canvas, const RankData& data,
                                  const std::string& objectName = "rankManager",
                                  GameObject* hud = nullptr);

}  // namespace sl::content
