#pragma once
// The career's shared settings: what a career screen writes before it opens an event scene,
// and what the event reads. They live as long as the world (scene loads keep them), never in
// the profile. Beside them the two car indices the event's car lists are read with, and the
// scene the loading scene opens next.
//
// Scripts and the command line set them before a scene loads: `career KEY VALUE` in a script,
// `--career KEY=VALUE` on the command line (SetCareerSetting below).

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class World;

struct GameManager {
    std::string GameType;  // "Mission", "TimeTrial" or "Multiplayer"; set by the launcher
    std::string MissionName;
    int32_t MissionIndex = 0;
    int32_t MissionTime = 0;
    bool isWin = false;  // a favoured event: the opponent is handicapped
    bool isDrift = false;
    bool isCop = false;
    bool isTimeTrial = false;
    bool isTutorial = false;
    std::string SelectedLanguage = "en";
    int32_t SpinsAvailable = 3;
    std::string EnemyName;
    bool isBoss = false;
    int32_t MissionPrize = 0;
    int32_t myLevel = 0;
    int32_t CopSmashIndex = 0;
    int32_t LangID = 0;

    // True for the launchers' game types (every event started from the career screens).
    bool FromCareer() const;
};

// The statics of the car activators: indices into the event scene's car lists.
struct CarActivatorIndices {
    int32_t PlayerIndex = 0;
    int32_t EnemyIndex = 0;
};

// The loading scene's static: the scene it opens.
struct LoadingLevel {
    std::string Level;
};

GameManager& GetGameManager(World& world);
CarActivatorIndices& GetCarIndices(World& world);
LoadingLevel& GetLoadingLevel(World& world);

// Sets one setting by its name ("isWin", "GameType", "PlayerIndex", "Level", ...) from text:
// flags take true/false or 1/0, numbers whole numbers. Empty on success, else why not.
std::string SetCareerSetting(World& world, const std::string& key, const std::string& value);
// The same check without a world (a script's up-front check).
std::string CheckCareerSetting(const std::string& key, const std::string& value);
std::vector<std::string> CareerSettingNames();

}  // namespace sl
