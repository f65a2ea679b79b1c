// The garage shop's screens, cameras and grant in the open world.
//
// Index:
//   [Settings]   data/garage.json
//   [Car page]   title, banner, details, balance, the browse bar
//   [Modify]     the modify menu
//   [Cosmetics]  the five cosmetic pages and their cards
//   [Upgrades]   the upgrade tab
//   [Popups]     the signature panel, the not-enough-money offer
//   [Cameras]    one per page, around the turntable
//   [Entry]      AddGarageScreen

#include "content/GarageObjects.h"

#include <string>
#include <vector>

#include "ads/OWReward.h"
#include "content/UiKit.h"
#include "garage/CarRoster.h"
#include "garage/CustomizeCard.h"
#include "garage/GarageManager.h"
#include "garage/SignatureCarTag.h"
#include "garage/SignatureGrant.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/Camera.h"
#include "progression/OWCreditManager.h"
#include "world/GameplayManager.h"

namespace sl::content {

namespace {

using keys::Cosmetic;

// ============================================================================================
// [Settings]
// ============================================================================================

struct ShopItem {
    // Shown as the card's face when its page has no colour swatches, as on the vinyl, rim and neon
    // pages; a swatch page never displays it.
    std::string name;
    // Zero means the item is free and PriceText shows it as such, whichever currency it is in.
    int32_t price = 0;
    // True prices the item in gold, false in money; Card passes it on as the card's isPro flag.
    bool gold = false;
};

// Where one page's camera stands and looks, relative to the turntable and in its rotation, so a
// page keeps its view if the garage spawn is moved or turned. The initial values are the fallback
// for keys absent from the data.
struct PageCamera {
    Vec3 offset{0, 1.5f, 6};
    Vec3 lookAt{0, 0.6f, 0};
    float fieldOfView = 45;
};

// The garage's tunable numbers. The initial values double as the built-in defaults, because
// LoadGarageSettings passes each field's current value as the fallback of its own read. Changing a
// number here therefore changes what a missing key gives.
struct GarageSettings {
    int32_t upgradePrice = 4500;
    float bannerSeconds = 1.6f;
    int32_t offerCoins = 2000;
    int32_t offerGold = 10;
    // Five lists, indexed by the integer value of the cosmetic kind. The position inside a list is
    // the item's index in the shop look, so inserting an entry in the middle moves every later
    // name and price to another item.
    std::vector<ShopItem> items[5];  // keys::Cosmetic order
    PageCamera modify, color, rim, neon, smoke;
};

// Reads a vector written as a list of three numbers. The fallback is itself handed over as three
// numbers, so an absent key passes the size check without a report; a list of another length, such
// as two numbers, is reported and replaced whole, never mixed with the fallback.
Vec3 ReadVec3(const DataNode& n, std::string_view key, const Vec3& fallback) {
    const std::vector<float> v = n.Numbers(key, {fallback.x, fallback.y, fallback.z});
    if (v.size() != 3) {
        n.Report(key, "must be three numbers; using the built-in value");
        return fallback;
    }
    return {v[0], v[1], v[2]};
}

// Starts from a default PageCamera and overwrites it field by field, so a section that gives only
// the field of view keeps the built-in offset and look-at point. The field of view is read with
// the range 10 to 120.
PageCamera ReadCamera(const DataNode& cams, const char* name) {
    PageCamera c;
    const DataNode n = cams.Section(name);
    c.offset = ReadVec3(n, "offset", c.offset);
    c.lookAt = ReadVec3(n, "lookAt", c.lookAt);
    c.fieldOfView = n.Number("fieldOfView", c.fieldOfView, 10, 120);
    return c;
}

// Fills a default GarageSettings from the data file, one field at a time, with the built-in value
// as each fallback. It returns by value; AddGarageScreen keeps the result only while it builds, so
// callbacks that outlive that call must copy what they need.
GarageSettings LoadGarageSettings(World& world) {
    GarageSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "garage.json", world.GetLog(), "OpenWorld",
                                         "the garage uses built-in prices");
    const DataNode j = file.Root();
    s.upgradePrice = j.Int("upgradePrice", s.upgradePrice, 0);
    s.bannerSeconds = j.Number("bannerSeconds", s.bannerSeconds, 0.2f, 10);
    const DataNode offer = j.Section("rewardedOffer");
    s.offerCoins = offer.Int("coins", s.offerCoins, 1);
    s.offerGold = offer.Int("gold", s.offerGold, 1);
    const DataNode items = j.Section("items");
    // The order of these names must match the order of keys::Cosmetic, because k is used as the
    // index into items and ItemOf later looks up with the kind's integer value. Swapping two names
    // would give one page the other's prices.
    const char* lists[5] = {"paints", "vinyls", "rims", "neons", "smoke"};
    // Every entry is appended, even one lacking a price, which then counts as 0. Keeping such
    // entries preserves the positions of those after them, and position is what ties an entry to
    // its item.
    for (int k = 0; k < 5; ++k)
        for (const DataNode& item : items.List(lists[k]))
            s.items[k].push_back({item.Text("name", ""), item.Int("price", 0, 0), item.Flag("gold", false)});
    const DataNode cams = j.Section("cameras");
    s.modify = ReadCamera(cams, "modify");
    s.color = ReadCamera(cams, "color");
    s.rim = ReadCamera(cams, "rim");
    s.neon = ReadCamera(cams, "neon");
    s.smoke = ReadCamera(cams, "smoke");
    return s;
}

// The shop's item i of a kind: its data entry, or a plain one named by its number.
ShopItem ItemOf(const GarageSettings& s, Cosmetic kind, size_t i) {
    // The number of items on a page comes from the shop look, not from this list, so the list may
    // be shorter. With two entries, index 3 falls past the end and becomes "#4", free and not
    // gold.
    const auto& list = s.items[static_cast<int>(kind)];
    if (i < list.size()) return list[i];
    return {"#" + std::to_string(i + 1), 0, false};
}

// Free is tested before the currency, so a gold item priced 0 also reads "FREE". Otherwise 4500 in
// money gives "4500 $" and 25 in gold gives "25 G".
std::string PriceText(const ShopItem& item) {
    if (item.price == 0) return "FREE";
    return std::to_string(item.price) + (item.gold ? " G" : " $");
}

constexpr Color kSolidPanel{0.06f, 0.07f, 0.1f, 1.0f};  // the set's sign never shows through
// Marks something already obtained: a purchased card's ribbon, and the finished state of a
// signature tag.
constexpr Color kOwnedRibbon{0.16f, 0.62f, 0.3f, 1.0f};
// The neutral dark tone, used for the empty part of a stat bar, the ribbon of an item not yet
// bought and the locked state of a signature tag.
constexpr Color kTrackBar{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Color kStepOff{0.3f, 0.3f, 0.34f, 1.0f};
constexpr Color kTabOff{0.18f, 0.2f, 0.26f, 0.95f};

// ============================================================================================
// [Car page]
// ============================================================================================

Image& Bar(const UiKit& ui, GameObject& parent, const char* label, const char* name, float y) {
    // Builds one stat row from three siblings: the label on the left, a dark track on the right,
    // and the fill on top. Only the fill is returned, since it is the only part that changes
    // later.
    ui.Label(std::string(name) + "Label", parent,
             {.term = label, .offset = {-150, y}, .size = {220, 50}, .fontSize = 30, .align = TextAnchor::MiddleLeft});
    ui.Picture(std::string(name) + "Track", parent, {.sprite = "Bar", .offset = {110, y}, .size = {290, 26}, .color = kTrackBar});
    // Same offset and size as the track, so a full bar covers the track exactly and a partial one
    // leaves the rest of it visible.
    Image& fill = ui.Picture(name, parent, {.sprite = "Bar", .offset = {110, y}, .size = {290, 26}, .color = kActionColor});
    // Horizontal fill lets the bar show a fraction of its width without resizing the picture, so
    // the layout stays fixed whatever the value.
    fill.fillMethod = FillMethod::Horizontal;
    fill.raycastTarget = false;
    return fill;
}

// Builds what the player sees while browsing cars and stores each changing widget in the manager,
// which drives them afterwards. The browse bar is a separate root under the screen, so it can be
// hidden while the title, details and balance stay.
void BuildCarPage(const UiKit& ui, GameObject& screen, GarageManager& g, GameplayManager& hub,
                  const GarageSettings& s) {
    g.GarageTitle = &ui.Label("GarageTitle", screen,
                              {.text = "GARAGE", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {700, 110},
                               .fontSize = 80, .color = kHighlightColor});

    GameObject& banner = ui.Panel("Banner", screen,
                                  {.anchor = {0.5f, 1}, .offset = {0, -170}, .size = {640, 110}, .color = kCardColor,
                                   .active = false});
    g.Banner = &banner;
    g.BannerText = &ui.Label("BannerText", banner, {.size = {600, 100}, .fontSize = 64, .color = kHighlightColor});
    auto& anim = banner.AddComponent<Animation>();
    // The clip's length sets how long the banner stays up, since the end callback below hides it.
    // The name is how the clip is played, so it must match the one the manager asks for.
    anim.AddClip("TextAnim", s.bannerSeconds);
    // Without this the animation could start by itself when the banner is activated, instead of
    // when it is asked to play.
    anim.playAutomatically = false;
    // The banner goes once its animation has run.
    anim.onEnd = [ref = banner.Ref()](const std::string&) {
        // The callback holds a handle rather than a plain reference, so if the banner has been
        // destroyed by then, Get gives null and nothing is touched.
        if (GameObject* b = ref.Get()) b->SetActive(false);
    };
    g.BannerAnim = &anim;

    GameObject& details = ui.Panel("DetailsMain", screen, {.anchor = {0, 1}, .offset = {40, -40}, .size = {560, 420}, .color = kSolidPanel});
    g.DetailsMain = &details;
    g.CarNameLabel = &ui.Label("CarNameLabel", details,
                               {.offset = {0, 150}, .size = {520, 80}, .fontSize = 52, .color = kHighlightColor, .plain = true});
    g.ClassLabel = &ui.Label("ClassLabel", details, {.offset = {0, 85}, .size = {520, 50}, .fontSize = 34});
    g.SpeedBar = &Bar(ui, details, "GarageStatSpeed", "SpeedBar", 10);
    g.TurboBar = &Bar(ui, details, "GarageStatTurbo", "TurboBar", -70);
    g.SuspensionBar = &Bar(ui, details, "GarageStatHandling", "SuspensionBar", -150);

    GameObject& credits = ui.Panel("CreditsArea", screen,
                                   {.anchor = {1, 1}, .offset = {-40, -40}, .size = {420, 160}, .color = kSolidPanel});
    ui.Picture("MoneyIcon", credits, {.sprite = "Money", .offset = {-150, 35}, .size = {60, 50}, .raycastTarget = false});
    ui.Picture("GoldIcon", credits, {.sprite = "Gold", .offset = {-150, -35}, .size = {50, 50}, .raycastTarget = false});
    Text& money = ui.Label("GarageMoneyLabel", credits, {.text = "0", .offset = {40, 35}, .size = {300, 60}, .fontSize = 44});
    Text& gold = ui.Label("GarageGoldLabel", credits, {.text = "0", .offset = {40, -35}, .size = {300, 60}, .fontSize = 44});
    g.CreditsArea = &credits;
    // The balance labels belong to the credit manager, not the garage manager, so that whoever
    // changes the balance can also update them. With no credit manager on the hub at this point,
    // both labels are left showing "0".
    if (OWCreditManager* balance = hub.creditsManager.Get()) {
        balance->GarageMoneyLabel = &money;
        balance->GarageGoldLabel = &gold;
    }

    // Parent of the browsing controls only. Hiding this one object removes back, previous, next,
    // buy, select, find, time and modify together.
    GameObject& browse = ui.Element("MainGarageMenu", screen, {0.5f, 0}, {0, 0}, {1920, 240});
    g.MainGarageMenu = &browse;
    ui.MakeButton("BackToGameButton", browse, {.caption = "Back", .anchor = {0, 0}, .offset = {40, 40}, .size = {360, 130}},
                  "BackToGame", Call(g, &GarageManager::BackToGame));
    Button& prev = ui.MakeButton("PreviousButton", browse, {.anchor = {0.5f, 0}, .offset = {-420, 40}, .size = {180, 130}},
                                 "Previous", Call(g, &GarageManager::Previous));
    ui.Label("Label", prev.GetGameObject(), {.text = "<", .size = {160, 120}, .fontSize = 72, .plain = true});
    Button& next = ui.MakeButton("NextButton", browse, {.anchor = {0.5f, 0}, .offset = {420, 40}, .size = {180, 130}},
                                 "Next", Call(g, &GarageManager::Next));
    ui.Label("Label", next.GetGameObject(), {.text = ">", .size = {160, 120}, .fontSize = 72, .plain = true});

    // Buy, select, find and time all use the same anchor, offset and size, so they are
    // alternatives for one place and only one should be active at a time. The manager keeps the
    // object of each for that switch. A change to this rectangle has to be made in all four.
    Button& buy = ui.MakeButton("BuyButton", browse,
                                {.anchor = {0.5f, 0}, .offset = {0, 40}, .size = {560, 130}, .color = kConfirmColor},
                                "BuyCar", Call(g, &GarageManager::BuyCar));
    g.BuyButton = &buy.GetGameObject();
    g.BuyIcon = &ui.Picture("BuyIcon", buy.GetGameObject(), {.sprite = "Money", .offset = {-220, 0}, .size = {70, 60}, .raycastTarget = false});
    // Label and price are separate texts inside the button, so the price can change from car to
    // car without composing a new sentence; the icon is kept for the same reason.
    g.BuyLabel = &ui.Label("BuyLabel", buy.GetGameObject(), {.offset = {-80, 0}, .size = {180, 110}, .fontSize = 44});
    g.PriceLabel = &ui.Label("PriceLabel", buy.GetGameObject(),
                             {.offset = {130, 0}, .size = {260, 110}, .fontSize = 44, .color = kHighlightColor});

    Button& select = ui.MakeButton("SelectButton", browse, {.anchor = {0.5f, 0}, .offset = {0, 40}, .size = {560, 130}},
                                   "SelectCar", Call(g, &GarageManager::SelectCar));
    g.SelectButton = &select.GetGameObject();
    g.SelectLabel = &ui.Label("SelectLabel", select.GetGameObject(), {.size = {540, 120}, .fontSize = 48});

    g.FindButton = &ui.MakeButton("FindButton", browse,
                                  {.caption = "GarageFind", .anchor = {0.5f, 0}, .offset = {0, 40}, .size = {560, 130},
                                   .captionSize = 38, .active = false},
                                  "FindWeeklyCar", Call(g, &GarageManager::ShowFindHint))
                        .GetGameObject();
    g.TimeButton = &ui.MakeButton("TimeButton", browse,
                                  {.caption = "GarageTimer", .anchor = {0.5f, 0}, .offset = {0, 40}, .size = {560, 130},
                                   .captionSize = 38, .active = false},
                                  "ShowTimerHint", Call(g, &GarageManager::ShowTimerHint))
                        .GetGameObject();
    // A child of the screen, not of the browse bar, so it can be shown while the bar is hidden. It
    // runs the same BackToGame call as the bar's back button. It sits just below the balance
    // panel: that starts 40 down and is 160 high, ending at 200, and this starts at 220.
    g.LeaveButton = &ui.MakeButton("LeaveGarageButton", screen,
                                   {.caption = "GarageLeave", .anchor = {1, 1}, .offset = {-40, -220}, .size = {420, 100},
                                    .captionSize = 36, .active = false},
                                   "BackToGame", Call(g, &GarageManager::BackToGame))
                         .GetGameObject();
    g.ModifyButton = &ui.MakeButton("ModifyButton", browse,
                                    {.caption = "GarageModify", .anchor = {1, 0}, .offset = {-40, 40}, .size = {360, 130}},
                                    "ToModifyMain", Call(g, &GarageManager::ToModifyMain));
}

// ============================================================================================
// [Modify]
// ============================================================================================

void BuildModifyMenu(const UiKit& ui, GameObject& screen, GarageManager& g) {
    // Created inactive; it takes the same strip at the bottom of the screen as the browse bar, so
    // the two must not be shown together.
    GameObject& menu = ui.Element("CustomizationMain", screen, {0.5f, 0}, {0, 0}, {1920, 240}, false);
    g.CustomizationMain = &menu;
    // One row of the menu: the object's name, its caption, the name given to the click action, and
    // the manager method it runs. Adding a button means adding a row; its place follows from its
    // position in the table.
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
        void (GarageManager::*call)();
    };
    const Entry entries[] = {
        {"ModifyBackButton", "Back", "Back", &GarageManager::Back},
        {"PaintButton", "GaragePaint", "ToColors", &GarageManager::ToColors},
        {"VinylsButton", "GarageVinyls", "ToVinyls", &GarageManager::ToVinyls},
        {"WheelsButton", "GarageWheels", "ToRims", &GarageManager::ToRims},
        {"NeonsButton", "GarageNeons", "ToNeons", &GarageManager::ToNeons},
        {"SmokeButton", "GarageSmoke", "ToSmoke", &GarageManager::ToSmoke},
        {"UpgradesButton", "GarageUpgrades", "ToUpgrades", &GarageManager::ToUpgrades},
    };
    // Buttons are 240 wide at steps of 260, which leaves gaps of 20. The seventh starts at 60 +
    // 260 * 6 = 1620 and ends at 1860, inside the 1920 strip, so an eighth would not fit without
    // changing the step.
    for (size_t i = 0; i < std::size(entries); ++i)
        ui.MakeButton(entries[i].name, menu,
                      {.caption = entries[i].caption, .anchor = {0, 0}, .offset = {60.0f + 260.0f * float(i), 40},
                       .size = {240, 130}, .captionSize = 38},
                      entries[i].op, Call(g, entries[i].call));
}

// ============================================================================================
// [Cosmetics]
// ============================================================================================

struct CardSlot {
    // Grid place counted from the bottom left: row 0 is the lowest.
    int column, row;
};

// One card: its face (a swatch or the item's name), its price ribbon, its equipped tick and its
// buy button (all cards of a page share the buy button's place; one shows at a time).
CustomizeCard& Card(const UiKit& ui, GameObject& parent, GameObject& buyParent, GarageManager& g, Cosmetic kind,
                    int index, const ShopItem& item, const Color* swatch, CardSlot at, std::vector<ObjectRef>& ticks) {
    // The index makes the name unique within a page, but cards on different pages share names, so
    // a lookup by name has to start from the right page.
    const std::string name = "Card" + std::to_string(index);
    // Cards start at x 380 to clear the page's back button, which ends at 340. Column 7 begins at
    // 380 + 185 * 7 = 1675 and ends at 1845, so eight columns fill the 1920 page. Rows are 175
    // apart.
    GameObject& card = ui.Panel(name, parent,
                                {.anchor = {0, 0}, .offset = {380.0f + 185.0f * float(at.column), 40.0f + 175.0f * float(at.row)},
                                 .size = {170, 160}, .color = kButtonColor});
    // The whole card is the button; the pictures on top of it switch off raycastTarget so that
    // they do not take the tap meant for it.
    Button& tap = ui.AddButton(card);
    if (swatch) {
        Image& face = ui.Picture("Face", card, {.sprite = "Swatch", .offset = {0, 22}, .size = {140, 96}, .color = *swatch});
        face.raycastTarget = false;
    } else {
        ui.Label("Face", card, {.text = item.name, .offset = {0, 22}, .size = {160, 96}, .fontSize = 30, .plain = true});
    }
    Image& ribbon = ui.Picture("Ribbon", card, {.sprite = "Ribbon", .anchor = {0.5f, 0}, .size = {170, 44}, .color = kTrackBar});
    ribbon.raycastTarget = false;
    Text& ribbonText = ui.Label("RibbonText", ribbon.GetGameObject(), {.text = PriceText(item), .size = {160, 40}, .fontSize = 28});
    Image& tick = ui.Picture("Equipped", card, {.sprite = "Tick", .anchor = {1, 1}, .offset = {-6, -6}, .size = {34, 34},
                                                .color = kHighlightColor, .raycastTarget = false, .active = false});
    // Added for every card in index order, so a tick's position in the list equals its item's
    // index. Skipping a card here would shift the equipped mark of all that follow.
    ticks.push_back(&tick.GetGameObject());

    auto& c = card.AddComponent<CustomizeCard>();
    // The conversion goes through the integer value, so ButtonType must number its cosmetic
    // entries exactly as keys::Cosmetic does. Reordering either enum alone would make cards act on
    // the wrong kind of item.
    c.buttonType = static_cast<ButtonType>(static_cast<int>(kind));
    c.MyIndex = index;
    // Price and currency come from the same ShopItem as the ribbon and buy button texts, which
    // keeps the card's numbers in step with what is displayed.
    c.Price = item.price;
    c.isPro = item.gold;
    // The card recolours its ribbon itself, so it gets the picture, the text and both colours: the
    // default tone matches the one the ribbon was built with.
    c.Ribbon = &ribbon;
    c.RibbonText = &ribbonText;
    c.DefaultColor = kTrackBar;
    c.PurchasedColor = kOwnedRibbon;
    c.garageManager = &g;
    tap.onClick.AddListener("SelectOrShow", Call(c, &CustomizeCard::SelectOrShow));

    // Parented to buyParent instead of the card, because its place is fixed on the page and not
    // relative to the card. It starts hidden, as do those of the other cards, which lie on exactly
    // the same spot.
    Button& buy = ui.MakeButton("BuyItem" + std::to_string(index), buyParent,
                                {.anchor = {1, 0}, .offset = {-40, 400}, .size = {360, 110}, .color = kConfirmColor,
                                 .active = false},
                                "Buy", Call(c, &CustomizeCard::Buy));
    // The translated word and the price are joined once, while building, and stored as finished
    // text; the label holds no term that could be looked up again later.
    ui.Label("Label", buy.GetGameObject(),
             {.text = GetLocalization(ui.w).Translate("GarageBuy") + "  " + PriceText(item), .size = {340, 100},
              .fontSize = 40, .plain = true});
    c.BuyButton = &buy.GetGameObject();
    return c;
}

// Every card's other buy buttons are the rest of its page's.
void LinkBuyButtons(std::vector<CustomizeCard*>& cards) {
    // Must run after all cards of a page exist, since Card is what sets BuyButton. Each card gets
    // all buttons but its own, so with eight cards each list holds seven, and showing one card's
    // button can hide the others.
    for (CustomizeCard* c : cards)
        for (CustomizeCard* o : cards)
            if (o != c) c->OtherBuyButtons.push_back(o->BuyButton);
}

// The common frame of a cosmetic or upgrade page: a hidden root along the bottom of the screen
// with a back button at the left. Callers place their own content to the right of that button.
GameObject& Page(const UiKit& ui, GameObject& screen, const char* name, GarageManager& g) {
    GameObject& page = ui.Element(name, screen, {0.5f, 0}, {0, 0}, {1920, 520}, false);
    ui.MakeButton("PageBackButton", page, {.caption = "Back", .anchor = {0, 0}, .offset = {40, 40}, .size = {300, 120}},
                  "Back", Call(g, &GarageManager::Back));
    return page;
}

// A page of one list in rows of eight: paints and smoke colours as swatches, the others by name.
void ListPage(const UiKit& ui, GameObject& screen, GarageManager& g, const char* name, ObjectRef& panel,
              Cosmetic kind, size_t count, const std::vector<Color>* swatches, const GarageSettings& s,
              std::vector<ObjectRef>& ticks) {
    GameObject& page = Page(ui, screen, name, g);
    // The panel parameter refers to the manager's own field for this page, so this assignment is
    // what lets the manager open and close it.
    panel = &page;
    std::vector<CustomizeCard*> cards;
    // The index gives both the item and its place: item 9 goes to column 1, row 1, at offset 565,
    // 215. When swatches are given they are read at the same index, so the list needs at least
    // count colours; the callers pass the size of that very list.
    for (size_t i = 0; i < count; ++i)
        cards.push_back(&Card(ui, page, page, g, kind, int(i), ItemOf(s, kind, i), swatches ? &(*swatches)[i] : nullptr,
                              {int(i % 8), int(i / 8)}, ticks));
    LinkBuyButtons(cards);
}

void BuildCosmetics(const UiKit& ui, GameObject& screen, GarageManager& g, const CarLook& shop, const GarageSettings& s) {
    // Page sizes come from the shop look, so adding a paint there adds a card even when the data
    // file has no entry for it. Each page has its own tick list, because indices restart at 0 for
    // each kind.
    ListPage(ui, screen, g, "ColorsMain", g.ColorsMain, Cosmetic::Color, shop.Colors.size(), &shop.Colors, s, g.ColorToggles);
    ListPage(ui, screen, g, "VinylsMain", g.VinylsMain, Cosmetic::Vinyl, shop.Vinyls.size(), nullptr, s, g.VinylToggles);
    ListPage(ui, screen, g, "NeonMain", g.NeonMain, Cosmetic::Neon, shop.Neons.size(), nullptr, s, g.NeonToggles);
    ListPage(ui, screen, g, "SmokeMain", g.SmokeMain, Cosmetic::Smoke, shop.SmokeColors.size(), &shop.SmokeColors, s,
             g.SmokeToggles);
    // Wheels: the basic sets and the pro sets on two tabs, in the same places.
    GameObject& page = Page(ui, screen, "RimMain", g);
    g.RimMain = &page;
    GameObject& basic = ui.Fill("BasicRims", page);
    // Created inactive while the basic tab is active, so the wheel page first opens on the basic
    // sets.
    GameObject& pro = ui.Fill("ProRims", page, false);
    g.BasicRims = &basic;
    g.ProRims = &pro;
    // Rounds up, so an odd count puts the extra set on the basic tab. Five rims give half = 3:
    // indices 0 to 2 are basic, 3 and 4 are pro.
    const size_t half = (shop.Rims.size() + 1) / 2;
    std::vector<CustomizeCard*> cards;
    for (size_t i = 0; i < shop.Rims.size(); ++i) {
        const bool isBasic = i < half;
        // The pro tab counts its columns from zero again, so rim 3 of five lands in column 0. The
        // card still carries the full index 3, which is what selects the rim, its price and its
        // tick.
        const int col = int(isBasic ? i : i - half);
        // The buy button's parent is the page, not the tab, so its place does not depend on which
        // tab holds the card. Both tabs use row 0 only, because a second row would start at y 215,
        // where the tab buttons are.
        cards.push_back(&Card(ui, isBasic ? basic : pro, page, g, Cosmetic::Rim, int(i), ItemOf(s, Cosmetic::Rim, i), nullptr,
                              {col % 8, 0}, g.RimToggles));
    }
    // Links the cards of both tabs as one group, since their buy buttons share one place on the
    // page.
    LinkBuyButtons(cards);
    // The number bound to the call picks the tab: 0 for basic here, 1 for pro below.
    ui.MakeButton("BasicTab", page, {.caption = "GarageBasic", .anchor = {0, 0}, .offset = {380, 215}, .size = {270, 110}},
                  "ShowRimTab", Call(g, &GarageManager::ShowRimTab, 0));
    ui.MakeButton("ProTab", page, {.caption = "GaragePro", .anchor = {0, 0}, .offset = {670, 215}, .size = {270, 110}},
                  "ShowRimTab", Call(g, &GarageManager::ShowRimTab, 1));
}

// ============================================================================================
// [Upgrades]
// ============================================================================================

void BuildUpgrades(const UiKit& ui, GameObject& screen, GarageManager& g) {
    GameObject& page = Page(ui, screen, "UpgradesMain", g);
    g.UpgradesMain = &page;
    struct Tab {
        const char* name;
        const char* op;
        void (GarageManager::*call)();
    };
    // The rows must follow the order of UpgradeType, because the loop below takes each tab's title
    // from its position. A row out of place would show one upgrade's title and open another's
    // details.
    const Tab tabs[kUpgradeTypeCount] = {
        {"EngineTab", "ShowEngineUpgradeDetails", &GarageManager::ShowEngineUpgradeDetails},
        {"TurboTab", "ShowTurboUpgradeDetails", &GarageManager::ShowTurboUpgradeDetails},
        {"NitroTab", "ShowNitroUpgradeDetails", &GarageManager::ShowNitroUpgradeDetails},
        {"ECUTab", "ShowECUUpgradeDetails", &GarageManager::ShowECUUpgradeDetails},
        {"SuspensionTab", "ShowSuspensionUpgradeDetails", &GarageManager::ShowSuspensionUpgradeDetails},
    };
    for (int i = 0; i < kUpgradeTypeCount; ++i) {
        // Five tabs at steps of 300 start at 380; the last begins at 1580 and ends at 1860, within
        // the page.
        Button& tab = ui.MakeButton(tabs[i].name, page,
                                    {.anchor = {0, 0}, .offset = {380.0f + 300.0f * float(i), 290}, .size = {280, 100}},
                                    tabs[i].op, Call(g, tabs[i].call));
        ui.Label("Label", tab.GetGameObject(),
                 {.text = UpgradeTitle(static_cast<UpgradeType>(i)), .size = {260, 90}, .fontSize = 34, .plain = true});
        // Pushed in UpgradeType order, so the list can be indexed by upgrade type to find the tab
        // to highlight.
        g.UpgradesButtons.push_back(&tab);
    }
    // Selected and default tabs use the same sprite, so only the two colours tell them apart.
    g.SelectedSprite = "Button";
    g.DefaultSprite = "Button";
    g.SelectedColor = kActionColor;
    g.DefaultColor = kTabOff;
    g.UpgradeTitleLabel = &ui.Label("UpgradeTitleLabel", page,
                                    {.anchor = {0, 0}, .offset = {380, 200}, .size = {420, 70}, .fontSize = 52,
                                     .color = kHighlightColor, .align = TextAnchor::MiddleLeft});
    g.MainLevelLabel = &ui.Label("MainLevelLabel", page,
                                 {.anchor = {0, 0}, .offset = {380, 120}, .size = {420, 60}, .fontSize = 40,
                                  .align = TextAnchor::MiddleLeft});
    // This array and the one below run in parallel, and both follow the upgrade order of the tabs.
    const char* stepSprites[kUpgradeTypeCount] = {"StepEngine", "StepTurbo", "StepNitro", "StepECU", "StepSuspension"};
    std::vector<std::string>* lists[kUpgradeTypeCount] = {&g.EngineSprites, &g.TurboSprites, &g.NitroSprites,
                                                          &g.ECUSprites, &g.SuspensionSprites};
    // Builds sprite names by appending the step counted from 1, so the engine list starts
    // "StepEngine1", "StepEngine2". Each list ends up with kMaxUpgradeSteps names, one for each
    // step picture made below.
    for (int t = 0; t < kUpgradeTypeCount; ++t)
        for (int i = 0; i < kMaxUpgradeSteps; ++i) lists[t]->push_back(std::string(stepSprites[t]) + std::to_string(i + 1));
    // Each step gets a picture and a narrow bar under it in the same column, pushed together so
    // that one index addresses both. The pictures are made without a sprite, because the same ones
    // serve every upgrade type.
    for (int i = 0; i < kMaxUpgradeSteps; ++i) {
        g.VImages.push_back(&ui.Picture("Step" + std::to_string(i + 1), page,
                                        {.anchor = {0, 0}, .offset = {840.0f + 110.0f * float(i), 110}, .size = {90, 90},
                                         .color = kButtonColor, .raycastTarget = false}));
        g.VLevels.push_back(&ui.Picture("Pip" + std::to_string(i + 1), page,
                                        {.sprite = "Bar", .anchor = {0, 0}, .offset = {840.0f + 110.0f * float(i), 70},
                                         .size = {90, 20}, .raycastTarget = false}));
    }
    g.VUpdatedColor = kActionColor;
    g.VDefaultColor = kStepOff;
    Button& buy = ui.MakeButton("UpgradeButton", page,
                                {.anchor = {0, 0}, .offset = {1440, 60}, .size = {420, 180}, .color = kConfirmColor},
                                "UpgradeCar", Call(g, &GarageManager::UpgradeCar));
    ui.Label("Label", buy.GetGameObject(), {.term = "GarageUpgrade", .offset = {0, 35}, .size = {400, 80}, .fontSize = 44});
    g.UpgradePriceLabel = &ui.Label("UpgradePriceLabel", buy.GetGameObject(),
                                    {.offset = {0, -45}, .size = {400, 60}, .fontSize = 38, .color = kHighlightColor});
    // Keeps the Button itself, not just its object, so the manager can work with it as a button.
    g.upgradeButton = &buy;
}

// ============================================================================================
// [Popups]
// ============================================================================================

void BuildSignatureMenu(const UiKit& ui, GameObject& screen, GarageManager& g, GameplayManager& hub) {
    // Needs g.SignatureCar to be set already, because every tag takes its car from there;
    // AddGarageScreen fills that in before calling the builders.
    GameObject& menu = ui.Panel("SignatureCarMenu", screen, {.size = {1500, 640}, .color = kCardColor, .active = false});
    g.SignatureCarMenu = &menu;
    ui.Label("Title", menu, {.term = "GarageSignatureTitle", .offset = {0, 250}, .size = {1400, 90}, .fontSize = 50,
                             .color = kHighlightColor});
    for (int i = 0; i < SignatureCarTag::kTagCount; ++i) {
        // Tags are 220 wide at steps of 250. Six of them run from -625 to 625, which is centred on
        // the 1500 wide panel; another count would need a different start.
        GameObject& tagObj = ui.Panel("SignatureTag" + std::to_string(i + 1), menu,
                                      {.offset = {-625.0f + 250.0f * float(i), -10}, .size = {220, 320}, .color = kButtonColor});
        auto& tag = tagObj.AddComponent<SignatureCarTag>();
        tag.myTagIndex = i;
        tag.CarData = g.SignatureCar;
        tag.CornerTag = &ui.Picture("CornerTag", tagObj, {.sprite = "Badge", .anchor = {1, 1}, .offset = {-8, -8},
                                                          .size = {40, 40}, .raycastTarget = false})
                             .GetGameObject();
        ui.Label("Number", tagObj, {.text = std::to_string(i + 1), .offset = {0, 100}, .size = {200, 80}, .fontSize = 60});
        tag.AvailableEffect = &ui.Picture("AvailableEffect", tagObj,
                                          {.offset = {0, 10}, .size = {200, 40}, .color = kHighlightColor,
                                           .raycastTarget = false, .active = false})
                                   .GetGameObject();
        // Watch, complete and locked share one rectangle in the tag and stand for its three
        // states. Only the locked one starts active, so a tag reads as locked until it updates
        // itself.
        Button& watch = ui.MakeButton("WatchButton", tagObj,
                                      {.caption = "GarageWatch", .offset = {0, -80}, .size = {200, 110},
                                       .captionSize = 36, .color = kConfirmColor, .active = false},
                                      "WatchVideo", Call(tag, &SignatureCarTag::WatchVideo));
        tag.WatchButton = &watch.GetGameObject();
        // A plain panel, not a button, as is the locked one: neither has an action to run.
        GameObject& done = ui.Panel("CompleteButton", tagObj, {.offset = {0, -80}, .size = {200, 110}, .color = kOwnedRibbon,
                                                                .active = false});
        ui.Label("Label", done, {.term = "GarageDone", .size = {190, 100}, .fontSize = 36});
        tag.CompleteButton = &done;
        GameObject& locked = ui.Panel("LockedButton", tagObj, {.offset = {0, -80}, .size = {200, 110}, .color = kTrackBar});
        ui.Label("Label", locked, {.term = "GarageLocked", .size = {190, 100}, .fontSize = 36});
        tag.LockedButton = &locked;
        tag.rewardManager = hub.rewardManager;
        // Pushed in index order, so a tag's place in the list equals its myTagIndex.
        g.SignatureTags.push_back(&tag);
    }
    ui.MakeButton("CloseSignatureButton", menu, {.caption = "Close", .offset = {0, -250}, .size = {340, 100}},
                  "CloseSignatureMenu", Hide(menu));
}

// The reward controller comes into the scene after the garage; the offer finds it at the tap.
std::function<void()> Offer(GameplayManager& hub, bool gold, int32_t amount) {
    // The currency and amount are copied into the callback because the settings they come from are
    // gone once the screen is built. The hub is held by handle and the reward controller is read
    // from it at each tap; if either is missing, the tap does nothing.
    return [ref = Ref<GameplayManager>(&hub), gold, amount] {
        GameplayManager* h = ref.Get();
        OWReward* reward = h ? h->rewardManager.Get() : nullptr;
        if (!reward) return;
        if (gold)
            reward->ShowGoldRewarded(amount);
        else
            reward->ShowRewarded(amount);
    };
}

void BuildRewardedMenu(const UiKit& ui, GameObject& screen, GarageManager& g, GameplayManager& hub,
                       const GarageSettings& s) {
    // Shown when the balance does not cover a purchase. Both offers are always present, so the
    // player chooses which currency to earn; the amounts on the buttons and those paid out come
    // from the same settings.
    GameObject& popup = ui.Panel("RewardedMenu", screen, {.size = {1100, 560}, .color = kCardColor, .active = false});
    g.RewardedMenu = &popup;
    ui.Label("Title", popup, {.term = "GarageNotEnough", .offset = {0, 180}, .size = {1040, 100}, .fontSize = 50,
                              .color = kHighlightColor});
    Button& coins = ui.MakeButton("OfferCoinsButton", popup, {.offset = {-260, -10}, .size = {440, 180}}, "ShowRewarded",
                                  Offer(hub, false, s.offerCoins));
    ui.Label("Amount", coins.GetGameObject(),
             {.text = "+" + std::to_string(s.offerCoins) + " $", .size = {420, 160}, .fontSize = 56});
    Button& gold = ui.MakeButton("OfferGoldButton", popup, {.offset = {260, -10}, .size = {440, 180}}, "ShowGoldRewarded",
                                 Offer(hub, true, s.offerGold));
    ui.Label("Amount", gold.GetGameObject(), {.text = "+" + std::to_string(s.offerGold) + " G", .size = {420, 160}, .fontSize = 56});
    ui.MakeButton("CloseRewardedButton", popup, {.caption = "Close", .offset = {0, -200}, .size = {380, 100}},
                  "CloseRewardedMenu", Hide(popup));
}

// ============================================================================================
// [Cameras]
// ============================================================================================

GameObject& PageCameraObject(World& world, const char* name, const GameObject* spot, int depth, const PageCamera& c) {
    // Without a spot the camera is placed around the world origin with no rotation. The spot is
    // read once, so moving it later does not move the camera.
    GameObject& o = world.CreateObject(name);
    const Vec3 at = spot ? spot->GetTransform().GetPosition() : Vec3(0, 0, 0);
    const Quat turn = spot ? spot->GetTransform().GetRotation() : Identity();
    // The offset is rotated by the spot's turn before being added. With an unturned spot at 10, 0,
    // 0 and the default offset 0, 1.5, 6, the camera stands at 10, 1.5, 6. Position has to be set
    // before LookAt, which works out the direction from where the object stands.
    o.GetTransform().SetPosition(at + turn * c.offset);
    o.GetTransform().LookAt(at + turn * c.lookAt);
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = c.fieldOfView;
    cam.depth = depth;
    // Starts inactive, so the new camera does not draw over the game until its page is opened.
    o.SetActive(false);
    return o;
}

void BuildCameras(World& world, GarageManager& g, GameplayManager& hub, const GarageSettings& s) {
    const GameObject* spot = hub.GarageSpawn.Get();
    // Used only if the hub has no garage camera, or its object has no Camera component; the page
    // cameras then get depth 11. With a garage camera at depth 3 they get 4.
    int depth = 10;
    if (GameObject* main = hub.GarageCamera.Get())
        if (auto* cam = main->GetComponent<Camera>()) depth = cam->depth;
    // Over the set's own cameras, which may still be live behind a page (the menu's).
    depth += 1;
    // All five page cameras share one depth, so they have no order among themselves and only one
    // should be active at a time.
    g.ModifyCamera = &PageCameraObject(world, "ModifyCamera", spot, depth, s.modify);
    g.ColorCamera = &PageCameraObject(world, "ColorCamera", spot, depth, s.color);
    g.RimCamera = &PageCameraObject(world, "RimCamera", spot, depth, s.rim);
    g.NeonCamera = &PageCameraObject(world, "NeonCamera", spot, depth, s.neon);
    g.SmokeCamera = &PageCameraObject(world, "SmokeCamera", spot, depth, s.smoke);

    // A burst over the turntable when the signature car is won.
    GameObject& confetti = world.CreateObject("Confetti");
    // The height of 3 is added in world space, without the spot's rotation, so the burst is
    // straight above the turntable however it is turned.
    confetti.GetTransform().SetPosition((spot ? spot->GetTransform().GetPosition() : Vec3(0, 0, 0)) + Vec3(0, 3.0f, 0));
    auto& burst = confetti.AddComponent<ParticleSystem>();
    // Without looping the effect ends by itself after its duration; the object starts inactive, so
    // switching it on is what starts a burst.
    burst.loop = false;
    burst.duration = 2.5f;
    burst.emissionRate = 120;
    confetti.SetActive(false);
    g.Confetti = &confetti;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddGarageScreen(World& world, GameObject& canvas, GameplayManager& hub) {
    // Every record current before anything wakes: the menu, the map and the garage copy records
    // of cars that have not been shown yet.
    CarRoster& roster = GetCarRoster(world);
    roster.LoadAll(world);

    const GarageSettings s = LoadGarageSettings(world);
    const UiKit ui{world};
    // Created inactive so that the manager's references, and all the widgets below, are in place
    // before the screen is first shown.
    GameObject& screen = ui.Fill("GarageMainUI", canvas, false);
    auto& g = screen.AddComponent<GarageManager>();
    hub.GarageMainUI = &screen;
    // From here on the manager takes its references from the hub, so the hub's cars, spawn,
    // cameras, main menu and credit manager have to be set before this function is called; a later
    // change on the hub is not passed on here.
    g.AllCars = hub.PlayerCars;
    g.CarData = roster.Cars();
    g.SignatureCar = roster.SignatureCar();
    g.GarageSpawn = hub.GarageSpawn;
    // The same shop look feeds both the manager's lists and the card pages, which is why card
    // index i and entry i of the manager's lists are the same item. Taking them from different
    // looks would break that match.
    const CarLook& shop = roster.ShopLook();
    g.AllColors = shop.Colors;
    g.AllVinyls = shop.Vinyls;
    g.AllNeons = shop.Neons;
    g.SmokeColors = shop.SmokeColors;
    g.StockShadow = shop.StockShadow();
    g.BlackColor = shop.BlackColor;
    g.WhiteColor = shop.WhiteColor;
    g.UpgradePrice = s.upgradePrice;
    g.MainCamera = hub.GarageCamera;
    g.MainMenu = hub.MainMenuScreen;
    g.RaceCamera = hub.Cam;
    g.gameplayManager = &hub;
    g.creditManager = hub.creditsManager;

    // The builders run after the manager's own data is set, since they read from it as well as
    // write to it. They fill separate widgets, and each one hangs its page directly under the
    // screen.
    BuildCarPage(ui, screen, g, hub, s);
    BuildModifyMenu(ui, screen, g);
    BuildCosmetics(ui, screen, g, shop, s);
    BuildUpgrades(ui, screen, g);
    BuildSignatureMenu(ui, screen, g, hub);
    BuildRewardedMenu(ui, screen, g, hub, s);
    BuildCameras(world, g, hub, s);

    // What a signature video pays; it finds the reward controller once the scene is up.
    GameObject& grantObj = world.CreateObject("SignatureGrant");
    auto& grant = grantObj.AddComponent<SignatureGrant>();
    grant.garageManager = &g;
}

}  // namespace sl::content
