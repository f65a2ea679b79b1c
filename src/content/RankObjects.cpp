#include "content/RankObjects.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/OWRankManager.h"
#include "progression/PlayerData.h"
#include "progression/Scramble.h"

namespace sl::content {

namespace {

bool Ascending(const std::vector<int32_t>& t) {
    if (t.empty()) return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] <= t[i - 1]) return false;
    return t.front() > 0;
}

std::vector<int32_t> Table(const nlohmann::json& j, const char* name, const std::vector<int32_t>& fallback,
                           Log& log, const std::string& file) {
    auto it = j.find(name);
    if (it == j.end()) return fallback;
    std::vector<int32_t> t = it->get<std::vector<int32_t>>();
    if (Ascending(t)) return t;
    log.Write("Rank: " + file + ": \"" + name + "\" must be positive and strictly ascending; the default table is used");
    return fallback;
}

GameObject& Element(World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor(anchor);
    rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

Image& Bar(World& world, const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& back = Element(world, name + "Back", parent, {0.5f, 0.5f}, at, size);
    back.AddComponent<Image>().color = {0.15f, 0.15f, 0.18f, 1.0f};
    GameObject& fill = Element(world, name, back, {0.5f, 0.5f}, {0, 0}, size);
    auto& img = fill.AddComponent<Image>();
    img.color = {0.95f, 0.55f, 0.1f, 1.0f};
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0.0f);
    img.raycastTarget = false;
    return img;
}

Text& Label(World& world, const std::string& name, GameObject& parent, Vec2 at, Vec2 size, float fontSize) {
    GameObject& o = Element(world, name, parent, {0.5f, 0.5f}, at, size);
    auto& t = o.AddComponent<Text>();
    t.fontSize = fontSize;
    t.raycastTarget = false;
    return t;
}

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
TrackWidgets BuildTrack(World& world, GameObject& canvas, GameObject& hud, const char* display,
                        const char* image, const char* current, const char* next, const char* badge,
                        const char* panel, const char* bar, const char* term, float y) {
    TrackWidgets w{};
    // Beside the corner map (300 units wide at the top-left) and its arrow, not over them.
    GameObject& d = Element(world, display, hud, {0, 1}, {450, y}, {560, 90});
    w.badge = &Label(world, badge, d, {-240, 0}, {80, 80}, 44);
    w.current = &Label(world, current, d, {-170, 0}, {60, 60}, 32);
    w.display = &Bar(world, image, d, {40, 0}, {340, 26});
    w.next = &Label(world, next, d, {250, 0}, {60, 60}, 32);

    GameObject& p = Element(world, panel, canvas, {0.5f, 1}, {0, -140}, {820, 200});
    p.AddComponent<Image>().color = {0.08f, 0.08f, 0.1f, 0.92f};
    GameObject& title = Element(world, std::string(panel) + "Title", p, {0.5f, 0.5f}, {0, 40}, {760, 80});
    auto& t = title.AddComponent<Text>();
    t.fontSize = 48;
    t.raycastTarget = false;
    title.AddComponent<LocalizedText>(term);
    w.bar = &Bar(world, bar, p, {0, -50}, {700, 30});
    p.SetActive(false);
    w.panel = &p;
    return w;
}

}  // namespace

RankData LoadRankData(const std::filesystem::path& file, Log& log) {
    RankData d;
    d.rankThresholds = OWRankManager::DefaultRankThresholds();
    d.heatLevelThresholds = OWRankManager::DefaultHeatThresholds();
    std::ifstream in(file);
    if (!in) {
        log.Write("Rank: cannot read " + file.string());
        return d;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        RankData r = d;
        r.rankThresholds = Table(j, "rankThresholds", d.rankThresholds, log, file.string());
        r.heatLevelThresholds = Table(j, "heatLevelThresholds", d.heatLevelThresholds, log, file.string());
        r.animationDuration = j.value("animationDuration", r.animationDuration);
        r.notificationDuration = j.value("notificationDuration", r.notificationDuration);
        return r;
    } catch (const std::exception& e) {
        log.Write("Rank: " + file.string() + ": " + e.what());
        return d;
    }
}

RankData LoadRankData(World& world) { return LoadRankData(Localization::DataDir() / "rank.json", world.GetLog()); }

Ref<OWRankManager> AddRankManager(World& world, GameObject& canvas, const RankData& data,
                                  const std::string& objectName, GameObject* hud) {
    GameObject& obj = world.CreateObject(objectName);
    auto& m = obj.AddComponent<OWRankManager>();
    m.rankThresholds = data.rankThresholds;
    m.heatLevelThresholds = data.heatLevelThresholds;
    m.animationDuration = data.animationDuration;
    m.notificationDuration = data.notificationDuration;
    m.playerData = std::make_shared<PlayerData>();
    m.playerData->encryptionKey = scramble::LoadScrambleKey(world.GetLog());

    GameObject& displays = hud ? *hud : canvas;
    const TrackWidgets rank = BuildTrack(world, canvas, displays, "RankDisplay", "playerRankImage",
                                         "rankCurrentText", "rankNextText", "currentPlayerRankText",
                                         "rankNotificationPanel", "rankProgressBar", "RankUp", -40);
    m.playerRankImage = rank.display;
    m.rankCurrentText = rank.current;
    m.rankNextText = rank.next;
    m.currentPlayerRankText = rank.badge;
    m.rankNotificationPanel = rank.panel;
    m.rankProgressBar = rank.bar;

    const TrackWidgets heat = BuildTrack(
        world, canvas, displays, "HeatDisplay", "heatLevelImage", "heatCurrentText", "heatNextText",
        "currentHeatLevelText", "heatNotificationPanel", "heatProgressBar", "HeatUp", -140);
    m.heatLevelImage = heat.display;
    m.heatCurrentText = heat.current;
    m.heatNextText = heat.next;
    m.currentHeatLevelText = heat.badge;
    m.heatNotificationPanel = heat.panel;
    m.heatProgressBar = heat.bar;
    return &m;
}

}  // namespace sl::content
