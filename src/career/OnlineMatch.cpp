/*
 * Runs the online screen as a timed sequence and prepares the race that follows. SetupMultiplayer
 * shows and hides the panels around a single web request, and its button objects appear only after
 * a usable answer. GetCarName writes the chosen car indices to shared state, and LoadMultiplayer
 * fills in the GameManager and opens "Loading".
 */
#include "career/OnlineMatch.h"

#include "career/CareerEvents.h"
#include "career/GameManager.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneOps.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

// Each read passes the built-in value as its fallback, so a key left out of the section keeps its
// default.
OnlineSettings LoadOnlineSettings(World& world) {
    const DataFile file = DataFile::Read(Localization::DataDir() / "career.json", world.GetLog(), "Multiplayer",
                                         "using the built-in online race");
    const DataNode n = file.Root().Section("online");
    OnlineSettings s;
    s.url = n.Text("url", s.url);
    s.timeout = n.Number("timeout", s.timeout, 1, 60);
    s.MissionReward = n.Int("MissionReward", s.MissionReward, 0, 10'000'000);
    s.CarNames = n.Texts("CarNames", s.CarNames);
    // An empty list would leave GetCarName with nothing to pick from, so the default names come
    // back.
    if (s.CarNames.empty()) s.CarNames = OnlineSettings{}.CarNames;
    return s;
}

// Both are defined here, where WebRequest is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SetupMultiplayer::SetupMultiplayer() = default;
SetupMultiplayer::~SetupMultiplayer() = default;

void SetupMultiplayer::OnEnable() {
    for (const ObjectRef* o : {&ConnectingObj, &PlayerData, &Searching, &EnemyData, &RaceButton, &Prompt}) Show(*o, false);
    Show(ConnectingObj, true);
    // Stops the sequence of an earlier visit, so that two never drive the same panels.
    StopSequence(running_);
    running_ = StartSequence(Connect());
}

void SetupMultiplayer::OnDisable() {
    // Leaving the screen gives up a probe still on its way.
    if (request_) request_->Abort();
}

Sequence SetupMultiplayer::Connect() {
    const int connecting = GetRandom().Range(3, 10);  // 3..9 s
    co_await WaitSeconds(static_cast<float>(connecting));
    // Kept in a member so that the wait below can poll it and OnDisable can abort it.
    request_ = GetWeb(GetWorld()).Get(url, timeout);
    co_await WaitUntil([this] { return request_->IsDone(); });
    const WebResult& result = request_->Result();
    // Only an answer with something in it counts: an empty success says nothing about the
    // network (a captive portal, a proxy that answers for everyone).
    if (!result.Ok() || result.body.empty()) {
        GetLog().Write("SetupMultiplayer: no connection (" + (result.Ok() ? std::string("an empty answer") : Describe(result)) + ")");
        Show(ConnectingObj, false);
        Show(Prompt, true);
        co_return;
    }
    GetLog().Write("Connected");
    Show(ConnectingObj, false);
    Show(PlayerData, true);
    Show(Searching, true);
    // With a quick answer the opponent appears 6 to 21 s after the screen opens: 3 to 9 s before
    // the request, 3 to 12 s after it.
    const int searching = GetRandom().Range(3, 13);  // 3..12 s
    co_await WaitSeconds(static_cast<float>(searching));
    Show(Searching, false);
    Show(EnemyData, true);
    Show(RaceButton, true);
    GetLog().Write("SetupMultiplayer: opponent found");
}

void SetupMultiplayer::BackToHub() {
    GetLoadingLevel(GetWorld()).Level = "Underground";
    GetWorld().Scenes().Load("Loading");
}

void GetCarName::OnEnable() {
    // An empty list leaves both the label and the shared car indices as they were.
    if (CarNames.empty()) return;
    World& world = GetWorld();
    CarActivatorIndices& cars = GetCarIndices(world);
    int32_t index = 0;
    if (isPlayer) {
        index = Prefs().GetInt(keys::SelectedIndex);
        cars.PlayerIndex = index;
    } else {
        // The upper bound is excluded, so size() makes the last name the highest pick.
        index = GetRandom().Range(0, static_cast<int>(CarNames.size()));
        cars.EnemyIndex = index;
    }
    // The roster may hold more cars than the list names.
    const int32_t shown = CheckedIndex(GetLog(), "GetCarName", "car", index, CarNames.size(), "CarNames");
    // The checked index serves the label only; PlayerIndex keeps the stored selection unchanged.
    const std::string& name = CarNames[static_cast<size_t>(shown)];
    if (Text* label = Label.Get()) label->SetPlainText(name);
}

// Does not choose an opponent: EnemyIndex stays as the opponent's GetCarName set it when it was
// enabled.
void LoadMultiplayer::OnClick() {
    World& world = GetWorld();
    GameManager& gm = GetGameManager(world);
    Preferences& prefs = Prefs();
    gm.GameType = "Multiplayer";
    gm.isTimeTrial = false;
    gm.isCop = false;
    gm.isTutorial = false;
    gm.MissionPrize = MissionReward;
    prefs.SetInt(keys::CurrentMoney, MissionReward);
    GetCarIndices(world).PlayerIndex = prefs.GetInt(keys::SelectedIndex);
    // The result and the track come from two separate draws, so one does not decide the other.
    gm.isWin = FavourableDraw(GetRandom());
    GetLoadingLevel(world).Level = FavourableDraw(GetRandom()) ? "DriftRunway" : "DriftLondon";
    prefs.SetInt(keys::MultiplayerRaces, prefs.GetInt(keys::MultiplayerRaces) + 1);
    // Saves the reward and the race count before the scene changes.
    prefs.Save();
    GetLog().Write("LoadMultiplayer: online race on " + GetLoadingLevel(world).Level);
    world.Scenes().Load("Loading");
}

}  // namespace sl
