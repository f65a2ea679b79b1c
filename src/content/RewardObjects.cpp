// The rewards' objects in the open world.
//
// Index:
//   [Settings]      data/rewards.json
//   [UI helpers]    elements, panels, labels, buttons, self-hiding panels
//   [Controllers]   the reward controller with its grants, the rank controller
//   [Finish]        the double-reward offer, the free-reward offer, the unlock notice, the
//                   video repair
//   [Daily claim]   the daily screen on the main menu
//   [Timer cards]   the cards screen, the car-won panel, the timer buttons
//   [Entry]         AddRewardObjects and the reference check

#include "content/RewardObjects.h"

#include "content/UiKit.h"

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/OWReward.h"
#include "audio/AudioManager.h"
#include "content/AdsObjects.h"
#include "content/RankObjects.h"
#include "garage/CarRoster.h"
#include "menus/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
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
    std::ifstream in(file);
    if (!in) {
        log.Write("Rewards: cannot read " + file.string() + "; using built-in rewards");
        return d;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        if (auto daily = j.find("daily"); daily != j.end()) {
            const auto values = daily->value("values", d.dailyValues);
            const auto gold = daily->value("gold", d.dailyGold);
            if (values.size() == DailyClaim::kDays && gold.size() == DailyClaim::kDays) {
                d.dailyValues = values;
                d.dailyGold = gold;
            } else {
                log.Write("Rewards: " + file.string() + ": the daily tables need " +
                          std::to_string(DailyClaim::kDays) + " entries each; using built-in ones");
            }
            d.freeCars = daily->value("freeCars", d.freeCars);
        }
        if (auto offers = j.find("offers"); offers != j.end()) {
            d.offerCoins = offers->value("coins", d.offerCoins);
            d.offerGold = offers->value("gold", d.offerGold);
        }
    } catch (const nlohmann::json::exception& e) {
        log.Write("Rewards: " + file.string() + ": " + e.what() + "; using built-in rewards");
        return RewardsData{};
    }
    return d;
}

RewardsData LoadRewardsData(World& world) {
    return LoadRewardsData(Localization::DataDir() / "rewards.json", world.GetLog());
}

namespace {

// ============================================================================================
// [UI helpers]
// ============================================================================================

const Color kPanelColor{0.04f, 0.05f, 0.08f, 0.92f};
const Color kButtonColor{0.18f, 0.2f, 0.26f, 0.95f};
const Color kAccent{1.0f, 0.69f, 0.0f, 1.0f};
const Color kBlockerColor{0.0f, 0.0f, 0.0f, 0.6f};

// The shared kit plus this builder's own shapes of label and button.
struct Ui : UiKit {
    GameObject& Panel(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size, bool active = true) {
        GameObject& o = Element(name, parent, {0.5f, 0.5f}, offset, size, active);
        Picture(o, "Panel", kPanelColor);
        return o;
    }
    Text& Label(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size, float fontSize,
                const std::string& initial = {}) {
        GameObject& o = Element(name, parent, {0.5f, 0.5f}, offset, size);
        Text& text = o.AddComponent<Text>(initial);
        text.fontSize = fontSize;
        text.raycastTarget = false;
        return text;
    }
    Text& Term(const std::string& name, GameObject& parent, const std::string& term, Vec2 offset, Vec2 size,
               float fontSize) {
        Text& text = Label(name, parent, offset, size, fontSize);
        text.GetGameObject().AddComponent<LocalizedText>(term);
        return text;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption, Vec2 anchor,
                       Vec2 offset, Vec2 size, const std::string& operation, std::function<void()> call,
                       bool active = true) {
        GameObject& o = Element(name, parent, anchor, offset, size, active);
        Picture(o, "Button", kButtonColor);
        auto& button = o.AddComponent<Button>();
        if (!caption.empty()) Term("Label", o, caption, {0, 0}, size, 44);
        button.onClick.AddListener(operation, std::move(call));
        return button;
    }
    Button& Centered(const std::string& name, GameObject& parent, const std::string& caption, Vec2 offset,
                     Vec2 size, const std::string& operation, std::function<void()> call, bool active = true) {
        return MakeButton(name, parent, caption, {0.5f, 0.5f}, offset, size, operation, std::move(call), active);
    }
};

template <class T, class... Args>
std::function<void()> Call(T& target, void (T::*op)(Args...), Args... args) {
    return [ref = Ref<T>(&target), op, args...] {
        if (T* t = ref.Get()) (t->*op)(args...);
    };
}

template <class T>
std::function<void()> Start(T& target, Sequence (T::*op)()) {
    return [ref = Ref<T>(&target), op] {
        if (T* t = ref.Get()) t->StartSequence((t->*op)());
    };
}

std::function<void()> Hide(GameObject& o) {
    return [ref = ObjectRef(&o)] {
        if (GameObject* p = ref.Get()) p->SetActive(false);
    };
}

// A panel that opens with a short clip, stays a while and closes itself.
void SelfHiding(GameObject& panel, float showTime) {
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
    if (!hub.rewardManager) hub.rewardManager = AddRewardedAds(world, canvas, LoadAdsData(world));
    return *hub.rewardManager;
}

void RankController(World& world, GameObject& canvas, GameplayManager& hub) {
    if (!hub.rankManager) hub.rankManager = world.FindComponent<OWRankManager>();
    if (!hub.rankManager)
        hub.rankManager =
            AddRankManager(world, canvas, LoadRankData(world), "rankManager", hub.TopArea.Get());
}

// ============================================================================================
// [Finish]
// ============================================================================================

void BuildDoubleReward(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& popup = ui.Panel("DoubleRewardPopup", canvas, {0, 0}, {1100, 560}, false);
    hub.DoubleRewardPopup = &popup;
    ui.Term("Title", popup, "DoubleRewardTitle", {0, 170}, {1040, 110}, 70).color = kAccent;
    ui.Term("Offer", popup, "DoubleRewardOffer", {0, 50}, {1040, 100}, 44);
    ui.Centered("WatchButton", popup, "WatchVideo", {0, -90}, {560, 140}, "ShowDoubleRewardAd",
                Call(hub, &GameplayManager::ShowDoubleRewardAd));
    hub.NoThanksButton = &ui.Centered("NoThanksButton", popup, "NoThanks", {0, -220}, {380, 90},
                                      "DoubleRewardReceived", Call(hub, &GameplayManager::DoubleRewardReceived))
                              .GetGameObject();
}

void BuildFreeRewards(Ui& ui, GameObject& canvas, GameplayManager& hub, OWReward& reward, const RewardsData& d) {
    GameObject& popup = ui.Panel("VideoAdsPopup", canvas, {0, 0}, {1100, 560}, false);
    hub.VideoAdsPopup = &popup;
    ui.Term("Title", popup, "FreeRewardsTitle", {0, 180}, {1040, 110}, 64).color = kAccent;
    Button& coins = ui.Centered("CoinsButton", popup, "", {-260, -10}, {440, 180}, "ShowRewarded",
                                Call(reward, &OWReward::ShowRewarded, int{d.offerCoins}));
    ui.Label("Amount", coins.GetGameObject(), {0, 0}, {420, 160}, 56, "+" + std::to_string(d.offerCoins) + " $");
    Button& gold = ui.Centered("GoldButton", popup, "", {260, -10}, {440, 180}, "ShowGoldRewarded",
                               Call(reward, &OWReward::ShowGoldRewarded, int{d.offerGold}));
    ui.Label("Amount", gold.GetGameObject(), {0, 0}, {420, 160}, 56, "+" + std::to_string(d.offerGold) + " G");
    ui.Centered("CloseButton", popup, "Close", {0, -200}, {380, 100}, "HideRewardMenu",
                Call(hub, &GameplayManager::HideRewardMenu));
    if (GameObject* top = hub.TopArea.Get()) {
        Button& open = ui.MakeButton("RewardMenuButton", *top, "", {1, 1}, {-560, -30}, {110, 110}, "ShowRewardMenu",
                                     Call(hub, &GameplayManager::ShowRewardMenu));
        open.GetComponent<Image>()->sprite = "FreeReward";
    }
}

void BuildUndercoverNotice(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& notice = ui.Panel("UndercoverUnlockNotice", canvas, {0, 200}, {1000, 200}, false);
    ui.Term("Label", notice, "UndercoverUnlocked", {0, 0}, {960, 160}, 60).color = kAccent;
    SelfHiding(notice, 3.0f);
    hub.UndercoverUnlock = &notice;
}

// The repair popup comes with its paid button; the video button goes beside it.
void BuildVideoRepair(Ui& ui, GameplayManager& hub) {
    GameObject* popup = hub.RepairPopup.Get();
    if (!popup) return;
    if (GameObject* paid = popup->FindChild("PaidRepairButton"))
        if (auto* rt = paid->GetComponent<RectTransform>()) {
            rt->anchoredPosition = {-220, -70};
            rt->sizeDelta = {400, 130};
        }
    ui.Centered("RepairAdButton", *popup, "RepairWithVideo", {220, -70}, {400, 130}, "ShowRepairAd",
                Call(hub, &GameplayManager::ShowRepairAd));
}

// ============================================================================================
// [Daily claim]
// ============================================================================================

DailyClaim& BuildDailyClaim(Ui& ui, GameplayManager& hub, OWReward& reward, const RewardsData& d) {
    World& world = ui.w;
    GameObject& menuObj = *hub.MainMenuScreen.Get();
    auto& daily = menuObj.AddComponent<DailyClaim>();
    daily.DailyRewardValues = d.dailyValues;
    daily.DiamondDays = d.dailyGold;
    daily.rewardManager = &reward;
    daily.creditManager = hub.creditsManager;
    const CarRoster& roster = GetCarRoster(world);
    daily.CarData = roster.Cars();
    for (const std::string& key : d.freeCars) {
        bool found = false;
        for (size_t i = 0; i < roster.Count(); ++i)
            if (roster.Get(static_cast<int>(i)) && roster.Get(static_cast<int>(i))->CarName == key) {
                daily.FreeCars.push_back(static_cast<int32_t>(i));
                found = true;
            }
        if (!found) world.GetLog().Write("Rewards: the daily free car " + key + " is not in the roster");
    }

    GameObject& screen = ui.Panel("DailyRewards", menuObj, {0, 0}, {1700, 900}, false);
    daily.DailyRewards = &screen;
    ui.Term("Title", screen, "DailyRewardsTitle", {0, 360}, {1600, 120}, 72).color = kAccent;
    for (int day = 0; day < DailyClaim::kDays; ++day) {
        const float x = -660.0f + 220.0f * static_cast<float>(day);
        const bool gold = d.dailyGold[static_cast<size_t>(day)];
        Button& b = ui.Centered("Day" + std::to_string(day), screen, "", {x, 60}, {200, 300}, "ShowDailyButtons",
                                Call(daily, &DailyClaim::ShowDailyButtons, bool{gold}));
        GameObject& o = b.GetGameObject();
        ui.Label("DayNumber", o, {0, 110}, {180, 60}, 40, std::to_string(day + 1));
        if (day == DailyClaim::kCarDay) {
            GameObject& car = ui.Element("Day7Car", o, {0.5f, 0.5f}, {0, 0}, {180, 120});
            ui.Picture(car, "FreeCar", Color::White());
            daily.Day7Car = &car;
            GameObject& diamonds = ui.Element("Day7Diamonds", o, {0.5f, 0.5f}, {0, 0}, {180, 120}, false);
            ui.Picture(diamonds, "Gold", kAccent);
            ui.Label("Amount", diamonds, {0, -90}, {180, 60}, 40, std::to_string(d.dailyValues[static_cast<size_t>(day)]));
            daily.Day7Diamonds = &diamonds;
        } else {
            GameObject& icon = ui.Element("Icon", o, {0.5f, 0.5f}, {0, 10}, {120, 120});
            ui.Picture(icon, gold ? "Gold" : "Money", gold ? kAccent : Color{0.3f, 0.85f, 0.4f, 1.0f});
            ui.Label("Amount", o, {0, -100}, {180, 60}, 40, std::to_string(d.dailyValues[static_cast<size_t>(day)]));
        }
        GameObject& blocker = ui.Element("Blocker", o, {0.5f, 0.5f}, {0, 0}, {200, 300});
        ui.Picture(blocker, "Blocker", kBlockerColor);
        daily.DailyButtons.push_back(&b);
        daily.DailyBlockers.push_back(&blocker);
    }
    daily.DoubleDailyButton = &ui.Centered("DoubleDailyButton", screen, "DailyDouble", {-280, -260}, {500, 140},
                                           "DoubleDaily", Call(daily, &DailyClaim::DoubleDaily), false);
    daily.DailyClaimButton = &ui.Centered("DailyClaimButton", screen, "DailyClaim", {280, -260}, {500, 140},
                                          "ClaimDaily", Call(daily, &DailyClaim::ClaimDaily), false);
    ui.MakeButton("CloseButton", screen, "Close", {1, 1}, {-30, -30}, {220, 90}, "CloseDailyRewards",
                  Call(daily, &DailyClaim::CloseDailyRewards));

    GameObject& carWon = ui.Panel("CarUnlokcedMenu", menuObj, {0, 0}, {1100, 500}, false);
    ui.Label("Title", carWon, {0, 120}, {1040, 140}, 96, "UNLOCKED").color = kAccent;
    ui.Term("Label", carWon, "DailyCarWon", {0, 0}, {1040, 90}, 44);
    ui.Centered("CloseButton", carWon, "Close", {0, -170}, {380, 100}, "HideCarUnlocked", Hide(carWon));
    daily.CarUnlokcedMenu = &carWon;

    GameObject& notice = ui.Panel("MenuNotification", menuObj, {0, -380}, {900, 110}, false);
    ui.Term("Label", notice, "DailyClaimed", {0, 0}, {880, 100}, 44);
    SelfHiding(notice, 2.0f);
    daily.MenuNotification = &notice;
    return daily;
}

// ============================================================================================
// [Timer cards]
// ============================================================================================

void TimerButton(Ui& ui, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, TimerReward& timer,
                 ObjectRef& button, Ref<Text>& label, ObjectRef& tag) {
    Button& b = ui.MakeButton(name, parent, "", anchor, offset, {260, 110}, "ShowTimerScreen",
                              Call(timer, &TimerReward::ShowTimerScreen), false);
    b.GetComponent<Image>()->sprite = "TimerButton";
    label = &ui.Label("TimerText", b.GetGameObject(), {0, 0}, {240, 90}, 40, "10:01:00");
    GameObject& claim = ui.Element("ClaimTag", b.GetGameObject(), {1, 1}, {10, 10}, {140, 50}, false);
    ui.Picture(claim, "Tag", kAccent);
    ui.Term("Label", claim, "TimerClaim", {0, 0}, {140, 50}, 28);
    button = &b.GetGameObject();
    tag = &claim;
}

TimerReward& BuildTimerCards(Ui& ui, GameObject& canvas, GameplayManager& hub, OWReward& reward) {
    GameObject& timerObj = ui.w.CreateObject("TimerReward", &canvas);
    auto& timer = timerObj.AddComponent<TimerReward>();
    timer.adManager = &reward;

    GameObject& screen = ui.Panel("CardsScreen", canvas, {0, 0}, {1500, 760}, false);
    timer.CardsScreen = &screen;
    ui.Term("Title", screen, "TimerCardsTitle", {0, 300}, {1400, 110}, 64).color = kAccent;
    for (int i = 0; i < TimerReward::kCardsPerCar; ++i) {
        const float x = -480.0f + 320.0f * static_cast<float>(i);
        GameObject& card = ui.Element("Card" + std::to_string(i), screen, {0.5f, 0.5f}, {x, 0}, {280, 400});
        ui.Picture(card, "TimerCard", Color::White());
        auto& c = card.AddComponent<TimerCard>();
        c.timerReward = &timer;
        card.AddComponent<Button>().onClick.AddListener("ClaimCard", Call(c, &TimerCard::ClaimCard));
        GameObject& counting = ui.Element("ClaimTimer", card, {0.5f, 0.5f}, {0, 0}, {260, 100});
        c.TimerLabel = &ui.Label("TimerText", counting, {0, 0}, {260, 100}, 48, "10:01:00");
        GameObject& next = ui.Element("NextAvailable", card, {0.5f, 0.5f}, {0, 0}, {260, 100}, false);
        ui.Term("Label", next, "TimerNext", {0, 0}, {260, 100}, 36);
        GameObject& claim = ui.Element("ClaimButton", card, {0.5f, 0.5f}, {0, 0}, {260, 100}, false);
        ui.Term("Label", claim, "TimerClaim", {0, 0}, {260, 100}, 44);
        GameObject& claimed = ui.Element("Claimed", card, {0.5f, 0.5f}, {0, 0}, {260, 100}, false);
        ui.Term("Label", claimed, "TimerClaimed", {0, 0}, {260, 100}, 40);
        GameObject& blocker = ui.Element("Blocker", card, {0.5f, 0.5f}, {0, 0}, {280, 400}, false);
        ui.Picture(blocker, "Blocker", kBlockerColor);
        c.ClaimTimer = &counting;
        c.NextAvailable = &next;
        c.ClaimButton = &claim;
        c.Claimed = &claimed;
        c.Blocker = &blocker;
        timer.timeCards.push_back(&c);
    }
    ui.MakeButton("CloseButton", screen, "Close", {1, 1}, {-30, -30}, {220, 90}, "HideTimerScreen", Hide(screen));

    GameObject& carWon = ui.Panel("CarUnlocked", canvas, {0, 0}, {1100, 500}, false);
    ui.Label("Title", carWon, {0, 120}, {1040, 140}, 96, "UNLOCKED").color = kAccent;
    ui.Term("Label", carWon, "TimerCarWon", {0, 0}, {1040, 90}, 44);
    ui.Centered("CloseButton", carWon, "Close", {0, -170}, {380, 100}, "HideCarUnlocked", Hide(carWon));
    timer.CarUnlocked = &carWon;

    if (MenuManager* menu = hub.menuManager.Get())
        if (GameObject* main = menu->MainScreen.Get())
            TimerButton(ui, *main, "MenuTimerButton", {1, 1}, {-40, -40}, timer, timer.MenuTimerButton,
                        timer.MenuTextLabel, timer.MenuClaimTag);
    if (GameObject* top = hub.TopArea.Get())
        TimerButton(ui, *top, "GameTimerButton", {1, 1}, {-700, -30}, timer, timer.GameTimerButton,
                    timer.GameTextLabel, timer.GameClaimTag);
    return timer;
}

// ============================================================================================
// [Entry]
// ============================================================================================

void Require(World& world, bool present, const std::string& field) {
    if (!present) world.GetLog().Write("OpenWorld: missing reference " + field);
}

}  // namespace

void AddRewardObjects(World& world, GameObject& canvas, GameplayManager& hub) {
    const RewardsData data = LoadRewardsData(world);
    Ui ui{world};
    OWReward& reward = RewardController(world, canvas, hub);
    RankController(world, canvas, hub);

    BuildDoubleReward(ui, canvas, hub);
    BuildFreeRewards(ui, canvas, hub, reward, data);
    BuildUndercoverNotice(ui, canvas, hub);
    BuildVideoRepair(ui, hub);

    DailyClaim* daily = nullptr;
    if (hub.MainMenuScreen) daily = &BuildDailyClaim(ui, hub, reward, data);
    TimerReward& timer = BuildTimerCards(ui, canvas, hub, reward);
    if (daily) daily->timerReward = &timer;

    auto& grants = reward.GetGameObject().AddComponent<RewardGrants>();
    grants.gameplayManager = &hub;
    grants.creditManager = hub.creditsManager;
    if (daily) grants.dailyClaim = daily;

    Require(world, static_cast<bool>(hub.rankManager), "GameplayManager.rankManager");
    Require(world, daily != nullptr, "GameplayManager.MainMenuScreen (the daily claim)");
    Require(world, static_cast<bool>(hub.RepairPopup), "GameplayManager.RepairPopup (the video repair)");
}

}  // namespace sl::content
