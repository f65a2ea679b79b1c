/*
 * Builds the rank controller of a scene together with two progress tracks, one for rank and one
 * for heat. LoadRankData starts from the manager's default tables and lets the data file replace
 * them only where its values pass the check. AddRankManager copies that data into a new
 * OWRankManager, gives it a player record, then runs BuildTrack once per track and hands the
 * returned widgets to the manager's fields. The building code sets only starting states, so what
 * the bars and labels show later is up to whoever holds those fields.
 */
#include "content/RankObjects.h"

#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/OWRankManager.h"
#include "progression/PlayerData.h"
#include "progression/Scramble.h"

namespace sl::content {

namespace {

// Each entry must exceed the one before, so checking that the first is above zero proves it for
// the whole table. {100, 250, 250} fails in the loop; {0, 100} passes the loop and fails on the
// last line. An empty table is refused first, because front() on it would be undefined.
bool Ascending(const std::vector<int32_t>& t) {
    if (t.empty()) return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] <= t[i - 1]) return false;
    return t.front() > 0;
}

// A table of the wrong type reads as the default (with its line); one that is not a rising
// list of levels gets a line of its own.
std::vector<int32_t> Table(const DataNode& j, const char* name, const std::vector<int32_t>& fallback) {
    const std::vector<int32_t> t = j.Ints(name, fallback);
    // A table equal to the fallback returns before the check, so defaults that Ints already
    // reported do not get a second line.
    if (t == fallback || Ascending(t)) return t;
    j.Report(name, "must be positive and strictly ascending; the default table is used");
    return fallback;
}

// A bar between two levels: the empty track, and the fill over it.
Image& Bar(const UiKit& ui, const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    // The fill is a child of its track and has the same size, so moving or hiding the track takes
    // the fill along. Only the fill is returned, since progress is set through its fill amount.
    GameObject& back = ui.Picture(name + "Back", parent, {.offset = at, .size = size, .color = kTrackColor}).GetGameObject();
    Image& fill = ui.Picture(name, back, {.size = size, .color = kActionColor, .raycastTarget = false});
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0.0f);
    return fill;
}

// Carries one track's widgets from BuildTrack to AddRankManager, which copies them into the
// matching fields. display is the fill of the lasting HUD bar; bar is the fill inside the
// notification.
struct TrackWidgets {
    Image* display;
    Text* current;
    Text* next;
    Text* badge;
    GameObject* panel;
    Image* bar;
};

// One track's display (a bar between the current and next level, with a badge) and its
// notification panel.
TrackWidgets BuildTrack(const UiKit& ui, GameObject& canvas, GameObject& hud, const char* display,
                        const char* image, const char* current, const char* next, const char* badge,
                        const char* panel, const char* bar, const char* term, const char* caption, float y) {
    TrackWidgets w{};
    // Beside the corner map (300 units wide at the top-left) and its arrow, not over them.
    GameObject& d = ui.Element(display, hud, {0, 1}, {450, y}, {560, 90});
    // Offsets run from the middle of the 560-wide element: badge -280 to -200, current level -200
    // to -140, bar -130 to 210, next level 220 to 280. Widening one part means moving its
    // neighbours.
    w.badge = &ui.Label(badge, d, {.offset = {-240, 0}, .size = {80, 80}, .fontSize = 44});
    w.current = &ui.Label(current, d, {.offset = {-170, 0}, .size = {60, 60}, .fontSize = 32});
    w.display = &Bar(ui, image, d, {40, 0}, {340, 26});
    // Which track this is, written on its bar: two bars of numbers say nothing to a newcomer.
    ui.Label(std::string(display) + "Caption", d,
             {.term = caption, .offset = {40, 0}, .size = {330, 26}, .fontSize = 20});
    w.next = &ui.Label(next, d, {.offset = {250, 0}, .size = {60, 60}, .fontSize = 32});

    GameObject& p = ui.Panel(panel, canvas,
                             {.anchor = {0.5f, 1}, .offset = {0, -140}, .size = {820, 200}, .sprite = "", .color = kCardColor});
    ui.Label(std::string(panel) + "Title", p, {.term = term, .offset = {0, 40}, .size = {760, 80}, .fontSize = 48});
    w.bar = &Bar(ui, bar, p, {0, -50}, {700, 30});
    p.SetActive(false);
    w.panel = &p;
    return w;
}

}  // namespace

RankData LoadRankData(const std::filesystem::path& file, Log& log) {
    RankData d;
    // The defaults go in first because each read below passes the field's present value as its
    // fallback.
    d.rankThresholds = OWRankManager::DefaultRankThresholds();
    d.heatLevelThresholds = OWRankManager::DefaultHeatThresholds();
    const DataFile data = DataFile::Read(file, log, "Rank", "using the default tables");
    const DataNode j = data.Root();
    d.rankThresholds = Table(j, "rankThresholds", d.rankThresholds);
    d.heatLevelThresholds = Table(j, "heatLevelThresholds", d.heatLevelThresholds);
    d.animationDuration = j.Number("animationDuration", d.animationDuration, 0.0f, 60.0f);
    d.notificationDuration = j.Number("notificationDuration", d.notificationDuration, 0.0f, 60.0f);
    return d;
}

RankData LoadRankData(World& world) { return LoadRankData(Localization::DataDir() / "rank.json", world.GetLog()); }

Ref<OWRankManager> AddRankManager(World& world, GameObject& canvas, const RankData& data,
                                  const std::string& objectName, GameObject* hud) {
    // A new object is made on each call, with no search for an existing manager; RankController in
    // the reward code does that search before calling.
    GameObject& obj = world.CreateObject(objectName);
    auto& m = obj.AddComponent<OWRankManager>();
    m.rankThresholds = data.rankThresholds;
    m.heatLevelThresholds = data.heatLevelThresholds;
    m.animationDuration = data.animationDuration;
    m.notificationDuration = data.notificationDuration;
    m.playerData = std::make_shared<PlayerData>();
    m.playerData->encryptionKey = scramble::LoadScrambleKey(world.GetLog());

    const UiKit ui{world};
    GameObject& displays = hud ? *hud : canvas;
    const TrackWidgets rank = BuildTrack(ui, canvas, displays, "RankDisplay", "playerRankImage",
                                         "rankCurrentText", "rankNextText", "currentPlayerRankText",
                                         "rankNotificationPanel", "rankProgressBar", "RankUp", "HudRankCaption", -40);
    m.playerRankImage = rank.display;
    m.rankCurrentText = rank.current;
    m.rankNextText = rank.next;
    m.currentPlayerRankText = rank.badge;
    m.rankNotificationPanel = rank.panel;
    m.rankProgressBar = rank.bar;

    // The heat track sits 100 units below the rank track; the elements are 90 high, which leaves a
    // gap of 10.
    const TrackWidgets heat = BuildTrack(
        ui, canvas, displays, "HeatDisplay", "heatLevelImage", "heatCurrentText", "heatNextText",
        "currentHeatLevelText", "heatNotificationPanel", "heatProgressBar", "HeatUp", "HudHeatCaption", -140);
    m.heatLevelImage = heat.display;
    m.heatCurrentText = heat.current;
    m.heatNextText = heat.next;
    m.currentHeatLevelText = heat.badge;
    m.heatNotificationPanel = heat.panel;
    m.heatProgressBar = heat.bar;
    return &m;
}

}  // namespace sl::content
