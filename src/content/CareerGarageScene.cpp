// The career garage and the career's language picker.
//
//   [Garage]   the car card, its two upgrade rows, the paint swatches, the career card
//   [Logo]     the language picker that opens the career
#include "content/CareerGarageScene.h"

#include <memory>
#include <string>

#include "career/CareerEvents.h"
#include "career/CareerStatsWidget.h"
#include "career/CreditManager.h"
#include "career/GameManager.h"
#include "career/GoUnderground.h"
#include "career/OvraReward.h"
#include "content/AudioObjects.h"
#include "content/CareerRewardScreens.h"
#include "content/UiKit.h"
#include "garage/CarUpgrade.h"
#include "garage/PaintPreview.h"
#include "garage/SelectColor.h"
#include "menus/LanguageChecker.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "profile/ProfileKeys.h"

namespace sl::content {

namespace {

const Color kBackdrop{0.03f, 0.03f, 0.05f, 1.0f};
const Color kRowColor{0.1f, 0.11f, 0.15f, 1.0f};

GameObject& MakeCanvas(World& world) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();
    return canvas;
}

// The career's event car: the drag strip's player cars (data/runway.json), by "SelectedIndex".
struct GarageCar {
    // These values stand in as a whole when the data lists no cars, and one by one when the chosen
    // car lacks a field.
    std::string CarName = "Vanta";
    Color color{0.85f, 0.1f, 0.1f, 1};
    float DefaultAccel = 50, DefaultSpeed = 130;
};

// Picks the car the player last selected: the stored index chooses an entry from the "players"
// list, and each field read from it falls back to the built-in car's value.
GarageCar ReadCar(World& world) {
    GarageCar car;
    const DataFile file = DataFile::Read(Localization::DataDir() / "runway.json", world.GetLog(), "CareerGarage",
                                         "using the built-in car");
    const std::vector<DataNode> players = file.Root().List("players");
    // Must come before the index is read, since an empty list has no entry that an index could
    // point to.
    if (players.empty()) return car;
    // The result is used on the list without another check, so this relies on StoredIndex to keep
    // it below players.size().
    const int32_t i = StoredIndex(world.Prefs(), world.GetLog(), "CareerGarage", keys::SelectedIndex, players.size(),
                                  "career cars");
    const DataNode& n = players[static_cast<size_t>(i)];
    // "CarName" wins over "name" when an entry has both. The text is more than a caption: it is
    // part of the preference key for the paint, so renaming a car in the data cuts it off from its
    // stored colour.
    car.CarName = n.Text(n.Has("CarName") ? "CarName" : "name", car.CarName);
    car.color = n.Colour("color", car.color);
    car.DefaultAccel = n.Number("DefaultAccel", car.DefaultAccel, -1e6f, 1e6f);
    // Read as a whole number from 1 to 1000, so the float fallback is cast to an integer on the
    // way in and the result back to float.
    car.DefaultSpeed = static_cast<float>(n.Int("MaxSpeed", static_cast<int32_t>(car.DefaultSpeed), 1, 1000));
    return car;
}

// Builds either row from one layout: speed chooses the object name, the title, and which slider
// and buy button of the component are filled; the other pair stays unset. The component is
// returned because the scene sets its Prompt later, once the prompt exists.
CarUpgrade& UpgradeRow(const UiKit& ui, GameObject& screen, const GarageCar& car, bool speed, float y) {
    GameObject& row = ui.Panel(speed ? "SpeedRow" : "AccelRow", screen,
                               {.offset = {300, y}, .size = {900, 200}, .color = kRowColor});
    auto& up = row.AddComponent<CarUpgrade>();
    up.CarName = car.CarName;
    // Exactly one of the two flags is true, and it must agree with the slider and button chosen
    // further down.
    up.isSpeed = speed;
    up.isAccel = !speed;
    up.DefaultAccel = car.DefaultAccel;
    up.DefaultSpeed = car.DefaultSpeed;
    // Every car starts its bars a third of the way: seven steps to the top.
    up.AcceSlderValue = 0.3f;
    up.SpeedSliderValue = 0.3f;
    ui.Label("Title", row, {.term = speed ? "GarageSpeed" : "GarageAccel", .anchor = {0, 1}, .offset = {30, -15},
                            .size = {500, 60}, .fontSize = 40, .align = TextAnchor::MiddleLeft});
    up.PriceLabel = &ui.Label("Price", row, {.anchor = {1, 1}, .offset = {-30, -15}, .size = {300, 60}, .fontSize = 40,
                                             .color = kHighlightColor, .align = TextAnchor::MiddleRight});
    // The slider draws its fill over a track of our own; its picture is only its rectangle.
    ui.Picture("Track", row, {.anchor = {0, 0}, .offset = {30, 62}, .size = {520, 16}, .color = {0.3f, 0.3f, 0.36f, 1},
                              .raycastTarget = false});
    // Fully transparent, but it still gives the slider its area. It is 50 high from 45 and the
    // track 16 high from 62, so both are centred at 70 and the fill runs along the track.
    GameObject& barObject = ui.Picture("Bar", row, {.sprite = "Slider", .anchor = {0, 0}, .offset = {30, 45},
                                                    .size = {520, 50}, .color = {0, 0, 0, 0}})
                                .GetGameObject();
    auto& bar = barObject.AddComponent<Slider>();
    bar.SetMinValue(0.0f);
    // On a range of 0 to 1, a start at 0.3 leaves 0.7 to fill, which over seven steps is 0.1 a
    // step.
    bar.SetMaxValue(1.0f);
    bar.interactable = false;  // it shows the car; the button buys
    (speed ? up.SpeedSlider : up.AccelSlider) = &bar;
    Button& buy = ui.MakeButton("Buy", row, {.caption = "CareerGarageBuy", .anchor = {1, 0}, .offset = {-30, 20},
                                             .size = {280, 90}, .captionSize = 38, .color = kActionColor},
                                "UpdateCar", Call(up, &CarUpgrade::UpdateCar));
    (speed ? up.SpeedBuyButton : up.AccelBuyButton) = &buy;
    return up;
}

}  // namespace

// ============================================================================================
// [Garage]
// ============================================================================================

void BuildCareerGarageScene(World& world) {
    GameObject& canvas = MakeCanvas(world);
    const UiKit ui{world};
    AddAudioObjects(world, canvas);
    AddCareerMusic(world);
    const CareerRewardsData d = LoadCareerRewards(world);
    // Read once and passed on, so the card, the paint key and both upgrade rows are sure to mean
    // the same car.
    const GarageCar car = ReadCar(world);

    // The screen stays inactive while it is built and is turned on near the end, so its components
    // have their fields and links before it comes up.
    GameObject& screen = ui.Fill("CareerGarage", canvas, false);
    ui.Picture(screen, "", kBackdrop);
    ui.Label("Heading", screen, {.term = "GarageTitle", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {900, 110},
                                 .fontSize = 68, .color = kHighlightColor});
    // Keep b for the rest of the build: its credits take the labels below, the prompt uses its
    // videos, and the popups get the whole of it.
    CareerBalance b = AddCareerBalance(ui, canvas, d);
    b.credits->MoneyLabels.push_back(&ui.Label("GarageMoney", screen, {.anchor = {1, 1}, .offset = {-40, -40},
                                                                       .size = {420, 90}, .fontSize = 52,
                                                                       .color = kHighlightColor,
                                                                       .align = TextAnchor::MiddleRight}));
    // The money label starts 40 below the top and is 90 high, so this one at 130 follows directly
    // under it.
    b.credits->StyleLabels.push_back(&ui.Label("GarageStyle", screen, {.anchor = {1, 1}, .offset = {-40, -130},
                                                                       .size = {420, 70}, .fontSize = 40,
                                                                       .align = TextAnchor::MiddleRight}));
    AddHelpButton(ui, screen, canvas, "HelpButton", "HelpGarage", {0, 1}, {40, -40});

    // The car card, painted by the swatches under it.
    ui.Label("CarName", screen, {.text = car.CarName, .offset = {-560, 300}, .size = {640, 90}, .fontSize = 56, .plain = true});
    // One material is shared by the preview and all swatches, so a colour set through a swatch is
    // the one the preview holds. The shared pointers keep it alive after this function returns.
    auto body = std::make_shared<Material>("CareerBody");
    body->SetColor("_Color", car.color);
    const std::string colorKey = keys::CarKey(car.CarName, keys::car::CareerColor);
    // The key is checked first so that a car with no stored paint keeps the colour from its data;
    // a stored index replaces that colour with its swatch.
    if (world.Prefs().HasKey(colorKey)) {
        const int32_t i = StoredIndex(world.Prefs(), world.GetLog(), "CareerGarage", colorKey.c_str(), d.swatches.size(),
                                      "swatches");
        body->SetColor("_Color", d.swatches[static_cast<size_t>(i)]);
    }
    Image& preview = ui.Picture("CarPreview", screen, {.offset = {-560, 120}, .size = {560, 240}, .color = car.color,
                                                       .raycastTarget = false});
    // The component gets both the material and the picture. The picture itself starts in the
    // data's colour, even when a stored swatch has already changed the material.
    auto& paint = preview.GetGameObject().AddComponent<PaintPreview>();
    paint.myMat = body;
    paint.picture = &preview;

    ui.Label("PaintName", screen, {.term = "GaragePaint", .offset = {-560, -40}, .size = {400, 70}, .fontSize = 40});
    GameObject& swatches = ui.Element("Swatches", screen, {0.5f, 0.5f}, {-560, -215}, {560, 260});
    auto& group = swatches.AddComponent<ToggleGroup>();
    // Lets the group stand with no swatch on, which is the right state for a car still in its data
    // colour.
    group.allowSwitchOff = true;
    // The grid has room for two rows of four, so swatches from the ninth on get no toggle.
    for (size_t i = 0; i < d.swatches.size() && i < 8; ++i) {
        // Columns are 135 apart around the centre: i = 0 gives x = -202.5 and i = 3 gives 202.5,
        // while i = 5 lands in the second column of the lower row at -67.5, -65. Swatches 110 wide
        // leave gaps of 25.
        const float x = (static_cast<float>(i % 4) - 1.5f) * 135.0f;
        const float y = i < 4 ? 65.0f : -65.0f;
        Image& swatch = ui.Picture("Swatch" + std::to_string(i), swatches,
                                   {.offset = {x, y}, .size = {110, 110}, .color = d.swatches[i]});
        GameObject& o = swatch.GetGameObject();
        auto& toggle = o.AddComponent<Toggle>();
        toggle.SetGroup(&group);
        auto& select = o.AddComponent<SelectColor>();
        select.myColor = d.swatches[i];
        // This index counts in the same list that the stored colour index is read against above,
        // so reordering the swatches in the data changes the paint of cars already painted.
        select.myColorIndex = static_cast<int>(i);
        select.myMat = body;
        select.myToggle = &toggle;
        select.myCarName = car.CarName;
        // A toggle also reports being switched off, which happens to the old swatch when another
        // is chosen; without the test of on, the old swatch would apply its colour too. The handle
        // is looked up at each call, so a component that is gone is skipped.
        toggle.onValueChanged.AddListener("OnClick", [ref = Ref<SelectColor>(&select)](bool on) {
            if (SelectColor* s = ref.Get(); s && on) s->OnClick();
        });
    }

    // The rows are 200 high with centres 220 apart, which leaves a gap of 20. Their Prompt is
    // still unset here and is filled in below.
    CarUpgrade& speedRow = UpgradeRow(ui, screen, car, true, 230);
    CarUpgrade& accelRow = UpgradeRow(ui, screen, car, false, 10);

    // The career card.
    GameObject& stats = ui.Panel("CareerStats", screen, {.offset = {300, -250}, .size = {900, 200}, .color = kRowColor});
    auto& widget = stats.AddComponent<CareerStatsWidget>();
    widget.Lines = LoadCareerEvents(world);
    ui.Label("Title", stats, {.term = "StatsWidgetTitle", .anchor = {0.5f, 1}, .offset = {0, -10}, .size = {400, 60},
                              .fontSize = 36, .color = kHighlightColor});
    // Each entry ties a heading to the widget member that receives its value label, through a
    // pointer to member. A new figure needs one entry here and a matching label field in the
    // widget. Cells 280 wide at steps of 300 leave gaps of 20.
    const struct {
        const char* term;
        const char* name;
        Ref<Text> CareerStatsWidget::*field;
        float x;
    } cells[] = {{"StatsWidgetRank", "Rank", &CareerStatsWidget::RankLabel, -300},
                 {"StatsWidgetPoints", "Points", &CareerStatsWidget::PointsLabel, 0},
                 {"StatsWidgetWon", "Won", &CareerStatsWidget::WonLabel, 300}};
    for (const auto& c : cells) {
        ui.Label(std::string(c.name) + "Name", stats, {.term = c.term, .offset = {c.x, 0}, .size = {280, 60}, .fontSize = 32});
        // The value label takes the plain name that scripts use, such as "Rank", while its heading
        // gets the suffix "Name" to keep the two apart.
        widget.*c.field = &ui.Label(c.name, stats, {.offset = {c.x, -60}, .size = {280, 70}, .fontSize = 44});
    }

    Button& toHub = ui.MakeButton("ToHub", screen, {.caption = "GarageToHub", .anchor = {1, 0}, .offset = {-40, 40},
                                                    .size = {420, 130}, .color = kActionColor});
    auto& go = toHub.GetGameObject().AddComponent<GoUnderground>();
    toHub.onClick.AddListener("OnClickUGUI", Call(go, &GoUnderground::OnClickUGUI));

    // Not enough money: said plainly, nothing bought. Built last, over the rows.
    GameObject& prompt = ui.Fill("GaragePrompt", screen, false);
    ui.Picture(prompt, "", {0.02f, 0.02f, 0.04f, 0.97f});
    // Both rows share this one prompt, so closing it serves whichever row opened it.
    speedRow.Prompt = &prompt;
    accelRow.Prompt = &prompt;
    GameObject& card = ui.Panel("Card", prompt, {.size = {1000, 440}, .color = kCardColor});
    ui.Label("Text", card, {.term = "GarageNoMoney", .offset = {0, 70}, .size = {900, 180}, .fontSize = 44});
    // The way to money from here: the plain video offer.
    ui.MakeButton("PromptCash", card, {.caption = "ChainFreeCash", .anchor = {0.5f, 0}, .offset = {-230, 50},
                                       .size = {440, 120}, .captionSize = 36, .color = kActionColor},
                  "OnClick", [prompt = prompt.Ref(), videos = b.videos] {
                      // The prompt is hidden before the offer starts, so it does not stay open
                      // behind whatever the offer brings up. Both objects are held by handle and
                      // tested, so either may be gone when the button is pressed.
                      if (GameObject* p = prompt.Get()) p->SetActive(false);
                      if (OvraReward* v = videos.Get()) v->OnClick();
                  });
    ui.MakeButton("PromptClose", card, {.caption = "Close", .anchor = {0.5f, 0}, .offset = {230, 50}, .size = {440, 120}},
                  "ClosePrompt", Hide(prompt));

    // The popups go under the canvas after the screen, so they lie above it and its prompt.
    AddCareerPopups(ui, canvas, d, b);
    AddHelpPopup(ui, canvas);
    screen.SetActive(true);
    // Runs last because it looks at the finished scene: a field filled in after this point would
    // still count as unset.
    CheckSceneReferences(world, "Garage");
}

// ============================================================================================
// [Logo]
// ============================================================================================

void BuildLogoScene(World& world) {
    GameObject& canvas = MakeCanvas(world);
    const UiKit ui{world};
    AddAudioObjects(world, canvas);
    // The picker opens the hub through the loading scene; a stored choice goes on at once.
    GetLoadingLevel(world).Level = "Underground";

    GameObject& screen = ui.Fill("Logo", canvas, false);
    ui.Picture(screen, "", kBackdrop);
    ui.Label("Title", screen, {.term = "LogoTitle", .anchor = {0.5f, 1}, .offset = {0, -120}, .size = {1400, 160},
                               .fontSize = 110, .color = kHighlightColor});
    auto& checker = screen.AddComponent<LanguageChecker>();
    // Two names work together here: this is the scene the checker opens, and the Level set above
    // is where that scene leads.
    checker.NextScene = "Loading";
    const Localization& loc = GetLocalization(world);
    // The order of this list matters: the loop below uses the position in it as the object number,
    // as myID and as the place in toggles.
    checker.Languages = loc.Languages();

    // Starts hidden, and nothing in this function shows it. It is handed to the checker, so a
    // stored choice can go on without the picker appearing.
    GameObject& selection = ui.Element("LanguageSelection", screen, {0.5f, 0.5f}, {0, -80}, {1200, 600}, false);
    ui.Label("Choose", selection, {.term = "LogoChoose", .anchor = {0.5f, 1}, .offset = {0, 0}, .size = {1000, 90},
                                   .fontSize = 48});
    auto& group = selection.AddComponent<ToggleGroup>();
    const auto count = static_cast<float>(checker.Languages.size());
    for (size_t i = 0; i < checker.Languages.size(); ++i) {
        // Centres the row for any number of languages: two stand at -230 and 230, three at -460, 0
        // and 460. Panels 420 wide leave gaps of 40.
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 460.0f;
        GameObject& choice = ui.Panel("Lang" + std::to_string(i), selection,
                                      {.offset = {x, 40}, .size = {420, 130}, .color = kButtonColor});
        ui.Label("Label", choice, {.text = loc.DisplayName(checker.Languages[i]), .offset = {30, 0}, .size = {340, 110},
                                   .fontSize = 44, .plain = true});
        GameObject& tick = ui.Element("Tick", choice, {0, 0.5f}, {20, 0}, {70, 70});
        ui.Picture(tick, "", kTrackColor);
        // The toggle sits on the small tick, while the button added below covers the whole panel,
        // so a press on the name selects the language too.
        auto& toggle = tick.AddComponent<Toggle>();
        toggle.SetGroup(&group);
        auto& select = choice.AddComponent<SelectLanguage>();
        select.myID = static_cast<int>(i);
        select.checker = &checker;
        ui.AddButton(choice).onClick.AddListener("OnClick", Call(select, &SelectLanguage::OnClick));
        // Pushed once per pass without any skip, so toggles[i] always belongs to Languages[i].
        checker.toggles.push_back(&toggle);
    }
    Button& go = ui.MakeButton("LogoContinue", selection, {.caption = "LogoContinue", .anchor = {0.5f, 0}, .offset = {0, 20},
                                                           .size = {480, 140}, .color = kActionColor});
    // The continue button uses the same component as the language panels. isContinue tells it
    // apart, and its myID is left at the default.
    auto& cont = go.GetGameObject().AddComponent<SelectLanguage>();
    cont.isContinue = true;
    cont.checker = &checker;
    go.onClick.AddListener("OnClick", Call(cont, &SelectLanguage::OnClick));
    checker.LanguageSelection = &selection;

    // Turned on only now, when the checker has its languages, its toggles and the selection
    // object; started earlier, it would find them empty.
    screen.SetActive(true);
    CheckSceneReferences(world, "Logo");
}

}  // namespace sl::content
