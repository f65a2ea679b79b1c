/*
 * Steps through the time trial cards by a single index, Shown, and leaves the scene by way of
 * "Loading". A card's click first has PrepareTimeTrial set up the run, while the way back names
 * its target in the loading static. The card data itself is read by LoadTimeTrials.
 */
#include "career/TimeTrials.h"

#include "career/CareerEvents.h"
#include "career/GameManager.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

void PlayTimeTrial::OnClick() {
    World& world = GetWorld();
    // Runs before the load is asked for; its result only marks the log line here.
    const bool favoured = PrepareTimeTrial(world, MissionReward, isCop);
    GetLog().Write("TimeTrial: a time trial for $ " + std::to_string(MissionReward) + (favoured ? " (favoured)" : ""));
    world.Scenes().Load("Loading");
}

void TimeTrialMissions::OnEnable() {
    Shown = 0;
    ShowOnly(Shown);
}

void TimeTrialMissions::ShowOnly(int32_t card) {
    // An index outside the list hides every card.
    for (size_t i = 0; i < Cards.size(); ++i) Show(Cards[i], static_cast<int32_t>(i) == card);
}

void TimeTrialMissions::Fwd() {
    const int32_t n = static_cast<int32_t>(Cards.size());
    // Without cards the remainder below would divide by zero.
    if (n == 0) return;
    Shown = (Shown + 1) % n;
    ShowOnly(Shown);
}

void TimeTrialMissions::Back() {
    const int32_t n = static_cast<int32_t>(Cards.size());
    if (n == 0) return;
    // Adding n keeps the sum from going negative: with 3 cards, 0 gives (0 + 3 - 1) % 3 = 2.
    Shown = (Shown + n - 1) % n;
    ShowOnly(Shown);
}

void TimeTrialMissions::BackToHub() {
    // Set before the load, because the loading scene reads Level as it wakes.
    GetLoadingLevel(GetWorld()).Level = "Underground";
    GetWorld().Scenes().Load("Loading");
}

std::vector<TimeTrialCard> LoadTimeTrials(World& world) {
    const DataFile file = DataFile::Read(Localization::DataDir() / "career.json", world.GetLog(), "TimeTrial",
                                         "no time trials");
    std::vector<TimeTrialCard> cards;
    for (const DataNode& n : file.Root().List("timeTrials")) {
        TimeTrialCard c;
        c.Title = n.Text("Title", "TimeTrialTitle");
        c.MissionReward = n.Int("MissionReward", 0, 0, 10'000'000);
        c.isCop = n.Flag("isCop", false);
        cards.push_back(std::move(c));
    }
    return cards;
}

}  // namespace sl
