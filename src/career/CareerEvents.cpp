/*
 * Loads the career's events and carries one of them from launch to payout. The Prepare functions
 * write the chosen event into the shared GameManager, the car indices, the loading level and the
 * preferences; SettleEvent later reads those same values to decide what is paid and which line
 * moves. A line's progress is a single stored number, compared with each card's myMissionIndex to
 * lock it and raised by one on a first win.
 */
#include "career/CareerEvents.h"

#include <algorithm>

#include "career/GameManager.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr const char* kOwner = "CareerEvents";

std::vector<CareerEvent> ReadLine(const DataNode& root, const char* name, bool drift, Log& log) {
    std::vector<CareerEvent> line;
    for (const DataNode& n : root.List(name)) {
        CareerEvent e;
        e.Title = n.Text("Title", "");
        e.MissionName = n.Text("MissionName", "");
        // The default counts only the entries kept. If the second of three is left out, the third
        // gets 1 instead of 2, so progress, which grows by one per win, can still reach it.
        e.myMissionIndex = n.Int("myMissionIndex", static_cast<int32_t>(line.size()), 0, 1000);
        e.MissionReward = n.Int("MissionReward", 0, 0, 10'000'000);
        e.EnemyCarIndex = n.Int("EnemyCarIndex", 0, 0, 100);
        e.MissionTime = n.Int("MissionTime", 0, 0, 3600);
        e.maxCarForMission = n.Int("maxCarForMission", 0, 0, 100);
        e.forcedWin = n.Flag("forcedWin", false);
        e.isDrift = drift;
        // The name is the key the win is kept under: an event without one could never be won.
        if (e.MissionName.empty()) {
            log.Write(std::string(kOwner) + ": " + n.Path() + " has no MissionName; left out");
            continue;
        }
        line.push_back(std::move(e));
    }
    return line;
}

}  // namespace

CareerLines LoadCareerEvents(World& world) {
    const DataFile file =
        DataFile::Read(Localization::DataDir() / "career.json", world.GetLog(), kOwner, "no career events");
    const DataNode root = file.Root();
    return {ReadLine(root, "drag", false, world.GetLog()), ReadLine(root, "drift", true, world.GetLog())};
}

const char* LineKey(bool drift) { return drift ? keys::CurrentDriftMission : keys::CurrentMission; }

int32_t LineProgress(Preferences& prefs, bool drift, int32_t seed) {
    const char* key = LineKey(drift);
    if (prefs.HasKey(key)) return prefs.GetInt(key);
    prefs.SetInt(key, seed);
    return seed;
}

// With progress 2, cards 0 to 2 are open and card 3 onwards is locked.
bool IsLocked(const CareerEvent& e, int32_t progress) { return progress < e.myMissionIndex; }

bool IsWon(const Preferences& prefs, const CareerEvent& e) { return prefs.GetString(e.MissionName) == "Win"; }

int32_t SelectedCard(Preferences& prefs, const std::vector<CareerEvent>& line) {
    // front() below needs at least one event, so an empty line answers 0 without touching the
    // stored progress.
    if (line.empty()) return 0;
    const int32_t progress = LineProgress(prefs, line.front().isDrift, line.front().myMissionIndex);
    // After the last win the progress is one past the last card; the line stays on that card.
    return std::clamp(progress, int32_t{0}, static_cast<int32_t>(line.size()) - 1);
}

// Seven of the 18 values count, so a draw succeeds about 39% of the time.
bool FavourableDraw(Random& random) {
    switch (random.Range(0, 18)) {
        case 5: case 6: case 9: case 11: case 14: case 16: case 17: return true;
        default: return false;
    }
}

bool PrepareEvent(World& world, const CareerEvent& e) {
    GameManager& gm = GetGameManager(world);
    Preferences& prefs = world.Prefs();
    const int32_t selectedCar = prefs.GetInt(keys::SelectedIndex);
    if (selectedCar < e.maxCarForMission || e.forcedWin)
        gm.isWin = false;
    else if (FavourableDraw(world.GetRandom()))
        gm.isWin = true;
    // Comes after the car check so that it overrides it: with selectedCar 1 and maxCarForMission
    // 3, a forced event still ends up favoured.
    if (e.forcedWin) gm.isWin = true;

    gm.GameType = "Mission";
    gm.MissionTime = e.MissionTime;
    gm.isTimeTrial = false;
    // Cleared because a police race may have run before; left on, the opponent's activator would
    // show the police car and EnableCops would start.
    gm.isCop = false;
    gm.isDrift = e.isDrift;
    gm.MissionIndex = e.myMissionIndex;
    gm.MissionName = e.MissionName;
    gm.MissionPrize = e.MissionReward;
    // SettleEvent checks the tutorial flag first and then leaves the line where it is, so a
    // leftover true would cost the player the progress for this win.
    gm.isTutorial = false;
    // This stored amount is what SettleEvent pays out; it does not read MissionPrize.
    prefs.SetInt(keys::CurrentMoney, e.MissionReward);
    CarActivatorIndices& cars = GetCarIndices(world);
    cars.EnemyIndex = e.EnemyCarIndex;
    cars.PlayerIndex = selectedCar;

    // A separate draw that picks only the scene and has no effect on isWin.
    const bool second = FavourableDraw(world.GetRandom());
    GetLoadingLevel(world).Level = e.isDrift ? (second ? "DriftLondon" : "DriftRunway") : (second ? "Track1" : "Runway");
    return gm.isWin;
}

bool PrepareTimeTrial(World& world, int32_t reward, bool isCop) {
    GameManager& gm = GetGameManager(world);
    Preferences& prefs = world.Prefs();
    gm.GameType = "TimeTrial";
    gm.isTimeTrial = true;
    gm.isTutorial = false;
    gm.isDrift = false;
    gm.isCop = isCop;
    gm.MissionPrize = reward;
    prefs.SetInt(keys::CurrentMoney, reward);
    GetCarIndices(world).PlayerIndex = prefs.GetInt(keys::SelectedIndex);
    gm.isWin = FavourableDraw(world.GetRandom());
    // Time trials always run on this strip.
    GetLoadingLevel(world).Level = "Track1";
    return gm.isWin;
}

std::string SettleEvent(World& world) {
    GameManager& gm = GetGameManager(world);
    Preferences& prefs = world.Prefs();
    {
        // Groups the payout with the clearing of WinStatus. Saved separately, an exit between them
        // could leave the money added and the status still "Win", and the prize would be paid
        // again.
        const Preferences::Transaction together(prefs);
        prefs.SetInt(keys::CurrentPoints, 0);
        prefs.SetString(keys::CurrentTime, "");
        // An unfavourable draw in PrepareEvent leaves isWin as it stands, so it is cleared between
        // events.
        gm.isWin = false;
        if (prefs.GetString(keys::WinStatus) == "Win") {
            prefs.SetInt(keys::Money, prefs.GetInt(keys::Money) + prefs.GetInt(keys::CurrentMoney));
            prefs.SetInt(keys::CurrentMoney, 0);
            // With the status and the prize both cleared, a second call pays nothing.
            prefs.SetString(keys::WinStatus, "");
            if (gm.isTutorial) {
                gm.isTutorial = false;
            } else if (gm.GameType == "Mission") {
                const char* key = LineKey(gm.isDrift);
                const int32_t progress = prefs.GetInt(key);
                // A replay is paid but moves nothing: with progress 3, winning event 1 keeps 3,
                // while winning event 3 stores 4 and marks that event won.
                if (gm.MissionIndex >= progress) {
                    prefs.SetInt(key, progress + 1);
                    prefs.SetString(gm.MissionName, "Win");
                }
            } else if (gm.GameType == "TimeTrial" && gm.isCop) {
                // Only a police race moves the police races on and starts their wait.
                prefs.SetInt(keys::CopIndex, prefs.GetInt(keys::CopIndex) + 1);
                prefs.SetString(keys::StartCopTime, "True");
            }
        }
    }
    // Has to follow the block above, where LineKey picks the line by this flag; cleared earlier, a
    // drift win would be credited to the drag line.
    gm.isDrift = false;
    // The career garage follows the results once this build has it; until then the hub does.
    return world.Scenes().Has("Garage") ? "Garage" : "Underground";
}

}  // namespace sl
