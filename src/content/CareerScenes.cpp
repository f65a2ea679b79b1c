/*
 * Builds the object trees of the career hub and the results screen. Each builder makes a canvas
 * and a screen that starts hidden, adds the screen's component, stores in it references to the
 * labels, buttons and panels it is to update, and only then shows the screen. Button presses go
 * the other way, through calls bound to that component. Creation order matters in both builders,
 * because later objects are drawn over earlier ones. The reference check comes last, when every
 * field has been filled.
 */
#include "content/CareerScenes.h"

#include <string>

#include "career/CareerEvents.h"
#include "career/CareerHub.h"
#include "career/RankManager.h"
#include "career/StatsScreen.h"
#include "content/AudioObjects.h"
#include "content/CareerRewardScreens.h"
#include "content/CareerModeScenes.h"
#include "content/UiKit.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sl::content {

namespace {

// Fully opaque, unlike the offer's backdrop, since nothing else lies behind a screen.
const Color kBackdrop{0.03f, 0.03f, 0.05f, 1.0f};
const Color kLineColor{0.1f, 0.11f, 0.15f, 1.0f};
// At 0.97 alpha only about 3 percent of the hub shows through the offer.
const Color kOfferBackdrop{0.02f, 0.02f, 0.04f, 0.97f};

GameObject& MakeCanvas(World& world) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();
    return canvas;
}

// An arrow button with a plain sign on it.
Button& Arrow(const UiKit& ui, GameObject& parent, const char* name, const char* sign, Vec2 anchor, Vec2 offset,
              std::function<void()> call) {
    Button& b = ui.MakeButton(name, parent, {.anchor = anchor, .offset = offset, .size = {130, 130}}, name,
                              std::move(call));
    ui.Label("Label", b.GetGameObject(), {.text = sign, .size = {120, 120}, .fontSize = 64, .plain = true});
    return b;
}

void BuildLine(const UiKit& ui, GameObject& screen, CareerHub& hub, int line) {
    const bool drift = line == 1;
    GameObject& panel = ui.Panel(drift ? "DriftLine" : "DragLine", screen,
                                 {.offset = {drift ? 460.0f : -460.0f, 40}, .size = {820, 560}, .color = kLineColor});
    CareerHub::LineView& view = hub.Views[static_cast<size_t>(line)];
    ui.Label("LineName", panel,
             {.term = drift ? "CareerDriftLine" : "CareerDragLine", .anchor = {0.5f, 1}, .offset = {0, -30},
              .size = {500, 80}, .fontSize = 44, .color = kHighlightColor});
    // Place, Title and Prize get no term here, because their text depends on the event being shown
    // and comes through these view references.
    view.Place = &ui.Label("Place", panel,
                           {.anchor = {1, 1}, .offset = {-30, -30}, .size = {130, 80}, .fontSize = 36,
                            .align = TextAnchor::MiddleRight});
    view.Title = &ui.Label("Title", panel, {.anchor = {0.5f, 1}, .offset = {0, -140}, .size = {760, 90}, .fontSize = 52});
    view.Prize = &ui.Label("Prize", panel, {.offset = {0, 30}, .size = {760, 80}, .fontSize = 48, .color = kHighlightColor});
    view.WonBadge =
        &ui.Label("WonBadge", panel,
                  {.term = "CareerWon", .offset = {0, -70}, .size = {400, 70}, .fontSize = 40, .color = kConfirmColor})
             .GetGameObject();
    // Dims the card's middle while the event is out of reach; the race button says why.
    view.ContentLocked = &ui.Panel("ContentLocked", panel,
                                   {.offset = {0, 0}, .size = {760, 200}, .color = kDimmerColor, .active = false});
    // Made after the dimmer and as its sibling, so the button is neither covered by it nor hidden
    // along with it.
    Button& race = ui.MakeButton("RaceButton", panel, {.anchor = {0.5f, 0}, .offset = {0, 40}, .size = {440, 130},
                                                       .color = kActionColor},
                                 "PlayCard", Call(hub, &CareerHub::PlayCard, line));
    view.Race = &race;
    // The caption is a separate child object, kept in the view so that its text can change while
    // the button stays the same. The race term is just its starting text.
    view.Status = &ui.Label("Label", race.GetGameObject(), {.term = "CareerRaceNow", .size = {420, 120}, .fontSize = 44});
    Arrow(ui, panel, "Prev", "<", {0, 0}, {30, 40}, Call(hub, &CareerHub::Back, line));
    Arrow(ui, panel, "Next", ">", {1, 0}, {-30, 40}, Call(hub, &CareerHub::Fwd, line));
}

}  // namespace

void BuildCareerHubScene(World& world) {
    GameObject& canvas = MakeCanvas(world);
    const UiKit ui{world};
    AddAudioObjects(world, canvas);
    AddCareerMusic(world);

    // Created hidden so that the component added below does not run before its labels, views and
    // popup are set. Activating the screen earlier would let it start with empty references.
    GameObject& screen = ui.Fill("CareerHub", canvas, false);
    ui.Picture(screen, "", kBackdrop);
    auto& hub = screen.AddComponent<CareerHub>();
    hub.Lines = LoadCareerEvents(world);

    ui.Label("Heading", screen,
             {.term = "CareerTitle", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {700, 110}, .fontSize = 72,
              .color = kHighlightColor});
    ui.MakeButton("BackButton", screen,
                  {.caption = "CareerBack", .anchor = {0, 1}, .offset = {40, -40}, .size = {280, 110}}, "BackToWorld",
                  Call(hub, &CareerHub::BackToWorld));
    hub.MoneyLabel = &ui.Label("MoneyLabel", screen,
                               {.anchor = {1, 1}, .offset = {-40, -40}, .size = {420, 110}, .fontSize = 56,
                                .color = kHighlightColor, .align = TextAnchor::MiddleRight});
    // Both calls are needed: each fills its own entry of hub.Views, and the screen is shown only
    // after the two are complete.
    BuildLine(ui, screen, hub, 0);
    BuildLine(ui, screen, hub, 1);
    ui.Label("BestTimeName", screen,
             {.term = "CareerBestTime", .anchor = {0.5f, 0}, .offset = {-200, 50}, .size = {380, 80}, .fontSize = 40,
              .align = TextAnchor::MiddleRight});
    hub.BestTimeLabel = &ui.Label("BestTime", screen,
                                  {.anchor = {0.5f, 0}, .offset = {200, 50}, .size = {380, 80}, .fontSize = 40,
                                   .align = TextAnchor::MiddleLeft});

    // Has to come before the offer is built; buttons added to this screen later would be drawn on
    // top of the offer.
    AddCareerModeButtons(ui, screen, hub);

    // The offer of an event that is not favoured covers the whole hub.
    GameObject& offer = ui.Fill("WinPoup", screen, false);
    ui.Picture(offer, "", kOfferBackdrop);
    GameObject& card = ui.Panel("Card", offer, {.size = {1100, 560}, .color = kCardColor});
    ui.Label("Text", card, {.term = "CareerOfferText", .offset = {0, 150}, .size = {1020, 160}, .fontSize = 44});
    ui.MakeButton("RaceAnyway", card,
                  {.caption = "CareerRaceAnyway", .anchor = {0.5f, 0}, .offset = {-250, 50}, .size = {460, 130},
                   .color = kActionColor},
                  "WaitAndLoad", Call(hub, &CareerHub::WaitAndLoad));
    ui.MakeButton("CloseOffer", card,
                  {.caption = "CareerClose", .anchor = {0.5f, 0}, .offset = {250, 50}, .size = {460, 130}},
                  "CloseOffer", Call(hub, &CareerHub::CloseOffer));
    // The popup stays inactive, and this reference is how the hub reaches it. Its two buttons call
    // back into the same hub, so opening, accepting and closing all run through one component.
    hub.WinPoup = &offer;

    // The balance, the prize wheel, the reward chain, help and the welcome gate.
    AddHubRewards(world, canvas, screen, hub);

    // From here the hub can run, with its lines, views, labels, popup and rewards all in place.
    screen.SetActive(true);
    CheckSceneReferences(world, CareerHub::kScene);
}

// Follows the hub's order: hidden screen, component, references, then activation. Two components
// share the screen object: StatsScreen for the results rows and RankManager for the rank row
// beneath them.
void BuildStatsScene(World& world) {
    GameObject& canvas = MakeCanvas(world);
    const UiKit ui{world};
    AddAudioObjects(world, canvas);

    GameObject& screen = ui.Fill("StatsScreen", canvas, false);
    ui.Picture(screen, "", kBackdrop);
    auto& stats = screen.AddComponent<StatsScreen>();
    stats.RaceStatus = &ui.Label("RaceStatus", screen,
                                 {.anchor = {0.5f, 1}, .offset = {0, -70}, .size = {1000, 140}, .fontSize = 96,
                                  .color = kHighlightColor});
    // Pairs a caption term and an object name with the StatsScreen field that receives the value
    // label, so one loop can build every row. A new row needs only a table entry, but it also
    // pushes the rank row down.
    struct Row {
        const char* term;
        const char* name;
        Ref<Text> StatsScreen::*field;
    };
    const Row rows[] = {
        {"StatsPrize", "Money", &StatsScreen::MoneyLabel},
        {"StatsTime", "Time", &StatsScreen::TimeLabel},
        {"StatsPoints", "Points", &StatsScreen::PointsLabel},
        {"StatsTotalPoints", "StylePoints", &StatsScreen::StylePointsLabel},
    };
    float y = 170;
    for (const Row& r : rows) {
        // The caption takes the row name plus "Name", such as "MoneyName", which leaves the bare
        // "Money" for the value label that scripts look up.
        ui.Label(std::string(r.name) + "Name", screen,
                 {.term = r.term, .offset = {-280, y}, .size = {520, 90}, .fontSize = 48, .align = TextAnchor::MiddleRight});
        // The member access in r.field binds first, then stats.* selects that field, so each pass
        // stores its label in a different StatsScreen reference.
        stats.*r.field = &ui.Label(r.name, screen,
                                   {.offset = {280, y}, .size = {520, 90}, .fontSize = 52, .align = TextAnchor::MiddleLeft});
        // Rows sit at 170, 55, -60 and -175. The loop leaves y at -290, which the rank label,
        // track, bar and points below all use as their height.
        y -= 115;
    }
    // The career rank: its bar fills with the event's points.
    const CareerRewardsData rewards = LoadCareerRewards(world);
    // Added while the screen is still hidden, so the delay, count time and points target from the
    // data replace the component's defaults before it can run.
    auto& rank = screen.AddComponent<RankManager>();
    rank.PointsToNextRank = rewards.firstRankPoints;
    rank.myDelay = rewards.rankDelay;
    rank.CountSeconds = rewards.rankCountSeconds;
    rank.RankLabel = &ui.Label("RankLabel", screen, {.offset = {-280, y}, .size = {520, 90}, .fontSize = 48,
                                                     .color = kHighlightColor, .align = TextAnchor::MiddleRight});
    ui.Picture("RankTrack", screen, {.offset = {280, y}, .size = {520, 50}, .color = kTrackColor});
    // Has the same rectangle as the track and is drawn over it, so the unfilled part of the bar
    // shows the track. The points label comes after both to stay readable on top.
    Image& bar = ui.Picture("RankBar", screen, {.offset = {280, y}, .size = {520, 50}, .color = kActionColor});
    // Horizontal filling lets the bar show a fraction of its width without resizing its rectangle,
    // which would pull it off the track.
    bar.fillMethod = FillMethod::Horizontal;
    rank.RankBar = &bar;
    rank.BarLabel = &ui.Label("RankPoints", screen, {.offset = {280, y}, .size = {520, 50}, .fontSize = 32});

    ui.MakeButton("Continue", screen,
                  {.caption = "StatsContinue", .anchor = {0.5f, 0}, .offset = {0, 60}, .size = {480, 140},
                   .color = kActionColor},
                  "Continue", Call(stats, &StatsScreen::Continue));
    screen.SetActive(true);
    CheckSceneReferences(world, "Stats");
}

}  // namespace sl::content
