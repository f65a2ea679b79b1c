// The career screens' balance, videos, prize wheel, reward chain, help card and welcome gate.
//
//   [Data]      data/career_rewards.json
//   [Popups]    the balance display, the career videos and the cards they open; the help card
//   [Wheel]     the prize wheel's screen
//   [Chain]     the reward chain's screen
//   [Welcome]   the hub's first-run card, the welcome event's offer, the profile card
//   [Hub]       what the hub gets of all these
#include "content/CareerRewardScreens.h"

#include <cmath>

#include "career/CareerHub.h"
#include "career/CreditManager.h"
#include "career/GoUnderground.h"
#include "career/OvraReward.h"
#include "career/RewardManager.h"
#include "career/SpinWheel.h"
#include "career/WelcomeScreenJS.h"
#include "career/WelcomeScreenNew.h"
#include "content/AdsObjects.h"
#include "content/UiKit.h"
#include "menus/GetPlayerDetails.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"

namespace sl::content {

namespace {

// Passed along with the log to both data reads in this code, the rewards and the profile pictures.
constexpr const char* kOwner = "CareerRewards";
const Color kBackdrop{0.02f, 0.02f, 0.04f, 0.97f};
const Color kScreenBackdrop{0.03f, 0.03f, 0.05f, 1.0f};
// Used in turn along the wheel, so the fifth piece has the first one's colour again.
const Color kSliceColors[] = {{0.85f, 0.2f, 0.2f, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.2f, 0.55f, 0.85f, 1},
                              {0.2f, 0.65f, 0.35f, 1}};

// A full-screen card over what lies under it: an opaque backdrop and a card in the middle.
GameObject& Popup(const UiKit& ui, GameObject& parent, const std::string& name, Vec2 cardSize, GameObject** card) {
    // Callers need two objects: the popup, which they show and hide as a whole, and the card,
    // which they fill. The first is returned, the second comes back through the pointer. The popup
    // starts hidden.
    GameObject& popup = ui.Fill(name, parent, false);
    ui.Picture(popup, "", kBackdrop);
    *card = &ui.Panel("Card", popup, {.size = cardSize, .color = kCardColor});
    return popup;
}

// Has no back button of its own. The wheel and the chain add one that only hides their screen,
// since they lie on the hub's canvas and are not scenes to leave.
GameObject& Screen(const UiKit& ui, GameObject& parent, const std::string& name, const char* title) {
    GameObject& screen = ui.Fill(name, parent, false);
    ui.Picture(screen, "", kScreenBackdrop);
    ui.Label("Heading", screen,
             {.term = title, .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {900, 110}, .fontSize = 68,
              .color = kHighlightColor});
    return screen;
}

void SetTerm(GameObject* o, const std::string& term) {
    // Null is accepted, because callers pass the result of a FindChild directly. An object without
    // a LocalizedText is left as it is.
    if (!o) return;
    if (auto* localized = o->GetComponent<LocalizedText>()) localized->SetTerm(term);
}

}  // namespace

// ============================================================================================
// [Data]
// ============================================================================================

CareerRewardsData LoadCareerRewards(World& world) {
    // Starts with the defaults of the struct, and most reads below pass the current value as their
    // fallback, so a missing entry keeps its default.
    CareerRewardsData d;
    const DataFile file = DataFile::Read(Localization::DataDir() / "career_rewards.json", world.GetLog(), kOwner,
                                         "using the built-in rewards");
    const DataNode root = file.Root();
    const DataNode wheel = root.Section("wheel");
    d.spinDuration = wheel.Number("spinDuration", d.spinDuration, 0.1f, 30.0f);
    d.turns = wheel.Int("turns", d.turns, 1, 20);
    for (const DataNode& n : wheel.List("pieces")) {
        WheelPiece p;
        p.Amount = n.Int("Amount", 0, 0, 1'000'000);
        // A piece without a label shows its amount: an Amount of 500 gives "500". The amount
        // therefore has to be read first.
        p.Label = n.Text("Label", std::to_string(p.Amount));
        // Nothing here makes the chances add up to a fixed total; in the built-in wheel all four
        // pieces have 1. A chance of 0 is accepted.
        p.Chance = n.Number("Chance", 1.0f, 0.0f, 1e6f);
        d.pieces.push_back(std::move(p));
    }
    // The wheel screen divides by the number of pieces and draws a slice for each, so the count is
    // settled here and the drawing code can rely on 2 to 12.
    if (d.pieces.size() < 2 || d.pieces.size() > 12) {
        // Only a list that is there but has the wrong length is reported: 1 piece or 13 gives a
        // message, while an absent or empty list takes the built-in wheel silently.
        if (!d.pieces.empty()) root.Report("wheel", "needs 2 to 12 pieces; using the built-in wheel");
        // The fields are given in the order label, amount, chance, which is not the order in which
        // they are read above.
        d.pieces = {{"250", 250, 1}, {"500", 500, 1}, {"1000", 1000, 1}, {"2500", 2500, 1}};
    }
    // The current chain is passed as the fallback, so a file without a chain yields a list of the
    // right length and no message.
    const std::vector<int32_t> chain = root.Ints("chain", {d.chain.begin(), d.chain.end()}, 0, 1'000'000);
    // The chain has a fixed length, one amount for each step. A list of four or six is not cut or
    // padded; it is reported and the default amounts stay whole.
    if (chain.size() == d.chain.size())
        std::copy(chain.begin(), chain.end(), d.chain.begin());
    else
        root.Report("chain", "needs 5 amounts; using the built-in chain");
    d.plainOffer = root.Int("plainOffer", d.plainOffer, 0, 1'000'000);
    const DataNode rank = root.Section("rank");
    d.firstRankPoints = rank.Int("PointsToNextRank", d.firstRankPoints, 1, 1'000'000);
    d.rankDelay = rank.Number("myDelay", d.rankDelay, 0.0f, 10.0f);
    d.rankCountSeconds = rank.Number("CountSeconds", d.rankCountSeconds, 0.1f, 10.0f);
    for (const DataNode& n : root.Section("garage").List("swatches"))
        d.swatches.push_back(n.Colour("color", Color::White()));
    // Guarantees at least one swatch, with three built-in colours when the file names none.
    if (d.swatches.empty()) d.swatches = {{0.85f, 0.1f, 0.1f, 1}, {0.15f, 0.45f, 0.9f, 1}, {0.92f, 0.92f, 0.92f, 1}};
    return d;
}

// ============================================================================================
// [Popups]
// ============================================================================================

CareerBalance AddCareerBalance(const UiKit& ui, GameObject& canvas, const CareerRewardsData& d) {
    // Makes the two components that the wheel, the chain and the popups share, and returns both so
    // that later builders can wire themselves to them. The popup fields are still unset at this
    // point; AddCareerPopups fills them once the screens exist.
    World& world = ui.w;
    CareerBalance out;
    GameObject& holder = world.CreateObject(CreditManager::kObjectName, &canvas);
    auto& credits = holder.AddComponent<CreditManager>();
    out.credits = &credits;

    const AdsData ads = LoadAdsData(world);
    // The networks are configured before the component that shows their videos is created.
    ConfigureAdNetworks(world, ads);
    GameObject& videoObject = world.CreateObject("OvraReward", &canvas);
    auto& videos = videoObject.AddComponent<OvraReward>();
    // Both IDs and the test flag are handed over, so choosing between them is up to the component,
    // unlike on the police race screen.
    videos.RewardedID = ads.RewardedID;
    videos.TestID = ads.RewardedTestID;
    videos.isTest = ads.rewardedIsTest;
    videos.creditManager = &credits;
    // The same plainOffer is printed on the offer card in AddCareerPopups, so the text and the
    // component's amount come from one value.
    videos.SimpleReward = d.plainOffer;
    out.videos = &videos;
    return out;
}

// Second half of AddCareerBalance, kept apart because of the order on the canvas: the balance must
// exist before the screens that bind to it, and these cards must come after the screens they
// cover. Both members of b must be live, as they are dereferenced without a check.
void AddCareerPopups(const UiKit& ui, GameObject& canvas, const CareerRewardsData& d, const CareerBalance& b) {
    World& world = ui.w;
    OvraReward& videos = *b.videos.Get();
    CreditManager& credits = *b.credits.Get();
    // One pointer serves all three popups. A call to Popup overwrites it, so a card has to be
    // filled before the next popup is made.
    GameObject* card = nullptr;
    GameObject& offer = Popup(ui, canvas, "RewardMain", {1100, 520}, &card);
    ui.Label("Title", *card, {.term = "RewardOfferTitle", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {1000, 90},
                              .fontSize = 56, .color = kHighlightColor});
    // The amount is joined to the translated sentence here, so the label gets finished text and
    // not a term.
    ui.Label("Text", *card, {.text = GetLocalization(world).Translate("RewardOfferText") + " $ " +
                                     std::to_string(d.plainOffer),
                             .offset = {0, 30}, .size = {1000, 90}, .fontSize = 44});
    ui.MakeButton("WatchOffer", *card,
                  {.caption = "RewardWatch", .anchor = {0.5f, 0}, .offset = {-250, 50}, .size = {440, 120},
                   .color = kActionColor},
                  "ShowRewarded", Call(videos, &OvraReward::ShowRewarded));
    ui.MakeButton("CloseOffer", *card, {.caption = "CareerClose", .anchor = {0.5f, 0}, .offset = {250, 50},
                                        .size = {440, 120}},
                  "CloseOffer", Hide(offer));
    videos.RewardMain = &offer;

    GameObject& received = Popup(ui, canvas, "RewardReceived", {900, 520}, &card);
    ui.Label("Title", *card, {.term = "RewardReceivedTitle", .anchor = {0.5f, 1}, .offset = {0, -40},
                              .size = {800, 90}, .fontSize = 56, .color = kHighlightColor});
    // Built without text; the videos component holds the label and so can put in the amount of the
    // reward at hand.
    videos.RewardReceivedLabel =
        &ui.Label("RewardAmount", *card, {.offset = {0, 20}, .size = {800, 120}, .fontSize = 88, .color = kConfirmColor});
    ui.MakeButton("Collect", *card, {.caption = "RewardCollect", .anchor = {0.5f, 0}, .offset = {0, 50},
                                     .size = {440, 120}, .color = kActionColor},
                  "CloseReward", Hide(received));
    videos.RewardReceived = &received;

    GameObject& noAds = Popup(ui, canvas, "NoAds", {1000, 440}, &card);
    ui.Label("Text", *card, {.term = "NoAdsAvailable", .offset = {0, 70}, .size = {900, 160}, .fontSize = 48});
    ui.MakeButton("NoAdsClose", *card, {.caption = "Close", .anchor = {0.5f, 0}, .offset = {0, 50}, .size = {400, 120}},
                  "CloseNoAds", Hide(noAds));
    videos.NoAds = &noAds;
    // The no-ads card is shared: the videos and the balance point at the same object, so there is
    // one card to keep on top and one button that closes it.
    credits.NoAds = &noAds;
    credits.ReawrdPrompt = &offer;
}

// AddHelpButton finds this card by the names "HelpPopup" and "Card/HelpText", so renaming either
// object leaves the help buttons without effect or without their text. The hub's help is only the
// first content; a tap replaces it with the text that belongs to the button.
GameObject& AddHelpPopup(const UiKit& ui, GameObject& canvas) {
    GameObject* card = nullptr;
    GameObject& popup = Popup(ui, canvas, "HelpPopup", {1300, 640}, &card);
    ui.Label("HelpTitle", *card, {.term = "HelpTitle", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {1200, 90},
                                  .fontSize = 56, .color = kHighlightColor});
    ui.Label("HelpText", *card, {.term = "HelpHub", .offset = {0, 30}, .size = {1200, 300}, .fontSize = 40});
    ui.MakeButton("HelpClose", *card, {.caption = "Close", .anchor = {0.5f, 0}, .offset = {0, 40}, .size = {400, 120}},
                  "CloseHelp", Hide(popup));
    return popup;
}

// The parent is where the button sits; the canvas is where the help card is looked up, and must be
// the one given to AddHelpPopup. The term names the text this button shows, so one card serves the
// hub, the wheel and the chain.
void AddHelpButton(const UiKit& ui, GameObject& parent, GameObject& canvas, const std::string& name,
                   const std::string& term, Vec2 anchor, Vec2 offset) {
    // The card is found at the tap: it is built after the screens, so that it covers them.
    Button& b = ui.MakeButton(name, parent, {.anchor = anchor, .offset = offset, .size = {110, 110}}, "ShowHelp",
                              [ref = canvas.Ref(), term] {
                                  // The reference is resolved at the tap. If the canvas is gone or
                                  // has no help card, the tap does nothing.
                                  GameObject* c = ref.Get();
                                  GameObject* p = c ? c->FindChild("HelpPopup") : nullptr;
                                  if (!p) return;
                                  // The text is set before the card is shown, so the text of the
                                  // previous help does not appear first.
                                  SetTerm(p->FindChild("Card/HelpText"), term);
                                  p->SetActive(true);
                              });
    ui.Label("Label", b.GetGameObject(), {.text = "?", .size = {100, 100}, .fontSize = 60, .plain = true});
}

// ============================================================================================
// [Wheel]
// ============================================================================================

namespace {

// Ties the wheel to the shared balance in both directions: the labels join the lists of the
// credits, SpinWheel gets the wheel and the credits, and the videos get SpinWheel back. Expects
// the balance to exist already and d.pieces to hold at least two pieces, as LoadCareerRewards
// ensures.
GameObject& BuildWheelScreen(const UiKit& ui, GameObject& canvas, const CareerRewardsData& d, CareerBalance& b,
                             GameObject& canvasForHelp) {
    GameObject& screen = Screen(ui, canvas, "WheelScreen", "WheelTitle");
    ui.MakeButton("WheelClose", screen, {.caption = "CareerBack", .anchor = {0, 1}, .offset = {40, -40}, .size = {280, 110}},
                  "CloseWheel", Hide(screen));
    AddHelpButton(ui, screen, canvasForHelp, "WheelHelp", "HelpWheel", {1, 1}, {-40, -40});

    // The balance, on the left.
    ui.Label("WheelMoneyName", screen, {.term = "WheelMoney", .offset = {-640, 140}, .size = {480, 70}, .fontSize = 36});
    // The credits keep lists of labels, so this one joins the hub's money label and neither
    // replaces the other.
    b.credits->MoneyLabels.push_back(&ui.Label("WheelMoney", screen, {.offset = {-640, 70}, .size = {480, 80},
                                                                      .fontSize = 56, .color = kHighlightColor}));
    ui.Label("WheelStyleName", screen, {.term = "WheelStyle", .offset = {-640, -40}, .size = {480, 70}, .fontSize = 36});
    b.credits->StyleLabels.push_back(&ui.Label("WheelStyle", screen, {.offset = {-640, -110}, .size = {480, 80},
                                                                      .fontSize = 56, .color = kHighlightColor}));

    // The wheel: its pieces drawn as slices of a disc, the pointer turning over them. A radial
    // fill reaches the corners of its rectangle, so a disc of kSize sits in a square of
    // kSize / sqrt(2).
    constexpr float kSize = 700.0f;
    // 700 * 0.7071 is about 495. The half diagonal of a square with that side is 350, which is the
    // radius of a disc 700 across.
    constexpr float kDisc = kSize * 0.70710678f;
    GameObject& wheelObject = ui.Element("Wheel", screen, {0.5f, 0.5f}, {40, -40}, {kSize, kSize});
    // Larger than the slices by 22 and drawn before them, so only its edge remains visible as a
    // ring.
    ui.Picture("Rim", wheelObject, {.size = {kDisc + 22, kDisc + 22}, .color = kHighlightColor, .raycastTarget = false})
        .fillMethod = FillMethod::Radial360;
    // A whole turn is written as 0.9999, here as well as for the last slice and the cap.
    wheelObject.FindChild("Rim")->GetComponent<Image>()->SetFillAmount(0.9999f);
    auto& wheel = wheelObject.AddComponent<PickerWheel>();
    // The slices and labels below are drawn from the same list in the same order, so a piece's
    // index means the same in the component and in the picture.
    wheel.pieces = d.pieces;
    wheel.spinDuration = d.spinDuration;
    wheel.turns = d.turns;
    const size_t count = d.pieces.size();
    // Slice i shows between i / count and (i + 1) / count of a turn: the larger fills first.
    for (size_t k = count; k-- > 0;) {
        // With four pieces, slice 3 is drawn first and fills the whole turn, then slice 2 to 0.75,
        // slice 1 to 0.5 and slice 0 to 0.25. Each covers the start of the one before, so slice 2
        // stays visible only between 0.5 and 0.75.
        Image& slice = ui.Picture("Slice" + std::to_string(k), wheelObject,
                                  {.size = {kDisc, kDisc}, .color = kSliceColors[k % 4], .raycastTarget = false});
        slice.fillMethod = FillMethod::Radial360;
        // Start and direction have to agree with the labels below, whose angles begin at the top
        // and grow clockwise. Changing one without the other puts the labels on the wrong slices.
        slice.fillOrigin = 2;
        slice.fillClockwise = true;
        slice.SetFillAmount(k + 1 == count ? 0.9999f : static_cast<float>(k + 1) / static_cast<float>(count));
    }
    for (size_t i = 0; i < count; ++i) {
        // The middle of slice i, measured from the top. With four pieces, piece 0 is at 45 degrees
        // and piece 1 at 135.
        const float a = (static_cast<float>(i) + 0.5f) * 2.0f * kPi / static_cast<float>(count);
        const float r = kSize * 0.33f;
        // Sine gives x and cosine gives y, which is what makes the angle start at the top and run
        // clockwise. With r = 231, a label at 45 degrees lands at about (163, 163).
        ui.Label("Piece" + std::to_string(i), wheelObject,
                 {.text = d.pieces[i].Label, .offset = {r * std::sin(a), r * std::cos(a)}, .size = {150, 60},
                  .fontSize = 40, .plain = true});
    }
    GameObject& pointer = ui.Element("Pointer", wheelObject, {0.5f, 0.5f}, {0, 0}, {22, kSize * 0.47f});
    // The pivot is at the foot of the pointer, so it turns around the wheel's centre and not
    // around its own middle. Its length of 329 stays inside the disc's radius of 350.
    pointer.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    ui.Picture(pointer, "", Color::White()).raycastTarget = false;
    // Made after the pointer, so that it covers the pointer's foot at the centre.
    Image& cap = ui.Picture("Cap", wheelObject, {.size = {64, 64}, .color = Color::White(), .raycastTarget = false});
    cap.fillMethod = FillMethod::Radial360;
    cap.SetFillAmount(0.9999f);
    wheel.Pointer = &pointer;

    // The controls, on the right.
    auto& spin = screen.AddComponent<SpinWheel>();
    // SpinWheel sits between the controls and the wheel: the button calls it, and it holds both
    // the wheel to turn and the balance.
    spin.pickerWheel = &wheel;
    spin.creditManager = b.credits;
    ui.Label("SpinCost", screen, {.term = "WheelCost", .offset = {660, 200}, .size = {460, 70}, .fontSize = 34});
    Button& spinButton = ui.MakeButton("SpinButton", screen,
                                       {.offset = {660, 110}, .size = {460, 130}, .color = kActionColor}, "StartSpin",
                                       Call(spin, &SpinWheel::StartSpin));
    // The button is made without a caption and its label separately, so that SpinWheel can hold
    // the label and change its text.
    spin.ButtonLabel = &ui.Label("Label", spinButton.GetGameObject(), {.term = "WheelSpin", .size = {440, 120}, .fontSize = 48});
    spin.SpinButton = &spinButton;
    spin.SpinsLabel = &ui.Label("SpinsLabel", screen, {.offset = {660, 10}, .size = {460, 70}, .fontSize = 34});
    Button& watch = ui.MakeButton("WatchAdSpin", screen, {.caption = "WheelWatch", .offset = {660, -110}, .size = {460, 130},
                                                          .captionSize = 38},
                                  "ShowSpinRewarded", Call(*b.videos.Get(), &OvraReward::ShowSpinRewarded));
    spin.WatchAdButton = &watch;
    // Despite its name this field takes the SpinWheel component and not a button. It is set here
    // because the videos were created before there was a wheel.
    b.videos->SpinButton = &spin;
    return screen;
}

// ============================================================================================
// [Chain]
// ============================================================================================

GameObject& BuildChainScreen(const UiKit& ui, GameObject& canvas, const CareerRewardsData& d, CareerBalance& b,
                             GameObject& canvasForHelp) {
    GameObject& screen = Screen(ui, canvas, "ChainScreen", "ChainTitle");
    ui.MakeButton("ChainClose", screen, {.caption = "CareerBack", .anchor = {0, 1}, .offset = {40, -40}, .size = {280, 110}},
                  "CloseChain", Hide(screen));
    AddHelpButton(ui, screen, canvasForHelp, "ChainHelp", "HelpChain", {1, 1}, {-40, -40});
    ui.Label("ChainText", screen, {.term = "ChainText", .anchor = {0.5f, 1}, .offset = {0, -170}, .size = {1500, 80},
                                   .fontSize = 38});

    // The chain holds the videos and the videos hold the chain, set at the end of the loop's work
    // below. The amounts given here are also the ones printed on the cards.
    auto& chain = screen.AddComponent<RewardManager>();
    chain.reward = d.chain;
    chain.ovraReward = b.videos;
    for (int i = 0; i < RewardManager::kSteps; ++i) {
        const auto s = static_cast<size_t>(i);
        // The 2 is the middle index of five steps, so the cards sit at -680, -340, 0, 340 and 680
        // with 40 between them. Another number of steps needs another middle.
        GameObject& card = ui.Panel("Step" + std::to_string(i + 1), screen,
                                    {.offset = {(static_cast<float>(i) - 2.0f) * 340.0f, 20}, .size = {300, 440},
                                     .color = kCardColor});
        ui.Label("StepName", card, {.text = GetLocalization(ui.w).Translate("ChainStep") + " " + std::to_string(i + 1),
                                    .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {260, 70}, .fontSize = 36});
        ui.Label("Amount", card, {.text = "$ " + std::to_string(d.chain[s]), .offset = {0, 40}, .size = {260, 90},
                                  .fontSize = 52, .color = kHighlightColor});
        // All steps call the same method without a step number, so the chain itself has to know
        // which step is the current one.
        chain.RewardButtons[s] = &ui.MakeButton("Watch", card,
                                                {.caption = "ChainWatch", .anchor = {0.5f, 0}, .offset = {0, 30},
                                                 .size = {250, 110}, .captionSize = 38, .color = kActionColor},
                                                "ShowRewarded", Call(chain, &RewardManager::ShowRewarded));
        // Dims a step that is not open yet; its button is not interactable meanwhile.
        GameObject& blocker = ui.Panel("Blocker", card, {.size = {300, 440}, .color = kDimmerColor});
        // The blocker is made after the button and is as large as the card, so while it shows it
        // takes the taps meant for what lies below.
        blocker.GetComponent<Image>()->raycastTarget = true;
        // Stored at the same index as the step's button and amount; the three must stay in step.
        chain.ButtonBlocker[s] = &blocker;
    }
    b.videos->rewardManager = &chain;

    // Goes directly to the videos' OnClick and not through the chain, so this tap does not ask the
    // chain for a reward.
    ui.MakeButton("FreeCashButton", screen,
                  {.caption = "ChainFreeCash", .anchor = {0.5f, 0}, .offset = {0, 50}, .size = {620, 120},
                   .captionSize = 40},
                  "OnClick", Call(*b.videos.Get(), &OvraReward::OnClick));
    return screen;
}

// ============================================================================================
// [Welcome]
// ============================================================================================

WelcomeScreenJS& BuildWelcome(const UiKit& ui, GameObject& hubScreen, CareerHub& hub) {
    // The welcome event's offer: the hub's only way on until it is won. The first-run card
    // comes after it, over it.
    GameObject& offer = ui.Fill("WelcomeEvent", hubScreen, false);
    // Everything here is a child of the hub's screen made after the hub's buttons, so the offer
    // covers them while it shows.
    ui.Picture(offer, "", kScreenBackdrop);
    ui.Label("Title", offer, {.term = "WelcomeEventTitle", .anchor = {0.5f, 1}, .offset = {0, -120}, .size = {1500, 120},
                              .fontSize = 72, .color = kHighlightColor});
    ui.Label("Text", offer, {.term = "WelcomeEventText", .offset = {0, 110}, .size = {1500, 220}, .fontSize = 44});
    ui.Label("Prize", offer, {.text = "$ " + std::to_string(GoUnderground::kWelcomePrize), .offset = {0, -60},
                              .size = {600, 100}, .fontSize = 72, .color = kHighlightColor});
    auto& go = offer.AddComponent<GoUnderground>();
    // Set on this offer's own component, before the button that calls it is made.
    go.isWelcome = true;
    ui.MakeButton("WelcomeRace", offer, {.caption = "WelcomeRaceNow", .anchor = {0.5f, 0}, .offset = {-260, 120},
                                         .size = {480, 140}, .color = kActionColor},
                  "OnClickUGUI", Call(go, &GoUnderground::OnClickUGUI));
    // Not now: back to the city (the hub's own back button stays hidden until the win).
    ui.MakeButton("WelcomeLater", offer, {.caption = "WelcomeLater", .anchor = {0.5f, 0}, .offset = {260, 120},
                                          .size = {480, 140}},
                  "BackToWorld", Call(hub, &CareerHub::BackToWorld));
    // The first-run card.
    GameObject& first = ui.Fill("WelcomeScreen", hubScreen, false);
    ui.Picture(first, "", kScreenBackdrop);
    ui.Label("Title", first, {.term = "WelcomeTitle", .anchor = {0.5f, 1}, .offset = {0, -120}, .size = {1500, 120},
                              .fontSize = 72, .color = kHighlightColor});
    ui.Label("Text", first, {.term = "WelcomeText", .offset = {0, 40}, .size = {1500, 320}, .fontSize = 44});
    // The component sits on the hub's screen and not on the card, since the card starts hidden and
    // the component must be able to show it.
    auto& panel = hubScreen.AddComponent<WelcomeScreenJS>();
    Button& gotIt = ui.MakeButton("GotIt", first, {.caption = "WelcomeGotIt", .anchor = {0.5f, 0}, .offset = {0, 120},
                                                   .size = {480, 140}, .color = kActionColor});
    // GotIt goes on the button's own object, so the button is made first without a callback and
    // the listener is added afterwards.
    auto& got = gotIt.GetGameObject().AddComponent<GotIt>();
    got.panel = &panel;
    gotIt.onClick.AddListener("OnClick", Call(got, &GotIt::OnClick));
    panel.WelcomeScreen = &first;
    // Collects the hub's contents by name and skips a name that is not found. The wheel and chain
    // buttons must therefore be on the screen before this runs, which is why AddHubRewards makes
    // them first.
    for (const char* name : {"DragLine", "DriftLine", "BestTimeName", "BestTime", "WheelButton", "ChainButton"})
        if (GameObject* o = hubScreen.FindChild(name)) panel.OtherContents.push_back(o->Ref());

    auto& gate = hubScreen.AddComponent<WelcomeScreenNew>();
    // The gate gets the offer, while the panel above got the first-run card; the two components
    // work on the same hub screen.
    gate.myScreen = &offer;
    for (const char* line : {"DragLine", "DriftLine"}) {
        GameObject* o = hubScreen.FindChild(line);
        if (!o) continue;
        // A group on the whole line lets the gate treat the line and its children as one.
        gate.MissionList.push_back(&o->AddComponent<CanvasGroup>());
        for (const char* arrow : {"Prev", "Next"})
            if (GameObject* a = o->FindChild(arrow)) gate.Arrows.push_back(a->Ref());
    }
    // Without a back button on the hub the field stays unset.
    if (GameObject* back = hubScreen.FindChild("BackButton")) gate.BackButton = back->Ref();
    return panel;
}

// The profile card, offered once.
void BuildPlayerEdit(World& world, const UiKit& ui, GameObject& canvas, WelcomeScreenJS& panel) {
    // Fills the card with the name and picture controls and hands the popup to the welcome panel,
    // so that the panel can open it. The pictures come from the same list in menu.json that the
    // police race screen uses.
    GameObject* card = nullptr;
    GameObject& edit = Popup(ui, canvas, "PlayerEdit", {1200, 560}, &card);
    auto& details = card->AddComponent<GetPlayerDetails>();
    const DataFile menu = DataFile::Read(Localization::DataDir() / "menu.json", world.GetLog(), kOwner, "default pictures");
    details.PlayerPics = menu.Root().Texts("profilePics", {"PortraitRacer"});
    // Keeps at least one picture, since front() below must not be called on an empty list.
    if (details.PlayerPics.empty()) details.PlayerPics = {"PortraitRacer"};
    ui.Label("Title", *card, {.term = "ProfileTitle", .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {1000, 90},
                              .fontSize = 56, .color = kHighlightColor});
    details.PlayerPic = &ui.Picture("PlayerPic", *card, {.sprite = details.PlayerPics.front(), .anchor = {0, 1},
                                                          .offset = {60, -150}, .size = {200, 200}, .raycastTarget = false});
    details.PlayerLabel = &ui.Label("PlayerLabel", *card, {.anchor = {0, 1}, .offset = {300, -150}, .size = {840, 90},
                                                           .fontSize = 48, .align = TextAnchor::MiddleLeft, .plain = true});
    GameObject& fieldObj = ui.Picture("PlayerInput", *card, {.sprite = "InputField", .anchor = {0, 1}, .offset = {300, -260},
                                                              .size = {560, 100}, .color = {1, 1, 1, 0.95f}})
                               .GetGameObject();
    // The input component is added to the picture that forms its background; the typed text and
    // the hint are children of that picture, so they move with it.
    auto& field = fieldObj.AddComponent<InputField>();
    field.textComponent = &ui.Label("Text", fieldObj, {.size = {520, 90}, .fontSize = 44, .color = Color::Black()});
    field.placeholder = &ui.Label("Hint", fieldObj, {.term = "UsernameHint", .size = {520, 90},
                                                     .color = {0.45f, 0.45f, 0.45f, 1}});
    field.SetCharacterLimit(16);
    details.PlayerInput = &field;
    // The field runs from 300 to 860, so this button starts 40 after it and ends at 1140 on a card
    // 1200 wide.
    ui.MakeButton("SetNameButton", *card, {.caption = "SaveName", .anchor = {0, 1}, .offset = {900, -260},
                                           .size = {240, 100}, .captionSize = 36},
                  "SetName", Call(details, &GetPlayerDetails::SetName));
    ui.MakeButton("ClosePlayerEdit", *card, {.caption = "Close", .anchor = {0.5f, 0}, .offset = {0, 40}, .size = {320, 100}},
                  "ClosePlayerEdit", Hide(edit));
    panel.PlayerEdit = &edit;
}

}  // namespace

// ============================================================================================
// [Hub]
// ============================================================================================

void AddHubRewards(World& world, GameObject& canvas, GameObject& hubScreen, CareerHub& hub) {
    // The order of the calls matters. The hub's buttons come first, because the welcome part looks
    // them up; the balance precedes the wheel and the chain, which bind to it; the popups follow
    // last, so that they draw on top. Moving a call changes what is found or what is covered.
    const UiKit ui{world};
    const CareerRewardsData d = LoadCareerRewards(world);

    // Made without a callback, because the screen it opens does not exist yet; the listener is
    // added once the wheel has been built. The same holds for the chain button.
    Button& wheelButton = ui.MakeButton("WheelButton", hubScreen,
                                        {.caption = "CareerWheel", .anchor = {0, 0}, .offset = {40, 40},
                                         .size = {460, 120}, .captionSize = 40, .color = kActionColor});
    Button& chainButton = ui.MakeButton("ChainButton", hubScreen,
                                        {.caption = "CareerVideoRewards", .anchor = {1, 0}, .offset = {-40, 40},
                                         .size = {460, 120}, .captionSize = 40, .color = kActionColor});
    // Created before there is a balance, and added to the list of style labels as soon as the
    // credits exist.
    Text& style = ui.Label("StyleLabel", hubScreen, {.anchor = {1, 1}, .offset = {-40, -150}, .size = {420, 70},
                                                     .fontSize = 40, .align = TextAnchor::MiddleRight});
    // The help card is not on the canvas yet; the button looks for it only when tapped.
    AddHelpButton(ui, hubScreen, canvas, "HelpButton", "HelpHub", {0, 1}, {340, -40});
    WelcomeScreenJS& panel = BuildWelcome(ui, hubScreen, hub);

    // From here on the credits and videos exist, so labels can be registered and buttons bound to
    // them.
    CareerBalance b = AddCareerBalance(ui, canvas, d);
    b.credits->StyleLabels.push_back(&style);
    // The hub may have no money label; then only the wheel screen's label is in the list.
    if (Text* money = hub.MoneyLabel.Get()) b.credits->MoneyLabels.push_back(money);
    // The canvas is passed twice: once as the parent of the screen and once as the place where its
    // help button looks for the card.
    GameObject& wheel = BuildWheelScreen(ui, canvas, d, b, canvas);
    GameObject& chain = BuildChainScreen(ui, canvas, d, b, canvas);
    // Captures a reference that is resolved at the tap, so nothing happens if the screen no longer
    // exists.
    wheelButton.onClick.AddListener("ShowWheel", [ref = wheel.Ref()] {
        if (GameObject* o = ref.Get()) o->SetActive(true);
    });
    chainButton.onClick.AddListener("ShowChain", [ref = chain.Ref()] {
        if (GameObject* o = ref.Get()) o->SetActive(true);
    });
    // The cards the screens open come last, so that they cover them.
    AddCareerPopups(ui, canvas, d, b);
    AddHelpPopup(ui, canvas);
    // Built after the other popups, so the profile card lies over them when it is open.
    BuildPlayerEdit(world, ui, canvas, panel);
    // The favoured-event video from the hub's offer.
    if (GameObject* offer = hub.WinPoup.Get())
        if (GameObject* card = offer->FindChild("Card")) {
            // Added only if the hub has its offer and the offer has a child named "Card";
            // otherwise the button is left out and the rest works without it.
            ui.MakeButton("WatchForWin", *card, {.caption = "CareerWatchForWin", .offset = {0, -20}, .size = {600, 110},
                                                 .captionSize = 38, .color = kConfirmColor},
                          "ShowWinRewarded", Call(*b.videos.Get(), &OvraReward::ShowWinRewarded));
        }
}

}  // namespace sl::content
