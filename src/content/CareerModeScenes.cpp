// The career's police races, time trials and online race. Index:
//   [Shared]    canvas, backdrop, heading and back button of every screen
//   [Police]    the police race screen, its videos and the kept wait timer
//   [TimeTrial] the time-trial list
//   [Online]    the online race
//   [Hub]       the hub's buttons to them
#include "content/CareerModeScenes.h"

#include <string>
#include <vector>

#include "career/CareerHub.h"
#include "career/CopRaceVideo.h"
#include "career/CopSmashManager.h"
#include "career/CopSmashTimer.h"
#include "career/OnlineMatch.h"
#include "career/TimeTrials.h"
#include "content/AdsObjects.h"
#include "content/AudioObjects.h"
#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "world/NewAnimSpeed.h"

namespace sl::content {

namespace {

// ---- [Shared] -------------------------------------------------------------------------------

const Color kBackdrop{0.03f, 0.03f, 0.05f, 1.0f};
const Color kRowColor{0.1f, 0.11f, 0.15f, 1.0f};
// The alpha of 0.97 lets a trace of the screen show through the cards that use this cover: the
// busted panel, the no-ads card and the online prompt.
const Color kCoverColor{0.02f, 0.02f, 0.04f, 0.97f};

// The defaults describe a menu scene's own canvas. The kept timer passes its own name and a higher
// sort order, so its notices draw above the menu canvas, which stays at 0.
GameObject& MakeCanvas(World& world, const char* name = "Canvas", int sortOrder = 0) {
    GameObject& canvas = world.CreateObject(name);
    auto& c = canvas.AddComponent<Canvas>();
    c.expand = true;
    c.sortOrder = sortOrder;
    canvas.AddComponent<RectTransform>().Stretch();
    return canvas;
}

// A career menu scene's canvas, with the interstitial (kept from earlier scenes when it lives),
// the cue player and the career's music.
GameObject& MenuCanvas(World& world, const AdsData& ads) {
    AddInterstitialAd(world, ads);
    GameObject& canvas = MakeCanvas(world);
    AddAudioObjects(world, canvas);
    AddCareerMusic(world);
    return canvas;
}

// The screen under the canvas: backdrop, heading, and the back button top left.
GameObject& Screen(const UiKit& ui, GameObject& canvas, const char* name, const char* heading,
                   const std::string& backOperation, std::function<void()> back) {
    // Built hidden. The scene builder fills the screen, wires its component and switches the
    // screen on at the end, so a half-built screen does not show.
    GameObject& screen = ui.Fill(name, canvas, false);
    // The backdrop goes in first, because later children draw over earlier ones; the heading, the
    // back button and all that the scene adds afterwards lie on top of it.
    ui.Picture(screen, "", kBackdrop);
    ui.Label("Heading", screen, {.term = heading, .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {800, 110},
                                 .fontSize = 68, .color = kHighlightColor});
    ui.MakeButton("BackButton", screen, {.caption = "CareerBack", .anchor = {0, 1}, .offset = {40, -40}, .size = {280, 110}},
                  backOperation, std::move(back));
    return screen;
}

// The arrow's sign is passed as plain text and not as a term to translate. The name serves twice,
// as the button's object name and as the name of its operation.
Button& Arrow(const UiKit& ui, GameObject& parent, const char* name, const char* sign, Vec2 offset,
              std::function<void()> call) {
    Button& b = ui.MakeButton(name, parent, {.offset = offset, .size = {130, 130}}, name, std::move(call));
    ui.Label("Label", b.GetGameObject(), {.text = sign, .size = {120, 120}, .fontSize = 64, .plain = true});
    return b;
}

// A notice that shows for 3.7 s and closes itself.
GameObject& Notice(const UiKit& ui, GameObject& parent, const char* name, const char* term) {
    // Between a screen's heading and its content.
    GameObject& panel = ui.Panel(name, parent, {.anchor = {0.5f, 1}, .offset = {0, -155}, .size = {1000, 80},
                                                .color = kCardColor, .active = false});
    ui.Label("Text", panel, {.term = term, .size = {960, 70}, .fontSize = 36, .color = kHighlightColor});
    auto& anim = panel.AddComponent<Animation>();
    // The clip must not start by itself; NewAnimSpeed below refers to it by the same name,
    // "NoticeOpen", so the two strings have to stay equal.
    anim.playAutomatically = false;
    anim.AddClip("NoticeOpen", 0.25f);
    auto& animator = panel.AddComponent<NewAnimSpeed>();
    animator.Anim = "NoticeOpen";
    animator.ShowAndOff = true;
    // The showing time is taken from the timer's class, so the length of a notice is changed there
    // and not here.
    animator.ShowTime = CopSmashTimer::kNoticeSeconds;
    return panel;
}

// Gives one prize for each police race, in the order the races appear on the screen. The amounts
// are read within 0 to 10,000,000, and three built-in prizes stand in when the list is not given.
// The caller builds one column per entry, so the length of this list decides how many races there
// are.
std::vector<int32_t> PoliceRewards(World& world) {
    const DataFile file = DataFile::Read(Localization::DataDir() / "career.json", world.GetLog(), "PoliceRaces",
                                         "using the built-in police races");
    std::vector<int32_t> rewards = file.Root().Section("police").Ints("MissionReward", {2000, 3000, 5000}, 0, 10'000'000);
    // An empty list would leave the screen without a race to start, so one race remains in that
    // case. Callers can rely on at least one entry.
    if (rewards.empty()) rewards = {2000};
    return rewards;
}

// ---- [Police] -------------------------------------------------------------------------------

// The wait's timer and its notices, on a canvas of their own over every screen; kept across
// loads. A copy that a later load builds removes itself.
void AddCopSmashTimer(World& world) {
    // The notices are children of this kept canvas, so they live on with the timer that points at
    // them when another scene loads.
    GameObject& canvas = MakeCanvas(world, CopSmashTimer::kObjectName, 40);
    canvas.SetKeepAcrossLoads();
    const UiKit ui{world};
    auto& timer = canvas.AddComponent<CopSmashTimer>();
    timer.ActivatedNotify = &Notice(ui, canvas, "ActivatedNotify", "CopRaceWaitStarted");
    timer.TaskCompleted = &Notice(ui, canvas, "TaskCompleted", "CopRaceWaitOver");
    timer.Bailed = &Notice(ui, canvas, "Bailed", "CopRaceBailed");
}

}  // namespace

// Builds the screen in three steps. The manager and the screen are first switched off, then the
// widgets are made and handed to the manager field by field, and last both are switched on. The
// video component is wired in between, because the bail and skip buttons call it while it calls
// back to the manager.
void BuildPoliceRacesScene(World& world) {
    // Loaded once and used twice: for the interstitial of the menu canvas and for the rewarded
    // video's ID further down.
    const AdsData ads = LoadAdsData(world);
    AddCopSmashTimer(world);
    GameObject& canvas = MenuCanvas(world, ads);
    const UiKit ui{world};

    GameObject& holder = world.CreateObject("PoliceRaceScreen");
    auto& manager = holder.AddComponent<CopSmashManager>();
    holder.SetActive(false);
    GameObject& screen = Screen(ui, canvas, "PoliceRaces", "CopRacesTitle", "BackToHub", Call(manager, &CopSmashManager::BackToHub));
    // Has to be filled before the row of races is built, since the number of columns and their
    // prizes are read back from it.
    manager.MissionReward = PoliceRewards(world);

    // The player, top right.
    // The portraits the main menu's profile offers (data/menu.json).
    manager.PlayerImages =
        DataFile::Read(Localization::DataDir() / "menu.json", world.GetLog(), "PoliceRaces", "no portraits")
            .Root()
            .Texts("profilePics", {"PortraitRacer"});
    // The front() call on the next line needs at least one entry, so a list that comes back empty
    // is replaced by the single default portrait.
    if (manager.PlayerImages.empty()) manager.PlayerImages = {"PortraitRacer"};
    manager.PlayerPic = &ui.Picture("PlayerPic", screen, {.sprite = manager.PlayerImages.front(), .anchor = {1, 1},
                                                          .offset = {-40, -40}, .size = {110, 110}, .raycastTarget = false});
    manager.PlayerName = &ui.Label("PlayerName", screen, {.anchor = {1, 1}, .offset = {-170, -40}, .size = {360, 60},
                                                          .fontSize = 36, .align = TextAnchor::MiddleRight});
    manager.RanklLabel = &ui.Label("PlayerRank", screen, {.anchor = {1, 1}, .offset = {-170, -100}, .size = {360, 50},
                                                          .fontSize = 30, .color = kHighlightColor, .align = TextAnchor::MiddleRight});
    ui.Label("Intro", screen, {.term = "CopRacesIntro", .anchor = {0.5f, 1}, .offset = {0, -255}, .size = {1500, 60},
                               .fontSize = 36});

    // The row of races.
    const size_t races = manager.MissionReward.size();
    // A column is 500 wide, which leaves a gap of 60 between neighbours.
    const float spacing = 560.0f;
    for (size_t i = 0; i < races; ++i) {
        // Centres the row whatever the number of races. With three races the columns sit at -560,
        // 0 and 560; with two they sit at -280 and 280. The division is done in float, so an even
        // count gets its half step.
        const float x = (static_cast<float>(i) - static_cast<float>(races - 1) / 2.0f) * spacing;
        // Object names count from 0 while the heading the player reads counts from 1: "Race0" is
        // shown as race 1.
        const std::string n = std::to_string(i);
        GameObject& column = ui.Panel("Race" + n, screen, {.offset = {x, -10}, .size = {500, 440}, .color = kRowColor});
        ui.Label("RaceName", column, {.text = GetLocalization(world).Translate("CopRaceName") + " " + std::to_string(i + 1),
                                      .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {460, 80}, .fontSize = 48,
                                      .color = kHighlightColor});
        ui.Label("Prize", column, {.text = "$ " + std::to_string(manager.MissionReward[i]), .anchor = {0.5f, 1},
                                   .offset = {0, -130}, .size = {460, 70}, .fontSize = 42});
        // The tap hands over the prize itself and not the race's index, so PlayCopSmash does not
        // learn from its argument which column was tapped.
        const int32_t reward = manager.MissionReward[i];
        Button& race = ui.MakeButton("RaceButton" + n, column,
                                     {.anchor = {0.5f, 0}, .offset = {0, 40}, .size = {440, 150}, .color = kActionColor},
                                     "PlayCopSmash", Call(manager, &CopSmashManager::PlayCopSmash, reward));
        // RaceButtons and ButtonLabels grow together in this loop, so index i means the same race
        // in both and in MissionReward. An entry skipped in one of them would shift the rest.
        manager.RaceButtons.push_back(&race);
        manager.ButtonLabels.push_back(&ui.Label("Label", race.GetGameObject(), {.size = {420, 140}, .fontSize = 40}));
    }
    // The ready colour is the one the race buttons were built with, so a race that is open looks
    // the same before and after the manager colours it.
    manager.ReadyColor = kActionColor;
    manager.LockedColor = kButtonColor;

    // Waiting for the next race, along the bottom.
    GameObject& skip = ui.Panel("SkipBase", screen, {.anchor = {0.5f, 0}, .offset = {0, 40}, .size = {1500, 150},
                                                     .color = kCardColor, .active = false});
    ui.Label("Text", skip, {.term = "CopRaceWaitText", .anchor = {0, 0.5f}, .offset = {30, 0}, .size = {900, 120},
                            .fontSize = 36, .align = TextAnchor::MiddleLeft});
    manager.SkipBase = &skip;

    // Busted: covers the row until bail is paid.
    GameObject& busted = ui.Fill("BustedBase", screen, false);
    // The panel is a child of the screen made after the row, so it draws over the races and over
    // the screen's own back button.
    ui.Picture(busted, "", kCoverColor);
    GameObject& card = ui.Panel("Card", busted, {.size = {1200, 600}, .color = kCardColor});
    ui.Label("Title", card, {.text = "BUSTED", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {900, 140},
                             .fontSize = 110, .color = kMutedColor});
    ui.Label("Text", card, {.term = "CopRaceBustedText", .offset = {0, 30}, .size = {1100, 160}, .fontSize = 40});
    // The screen's back button lies under the cover, so the card brings its own, bound to the same
    // BackToHub.
    ui.MakeButton("BustedBack", card, {.caption = "CareerBack", .anchor = {0.5f, 0}, .offset = {-300, 50},
                                       .size = {400, 130}},
                  "BackToHub", Call(manager, &CopSmashManager::BackToHub));
    manager.BustedBase = &busted;

    // The videos: bail and skip.
    GameObject& videoObj = world.CreateObject("VideoAd");
    auto& video = videoObj.AddComponent<CopRaceVideo>();
    // The choice between the test ID and the real one is made here, once; the component receives a
    // single ID and no flag.
    video.RewardedID = ads.rewardedIsTest ? ads.RewardedTestID : ads.RewardedID;
    // The two refer to each other: the video component holds the manager, and the manager holds
    // the object that carries the video component.
    video.CopManager = &manager;
    manager.VideoAd = &videoObj;
    // Made down here and not with the rest of the card because its call needs the video component.
    // It spans -20 to 520 - 20 = 500 around the card's middle, next to the back button's -500 to
    // -100.
    Button& bail = ui.MakeButton("BailButton", card,
                                 {.caption = "CopRaceBail", .anchor = {0.5f, 0}, .offset = {240, 50}, .size = {520, 130},
                                  .color = kConfirmColor},
                                 "ShowSimpleRewarded", Call(video, &CopRaceVideo::ShowSimpleRewarded));
    manager.BustedButton = &bail.GetGameObject();
    Button& skipButton = ui.MakeButton("SkipButton", skip,
                                       {.caption = "CopRaceSkip", .anchor = {1, 0.5f}, .offset = {-30, 0},
                                        .size = {480, 120}, .color = kConfirmColor},
                                       "ShowSkipRewarded", Call(video, &CopRaceVideo::ShowSkipRewarded));
    manager.SkipButton = &skipButton.GetGameObject();

    // Built after the busted panel, so that it also covers that panel when a bail video cannot be
    // shown.
    GameObject& noAds = ui.Fill("NoAds", screen, false);
    ui.Picture(noAds, "", kCoverColor);
    ui.Label("Text", noAds, {.term = "NoAdsAvailable", .offset = {0, 80}, .size = {1200, 120}, .fontSize = 48});
    ui.MakeButton("NoAdsCloseButton", noAds, {.caption = "Close", .offset = {0, -100}, .size = {400, 130}}, "CloseNoAds",
                  Hide(noAds));
    video.NoAds = &noAds;

    // The screen goes on before the holder, so when the manager becomes active its fields are set
    // and its screen is visible. The reference check follows once the wiring is complete.
    screen.SetActive(true);
    holder.SetActive(true);
    CheckSceneReferences(world, CopSmashManager::kScene);
}

// ---- [TimeTrial] ----------------------------------------------------------------------------

void BuildTimeTrialScene(World& world) {
    GameObject& canvas = MenuCanvas(world, LoadAdsData(world));
    const UiKit ui{world};
    GameObject& holder = world.CreateObject("TimeTrialList");
    // Kept off while the cards are added, so the list becomes active with its full set of cards.
    holder.SetActive(false);
    auto& list = holder.AddComponent<TimeTrialMissions>();
    GameObject& screen = Screen(ui, canvas, "TimeTrials", "TimeTrialTitle", "BackToHub", Call(list, &TimeTrialMissions::BackToHub));
    ui.Label("Intro", screen, {.term = "TimeTrialIntro", .anchor = {0.5f, 1}, .offset = {0, -255}, .size = {1500, 60},
                               .fontSize = 36});
    const std::vector<TimeTrialCard> cards = LoadTimeTrials(world);
    for (size_t i = 0; i < cards.size(); ++i) {
        const TimeTrialCard& c = cards[i];
        // The cards share one place and start hidden; which of them shows is left to the list. If
        // no trials are loaded, this loop adds none and the list stays empty.
        GameObject& card = ui.Panel("Card" + std::to_string(i), screen, {.offset = {0, -40}, .size = {900, 520},
                                                                        .color = kRowColor, .active = false});
        ui.Label("Title", card, {.term = c.Title, .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {820, 90},
                                 .fontSize = 56, .color = kHighlightColor});
        // Position within the list, counted from 1: the second of four cards reads "2/4".
        ui.Label("Place", card, {.text = std::to_string(i + 1) + "/" + std::to_string(cards.size()), .anchor = {1, 1},
                                 .offset = {-30, -150}, .size = {160, 60}, .fontSize = 34, .align = TextAnchor::MiddleRight});
        ui.Label("Prize", card, {.text = "$ " + std::to_string(c.MissionReward), .offset = {0, 20}, .size = {600, 80},
                                 .fontSize = 50});
        // Every card carries its own launcher with its own prize and isCop flag, so the race
        // button starts the trial of the card it sits on and needs no index.
        auto& launcher = card.AddComponent<PlayTimeTrial>();
        launcher.MissionReward = c.MissionReward;
        launcher.isCop = c.isCop;
        ui.MakeButton("RaceButton", card, {.caption = "CareerRaceNow", .anchor = {0.5f, 0}, .offset = {0, 40},
                                           .size = {440, 130}, .color = kActionColor},
                      "OnClick", Call(launcher, &PlayTimeTrial::OnClick));
        list.Cards.push_back(&card);
    }
    // At 560 from the middle and 130 wide, an arrow's inner edge is at 495. The card reaches to
    // 450, which leaves 45 between them.
    Arrow(ui, screen, "Prev", "<", {-560, -40}, Call(list, &TimeTrialMissions::Back));
    Arrow(ui, screen, "Next", ">", {560, -40}, Call(list, &TimeTrialMissions::Fwd));
    screen.SetActive(true);
    holder.SetActive(true);
    CheckSceneReferences(world, TimeTrialMissions::kScene);
}

// ---- [Online] -------------------------------------------------------------------------------

void BuildMultiplayerScene(World& world) {
    const OnlineSettings online = LoadOnlineSettings(world);
    GameObject& canvas = MenuCanvas(world, LoadAdsData(world));
    const UiKit ui{world};
    GameObject& holder = world.CreateObject("OnlineRace");
    // Off until the end of this function, so the setup does not run with its panels still unset.
    holder.SetActive(false);
    auto& setup = holder.AddComponent<SetupMultiplayer>();
    setup.url = online.url;
    setup.timeout = online.timeout;
    GameObject& screen = Screen(ui, canvas, "Multiplayer", "OnlineTitle", "BackToHub", Call(setup, &SetupMultiplayer::BackToHub));

    // Built without active = false, unlike the driver panels and the searching panel below, so
    // this is the panel that shows first.
    GameObject& connecting = ui.Panel("ConnectingObj", screen, {.offset = {0, 0}, .size = {1000, 200}, .color = kCardColor});
    ui.Label("Text", connecting, {.term = "OnlineConnecting", .size = {960, 160}, .fontSize = 52});
    setup.ConnectingObj = &connecting;

    // The two drivers side by side; the opponent's side is "searching" until one is found.
    const auto side = [&](const char* name, const char* heading, float x, bool player) -> GameObject& {
        GameObject& panel =
            ui.Panel(name, screen, {.offset = {x, 40}, .size = {700, 420}, .color = kRowColor, .active = false});
        ui.Label("Heading", panel, {.term = heading, .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {640, 80},
                                    .fontSize = 44, .color = kHighlightColor});
        Text& carName = ui.Label("CarName", panel, {.size = {640, 90}, .fontSize = 56});
        // Both sides get the same component and the same list of names; only isPlayer tells them
        // apart.
        auto& names = panel.AddComponent<GetCarName>();
        names.isPlayer = player;
        names.CarNames = online.CarNames;
        names.Label = &carName;
        return panel;
    };
    // At 400 either side of the middle and 700 wide, the panels run from -750 to -50 and from 50
    // to 750.
    setup.PlayerData = &side("PlayerData", "OnlineYou", -400, true);
    setup.EnemyData = &side("EnemyData", "OnlineOpponent", 400, false);
    // Same offset and size as the opponent's panel, so one can take the other's place without
    // anything moving. Change the two together.
    GameObject& searching = ui.Panel("Searching", screen, {.offset = {400, 40}, .size = {700, 420}, .color = kRowColor, .active = false});
    ui.Label("Text", searching, {.term = "OnlineSearching", .size = {640, 200}, .fontSize = 48});
    setup.Searching = &searching;

    // Made without a callback, because the component it calls is placed on the button's own object
    // and can be added only once the button exists.
    Button& race = ui.MakeButton("RaceButton", screen, {.caption = "CareerRaceNow", .anchor = {0.5f, 0}, .offset = {0, 60},
                                                        .size = {480, 140}, .color = kActionColor});
    auto& load = race.GetGameObject().AddComponent<LoadMultiplayer>();
    load.MissionReward = online.MissionReward;
    race.onClick.AddListener("OnClick", Call(load, &LoadMultiplayer::OnClick));
    setup.RaceButton = &race.GetGameObject();
    ui.Label("Prize", screen, {.text = "$ " + std::to_string(online.MissionReward), .anchor = {0.5f, 0}, .offset = {0, 220},
                               .size = {500, 70}, .fontSize = 44, .color = kHighlightColor});

    // Comes last on the screen and covers it, the back button included, which is why it has a back
    // button of its own.
    GameObject& prompt = ui.Fill("Prompt", screen, false);
    ui.Picture(prompt, "", kCoverColor);
    ui.Label("Text", prompt, {.term = "OnlineNoConnection", .offset = {0, 80}, .size = {1300, 160}, .fontSize = 48});
    ui.MakeButton("PromptBack", prompt, {.caption = "CareerBack", .offset = {0, -120}, .size = {400, 130}}, "BackToHub",
                  Call(setup, &SetupMultiplayer::BackToHub));
    setup.Prompt = &prompt;

    screen.SetActive(true);
    holder.SetActive(true);
    CheckSceneReferences(world, SetupMultiplayer::kScene);
}

// ---- [Hub] ----------------------------------------------------------------------------------

void AddCareerModeButtons(const UiKit& ui, GameObject& screen, CareerHub& hub) {
    // One row for each button. The hub's three methods share a signature, so a member pointer can
    // stand in the table and a single loop makes all the buttons. A step of 410 and a width of 380
    // leave a gap of 30.
    const struct {
        const char* name;
        const char* caption;
        Vec2 anchor;
        Vec2 offset;
        void (CareerHub::*go)();
        const char* operation;
    } buttons[] = {
        // A row of their own over the bottom row (the prize wheel, the best time, the videos).
        {"PoliceRacesButton", "CareerPoliceRaces", {0.5f, 0}, {-410, 180}, &CareerHub::GoPoliceRaces, "GoPoliceRaces"},
        {"TimeTrialButton", "CareerTimeTrials", {0.5f, 0}, {0, 180}, &CareerHub::GoTimeTrial, "GoTimeTrial"},
        {"OnlineButton", "CareerOnline", {0.5f, 0}, {410, 180}, &CareerHub::GoOnline, "GoOnline"},
    };
    for (const auto& b : buttons)
        ui.MakeButton(b.name, screen, {.caption = b.caption, .anchor = b.anchor, .offset = b.offset, .size = {380, 100},
                                       .captionSize = 32},
                      b.operation, Call(hub, b.go));
}

}  // namespace sl::content
