// The rewards' objects in the open world.
//
// Index:
//   [Settings]      data/rewards.json
//   [Controllers]   the reward controller with its grants, the rank controller
//   [Finish]        the double-reward offer, the free-reward offer, the unlock notice, the
//                   video repair
//   [Daily claim]   the daily screen on the main menu
//   [Timer cards]   the cards screen, the car-won panel, the timer buttons
//   [Entry]         AddRewardObjects

#include "content/RewardObjects.h"

#include "content/UiKit.h"

#include <functional>
#include <string>

#include "ads/OWReward.h"
#include "audio/AudioManager.h"
#include "content/AdsObjects.h"
#include "content/RankObjects.h"
#include "garage/CarRoster.h"
#include "menus/MenuManager.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/DailyClaim.h"
#include "progression/OWRankManager.h"
#include "progression/RewardGrants.h"
#include "progression/TimerCard.h"
#include "progression/TimerReward.h"
#include "world/GameplayManager.h"
#include "world/NewAnimSpeed.h"

namespace sl::content {

// ============================================================================================
// [Settings]
// ============================================================================================

RewardsData LoadRewardsData(const std::filesystem::path& file, Log& log) {
    RewardsData d;
    const DataFile data = DataFile::Read(file, log, "Rewards", "using built-in rewards");
    // Upper limit given to the numeric reads below, for coins and gold alike; the lower limit is
    // 0.
    constexpr int32_t kMostPaid = 1000000;
    const DataNode daily = data.Root().Section("daily");
    const auto values = daily.Ints("values", d.dailyValues, 0, kMostPaid);
    const auto gold = daily.Flags("gold", d.dailyGold);
    // Both lists are taken or neither, because BuildDailyClaim indexes them side by side for each
    // day. A file with a full values list but a gold list one entry short therefore keeps the
    // built-in pair, not a mix of the two.
    if (values.size() == DailyClaim::kDays && gold.size() == DailyClaim::kDays) {
        d.dailyValues = values;
        d.dailyGold = gold;
    } else {
        daily.Report("", "values and gold need " + std::to_string(DailyClaim::kDays) +
                             " entries each; using built-in ones");
    }
    // The names are not checked here. BuildDailyClaim matches them against the roster and logs
    // those it cannot find.
    d.freeCars = daily.Texts("freeCars", d.freeCars);
    const DataNode offers = data.Root().Section("offers");
    d.offerCoins = offers.Int("coins", d.offerCoins, 0, kMostPaid);
    d.offerGold = offers.Int("gold", d.offerGold, 0, kMostPaid);
    return d;
}

RewardsData LoadRewardsData(World& world) {
    return LoadRewardsData(Localization::DataDir() / "rewards.json", world.GetLog());
}

namespace {

// A panel that opens with a short clip, stays a while and closes itself.
void SelfHiding(GameObject& panel, float showTime) {
    // The name given to AddClip and the one in animator.Anim must stay the same, since
    // NewAnimSpeed refers to the clip by name. Automatic play is switched off so that the
    // Animation does not start the clip by itself as well.
    auto& anim = panel.AddComponent<Animation>();
    anim.AddClip("RewardNoticeOpen", 0.25f);
    anim.playAutomatically = false;
    auto& animator = panel.AddComponent<NewAnimSpeed>();
    animator.Anim = "RewardNoticeOpen";
    animator.ShowAndOff = true;
    animator.ShowTime = showTime;
}

// ============================================================================================
// [Controllers]
// ============================================================================================

OWReward& RewardController(World& world, GameObject& canvas, GameplayManager& hub) {
    // A controller the hub already has is kept, and the ads settings are then not even read. The
    // new one is stored in the hub, so later users of hub.rewardManager share the one returned
    // here.
    if (!hub.rewardManager) hub.rewardManager = AddRewardedAds(world, canvas, LoadAdsData(world));
    return *hub.rewardManager;
}

// Looks in three places in order: the hub's own reference, then a manager already in the world,
// and only then a new one. Skipping the second step could leave a scene with two managers and two
// sets of displays. An empty TopArea is passed on as null, which puts the displays under the
// canvas.
void RankController(World& world, GameObject& canvas, GameplayManager& hub) {
    if (!hub.rankManager) hub.rankManager = world.FindComponent<OWRankManager>();
    if (!hub.rankManager)
        hub.rankManager =
            AddRankManager(world, canvas, LoadRankData(world), "rankManager", hub.TopArea.Get());
}

// ============================================================================================
// [Finish]
// ============================================================================================

void BuildDoubleReward(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& popup = ui.Panel("DoubleRewardPopup", canvas, {.size = {1100, 560}, .active = false});
    hub.DoubleRewardPopup = &popup;
    ui.Label("Title", popup,
             {.term = "DoubleRewardTitle", .offset = {0, 170}, .size = {1040, 110}, .fontSize = 70, .color = kHighlightColor});
    ui.Label("Offer", popup, {.term = "DoubleRewardOffer", .offset = {0, 50}, .size = {1040, 100}, .fontSize = 44});
    ui.MakeButton("WatchButton", popup, {.caption = "WatchVideo", .offset = {0, -90}, .size = {560, 140}},
                  "ShowDoubleRewardAd", Call(hub, &GameplayManager::ShowDoubleRewardAd));
    // The hub's field takes the button's object, not its Button component, hence the GetGameObject
    // at the end of the chain.
    hub.NoThanksButton = &ui.MakeButton("NoThanksButton", popup, {.caption = "NoThanks", .offset = {0, -220}, .size = {380, 90}},
                                        "DoubleRewardReceived", Call(hub, &GameplayManager::DoubleRewardReceived))
                              .GetGameObject();
}

void BuildFreeRewards(const UiKit& ui, GameObject& canvas, GameplayManager& hub, OWReward& reward,
                      const RewardsData& d) {
    GameObject& popup = ui.Panel("VideoAdsPopup", canvas, {.size = {1100, 560}, .active = false});
    hub.VideoAdsPopup = &popup;
    ui.Label("Title", popup,
             {.term = "FreeRewardsTitle", .offset = {0, 180}, .size = {1040, 110}, .fontSize = 64, .color = kHighlightColor});
    // int{} makes a separate value for the call. d refers to a local of AddRewardObjects that is
    // gone by the time the player can press the button, so the handler must not depend on it. The
    // label below is made from the same field, which keeps the offered and requested amounts
    // equal.
    Button& coins = ui.MakeButton("CoinsButton", popup, {.offset = {-260, -10}, .size = {440, 180}}, "ShowRewarded",
                                  Call(reward, &OWReward::ShowRewarded, int{d.offerCoins}));
    ui.Label("Amount", coins.GetGameObject(),
             {.text = "+" + std::to_string(d.offerCoins) + " $", .size = {420, 160}, .fontSize = 56});
    Button& gold = ui.MakeButton("GoldButton", popup, {.offset = {260, -10}, .size = {440, 180}}, "ShowGoldRewarded",
                                 Call(reward, &OWReward::ShowGoldRewarded, int{d.offerGold}));
    ui.Label("Amount", gold.GetGameObject(),
             {.text = "+" + std::to_string(d.offerGold) + " G", .size = {420, 160}, .fontSize = 56});
    ui.MakeButton("CloseButton", popup, {.caption = "Close", .offset = {0, -200}, .size = {380, 100}}, "HideRewardMenu",
                  Call(hub, &GameplayManager::HideRewardMenu));
    // The popup is built whether or not there is a top area; without one, only this opening button
    // is left out.
    if (GameObject* top = hub.TopArea.Get())
        ui.MakeButton("RewardMenuButton", *top,
                      {.anchor = {1, 1}, .offset = {-560, -30}, .size = {110, 110}, .sprite = "FreeReward"},
                      "ShowRewardMenu", Call(hub, &GameplayManager::ShowRewardMenu));
}

// The notice has no button of its own, so it relies on SelfHiding to close it again.
void BuildUndercoverNotice(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& notice = ui.Panel("UndercoverUnlockNotice", canvas, {.offset = {0, 200}, .size = {1000, 200}, .active = false});
    ui.Label("Label", notice, {.term = "UndercoverUnlocked", .size = {960, 160}, .fontSize = 60, .color = kHighlightColor});
    SelfHiding(notice, 3.0f);
    hub.UndercoverUnlock = &notice;
}

// The repair popup comes with its paid button; the video button goes beside it.
void BuildVideoRepair(const UiKit& ui, GameplayManager& hub) {
    // The repair popup must already be in the hub when this runs. If it is not, no video button is
    // made and nothing is added later.
    GameObject* popup = hub.RepairPopup.Get();
    if (!popup) return;
    if (GameObject* paid = popup->FindChild("PaidRepairButton"))
        if (auto* rt = paid->GetComponent<RectTransform>()) {
            // The paid button moves left to mirror the video button: at 400 wide they cover -420
            // to -20 and 20 to 420, leaving 40 between them. Change both together. A popup without
            // a PaidRepairButton still gets the video button.
            rt->anchoredPosition = {-220, -70};
            rt->sizeDelta = {400, 130};
        }
    ui.MakeButton("RepairAdButton", *popup, {.caption = "RepairWithVideo", .offset = {220, -70}, .size = {400, 130}},
                  "ShowRepairAd", Call(hub, &GameplayManager::ShowRepairAd));
}

// A car won: the title, what was won and the way back.
GameObject& CarWonPanel(const UiKit& ui, GameObject& parent, const std::string& name, const std::string& term) {
    // Shared by the daily claim and the timer cards, which differ in parent, object name and label
    // term. The panel starts hidden, and the caller stores the returned object in its controller's
    // field.
    GameObject& panel = ui.Panel(name, parent, {.size = {1100, 500}, .active = false});
    ui.Label("Title", panel, {.text = "UNLOCKED", .offset = {0, 120}, .size = {1040, 140}, .fontSize = 96, .color = kHighlightColor});
    ui.Label("Label", panel, {.term = term, .size = {1040, 90}, .fontSize = 44});
    // Closing only hides this panel; no controller is told about it.
    ui.MakeButton("CloseButton", panel, {.caption = "Close", .offset = {0, -170}, .size = {380, 100}}, "HideCarUnlocked",
                  Hide(panel));
    return panel;
}

// ============================================================================================
// [Daily claim]
// ============================================================================================

DailyClaim& BuildDailyClaim(const UiKit& ui, GameplayManager& hub, OWReward& reward, const RewardsData& d) {
    // hub.MainMenuScreen must be set, because it is dereferenced without a test; AddRewardObjects
    // checks it before calling. The DailyClaim component goes on the menu object and not on the
    // DailyRewards screen below it, so hiding that screen does not deactivate the component.
    World& world = ui.w;
    GameObject& menuObj = *hub.MainMenuScreen.Get();
    auto& daily = menuObj.AddComponent<DailyClaim>();
    daily.DailyRewardValues = d.dailyValues;
    daily.DiamondDays = d.dailyGold;
    daily.rewardManager = &reward;
    // Copied from the hub at this moment, so the hub needs its credits manager before the rewards
    // are added.
    daily.creditManager = hub.creditsManager;
    const CarRoster& roster = GetCarRoster(world);
    daily.CarData = roster.Cars();
    // Turns car names into roster indices, in the order of the settings list. With the roster {C,
    // B} and the names {A, B}, FreeCars becomes {1} and one log line names A. Empty roster slots
    // are passed over. The search does not stop at a match, so a name held by two roster entries
    // adds both.
    for (const std::string& key : d.freeCars) {
        bool found = false;
        for (size_t i = 0; i < roster.Count(); ++i)
            if (roster.Get(static_cast<int>(i)) && roster.Get(static_cast<int>(i))->CarName == key) {
                daily.FreeCars.push_back(static_cast<int32_t>(i));
                found = true;
            }
        if (!found) world.GetLog().Write("Rewards: the daily free car " + key + " is not in the roster");
    }

    // Over the whole menu: its buttons would read (and take taps) around a smaller panel.
    GameObject& screen = ui.Fill("DailyRewards", menuObj, false);
    ui.Picture(screen, "Panel", kCardColor);
    ui.Panel("Frame", screen, {.size = {1700, 900}});
    daily.DailyRewards = &screen;
    ui.Label("Title", screen,
             {.term = "DailyRewardsTitle", .offset = {0, 360}, .size = {1600, 120}, .fontSize = 72, .color = kHighlightColor});
    for (int day = 0; day < DailyClaim::kDays; ++day) {
        // Day 0 lands at -660, day 3 at 0 and day 6 at 660, so the row is centred for seven days.
        // Buttons 200 wide at a step of 220 leave gaps of 20. Another value of kDays needs a new
        // start or step.
        const float x = -660.0f + 220.0f * static_cast<float>(day);
        // Indexing by day relies on both lists having kDays entries, which LoadRewardsData
        // requires of lists it takes from the file.
        const bool gold = d.dailyGold[static_cast<size_t>(day)];
        const std::string amount = std::to_string(d.dailyValues[static_cast<size_t>(day)]);
        // The handler receives the day's gold flag and not its index. bool{} passes a value of its
        // own, for the same reason as the offer amounts.
        Button& b = ui.MakeButton("Day" + std::to_string(day), screen, {.offset = {x, 60}, .size = {200, 300}},
                                  "ShowDailyButtons", Call(daily, &DailyClaim::ShowDailyButtons, bool{gold}));
        GameObject& o = b.GetGameObject();
        // Object names count from 0 and the caption from 1, so Day0 reads 1.
        ui.Label("DayNumber", o, {.text = std::to_string(day + 1), .offset = {0, 110}, .size = {180, 60}});
        // The car day carries two faces in one place, the car showing and the diamonds hidden, and
        // DailyClaim gets both so that it can swap them. The amount is a child of the diamonds, so
        // it appears and disappears with them. This face is drawn as gold whatever the day's flag
        // says.
        if (day == DailyClaim::kCarDay) {
            daily.Day7Car = &ui.Picture("Day7Car", o, {.sprite = "FreeCar", .size = {180, 120}}).GetGameObject();
            GameObject& diamonds =
                ui.Picture("Day7Diamonds", o, {.sprite = "Gold", .size = {180, 120}, .color = kHighlightColor, .active = false})
                    .GetGameObject();
            ui.Label("Amount", diamonds, {.text = amount, .offset = {0, -90}, .size = {180, 60}});
            daily.Day7Diamonds = &diamonds;
        } else {
            ui.Picture("Icon", o,
                       {.sprite = gold ? "Gold" : "Money",
                        .offset = {0, 10},
                        .size = {120, 120},
                        .color = gold ? kHighlightColor : Color{0.3f, 0.85f, 0.4f, 1.0f}});
            ui.Label("Amount", o, {.text = amount, .offset = {0, -100}, .size = {180, 60}});
        }
        // The blocker has the button's full size and is created after the day's contents. Unlike
        // the blockers on the timer cards, it starts visible.
        GameObject& blocker = ui.Picture("Blocker", o, {.sprite = "Blocker", .size = {200, 300}, .color = kDimmerColor}).GetGameObject();
        // Button and blocker are added in the same pass, so index i in either list means day i.
        // Anything that skips a day must skip it in both.
        daily.DailyButtons.push_back(&b);
        daily.DailyBlockers.push_back(&blocker);
    }
    // This button and the claim button start hidden; DailyClaim holds both references and decides
    // when either is offered.
    daily.DoubleDailyButton =
        &ui.MakeButton("DoubleDailyButton", screen,
                       {.caption = "DailyDouble", .offset = {-280, -260}, .size = {500, 140}, .active = false}, "DoubleDaily",
                       Call(daily, &DailyClaim::DoubleDaily));
    daily.DailyClaimButton =
        &ui.MakeButton("DailyClaimButton", screen,
                       {.caption = "DailyClaim", .offset = {280, -260}, .size = {500, 140}, .active = false}, "ClaimDaily",
                       Call(daily, &DailyClaim::ClaimDaily));
    ui.MakeButton("CloseButton", screen, {.caption = "Close", .offset = {710, 375}, .size = {220, 90}},
                  "CloseDailyRewards", Call(daily, &DailyClaim::CloseDailyRewards));

    // The parent is the menu and not the daily screen, so the panel can show after that screen has
    // closed. The same holds for the notice below.
    daily.CarUnlokcedMenu = &CarWonPanel(ui, menuObj, "CarUnlokcedMenu", "DailyCarWon");

    GameObject& notice = ui.Panel("MenuNotification", menuObj, {.offset = {0, -380}, .size = {900, 110}, .active = false});
    ui.Label("Label", notice, {.term = "DailyClaimed", .size = {880, 100}, .fontSize = 44});
    SelfHiding(notice, 2.0f);
    daily.MenuNotification = &notice;
    return daily;
}

// ============================================================================================
// [Timer cards]
// ============================================================================================

void TimerButton(const UiKit& ui, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                 TimerReward& timer, ObjectRef& button, Ref<Text>& label, ObjectRef& tag) {
    // button, label and tag are references to fields of the timer, filled in here. One function
    // thus serves both the menu's set and the game's set, and a call that is skipped leaves its
    // set empty. The button and its claim tag both start hidden.
    Button& b = ui.MakeButton(name, parent,
                              {.anchor = anchor, .offset = offset, .size = {260, 110}, .sprite = "TimerButton", .active = false},
                              "ShowTimerScreen", Call(timer, &TimerReward::ShowTimerScreen));
    label = &ui.Label("TimerText", b.GetGameObject(), {.text = "10:01:00", .size = {240, 90}});
    GameObject& claim = ui.Picture("ClaimTag", b.GetGameObject(),
                                   {.sprite = "Tag",
                                    .anchor = {1, 1},
                                    .offset = {10, 10},
                                    .size = {140, 50},
                                    .color = kHighlightColor,
                                    .active = false})
                            .GetGameObject();
    ui.Label("Label", claim, {.term = "TimerClaim", .size = {140, 50}, .fontSize = 28});
    button = &b.GetGameObject();
    tag = &claim;
}

TimerReward& BuildTimerCards(const UiKit& ui, GameObject& canvas, GameplayManager& hub, OWReward& reward) {
    // The controller gets an object of its own beside the cards screen, so closing the screen does
    // not deactivate the TimerReward.
    GameObject& timerObj = ui.w.CreateObject("TimerReward", &canvas);
    auto& timer = timerObj.AddComponent<TimerReward>();
    timer.adManager = &reward;

    // The cards take the whole screen: the HUD or the menu around a smaller panel would still
    // read (and take taps) beside it.
    GameObject& screen = ui.Fill("CardsScreen", canvas, false);
    ui.Picture(screen, "Panel", kCardColor);
    ui.Panel("Frame", screen, {.size = {1500, 760}});
    timer.CardsScreen = &screen;
    ui.Label("Title", screen,
             {.term = "TimerCardsTitle", .offset = {0, 300}, .size = {1400, 110}, .fontSize = 64, .color = kHighlightColor});
    // A card's faces lie over each other; the card shows one at a time.
    const Vec2 face{260, 100};
    for (int i = 0; i < TimerReward::kCardsPerCar; ++i) {
        // Positions run -480, -160, 160, 480, so the row is centred for four cards; at 280 wide
        // they stand 40 apart. A different kCardsPerCar needs a different starting x.
        const float x = -480.0f + 320.0f * static_cast<float>(i);
        GameObject& card =
            ui.Picture("Card" + std::to_string(i), screen, {.sprite = "TimerCard", .offset = {x, 0}, .size = {280, 400}})
                .GetGameObject();
        auto& c = card.AddComponent<TimerCard>();
        c.timerReward = &timer;
        // The whole card is the button. The element named ClaimButton further down is only a face
        // with a label and has no handler of its own.
        ui.AddButton(card).onClick.AddListener("ClaimCard", Call(c, &TimerCard::ClaimCard));
        // This is the one face that starts visible; the other three are created with active set to
        // false. A new face must start hidden too, or it would lie over this one.
        GameObject& counting = ui.Element("ClaimTimer", card, {0.5f, 0.5f}, {0, 0}, face);
        c.TimerLabel = &ui.Label("TimerText", counting, {.text = "10:01:00", .size = face, .fontSize = 48});
        GameObject& next = ui.Element("NextAvailable", card, {0.5f, 0.5f}, {0, 0}, face, false);
        ui.Label("Label", next, {.term = "TimerNext", .size = face, .fontSize = 36});
        GameObject& claim = ui.Element("ClaimButton", card, {0.5f, 0.5f}, {0, 0}, face, false);
        ui.Label("Label", claim, {.term = "TimerClaim", .size = face, .fontSize = 44});
        GameObject& claimed = ui.Element("Claimed", card, {0.5f, 0.5f}, {0, 0}, face, false);
        ui.Label("Label", claimed, {.term = "TimerClaimed", .size = face});
        GameObject& blocker =
            ui.Picture("Blocker", card, {.sprite = "Blocker", .size = {280, 400}, .color = kDimmerColor, .active = false})
                .GetGameObject();
        c.ClaimTimer = &counting;
        c.NextAvailable = &next;
        c.ClaimButton = &claim;
        c.Claimed = &claimed;
        c.Blocker = &blocker;
        // The links run both ways: each card knows its timer, and the timer lists the cards from
        // left to right.
        timer.timeCards.push_back(&c);
    }
    // Hides the screen directly without a call to TimerReward, whereas the daily screen closes
    // through its controller. Work that must happen on closing would need a handler here.
    ui.MakeButton("CloseButton", screen, {.caption = "Close", .offset = {610, 305}, .size = {220, 90}},
                  "HideTimerScreen", Hide(screen));

    // Placed under the canvas and not under the cards screen, so a won car can still be shown once
    // the cards are closed.
    timer.CarUnlocked = &CarWonPanel(ui, canvas, "CarUnlocked", "TimerCarWon");

    // The menu button needs both a menu manager and its main screen. The in-game button below
    // depends only on the top area, so either can exist without the other.
    if (MenuManager* menu = hub.menuManager.Get())
        if (GameObject* main = menu->MainScreen.Get())
            TimerButton(ui, *main, "MenuTimerButton", {1, 1}, {-40, -40}, timer, timer.MenuTimerButton,
                        timer.MenuTextLabel, timer.MenuClaimTag);
    if (GameObject* top = hub.TopArea.Get())
        TimerButton(ui, *top, "GameTimerButton", {1, 1}, {-700, -30}, timer, timer.GameTimerButton,
                    timer.GameTextLabel, timer.GameClaimTag);
    return timer;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddRewardObjects(World& world, GameObject& canvas, GameplayManager& hub) {
    // Meant to run once per scene: existing reward and rank controllers are reused, but each call
    // builds another set of popups and adds another RewardGrants. The hub's screens, top area and
    // credits manager must be wired beforehand, since the builders read them as they run.
    const RewardsData data = LoadRewardsData(world);
    const UiKit ui{world};
    // The reward controller comes first because the free-reward popup, the daily claim and the
    // timer cards are all handed a reference to it.
    OWReward& reward = RewardController(world, canvas, hub);
    RankController(world, canvas, hub);

    BuildDoubleReward(ui, canvas, hub);
    BuildFreeRewards(ui, canvas, hub, reward, data);
    BuildUndercoverNotice(ui, canvas, hub);
    BuildVideoRepair(ui, hub);

    // The daily claim lives on the main menu; a scene without one has none.
    DailyClaim* daily = nullptr;
    if (hub.MainMenuScreen) daily = &BuildDailyClaim(ui, hub, reward, data);
    TimerReward& timer = BuildTimerCards(ui, canvas, hub, reward);
    // This link is made afterwards because the daily claim is built before the timer exists.
    if (daily) daily->timerReward = &timer;

    // Added last, on the reward controller's own object, because it ties together parts built
    // above. Without a main menu its dailyClaim is left unset.
    auto& grants = reward.GetGameObject().AddComponent<RewardGrants>();
    grants.gameplayManager = &hub;
    grants.creditManager = hub.creditsManager;
    if (daily) grants.dailyClaim = daily;
}

}  // namespace sl::content
