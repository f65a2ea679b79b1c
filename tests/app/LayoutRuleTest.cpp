// Every screen the scripts reach fits every screen size: no visible text overlaps another
// visible text or a button it is not part of, and none runs past the screen's edge. The scripts
// play in-process; every few frames the layout is read through the dump's rects at each size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ads/CheckConnection.h"
#include "career/CareerScript.h"
#include "content/Scenes.h"
#include "menus/MenuScript.h"
#include "missions/CopTakedownStatus.h"
#include "missions/MissionAutopilot.h"
#include "missions/OWMissionManager.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/net/WebRequest.h"
#include "platform/script/ScriptTargets.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIQuery.h"
#include "police/HeliEMPSystem.h"
#include "profile/ProfileKeys.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "platform/vehicles/VehicleController.h"
#include "police/GetBoostEffect.h"
#include "world/GameplayManager.h"
#include "platform/vehicles/VehicleScript.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct LayoutSize {
    const char* name;
    float w, h;
};
constexpr LayoutSize kLayoutSizes[] = {
    {"16:9", 1920, 1080}, {"4:3", 1440, 1080},   {"19.5:9", 2340, 1080},
    {"21:9", 2560, 1080}, {"800x600", 800, 600}, {"2560x1440", 2560, 1440},
};

struct LayoutBox {
    float x, y, w, h;
    static LayoutBox From(const json& a) {
        return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
    }
    // Overlap by more than a pixel each way: touching edges and rounding do not count.
    bool Overlaps(const LayoutBox& o) const {
        return x + 1 < o.x + o.w && o.x + 1 < x + w && y + 1 < o.y + o.h && o.y + 1 < y + h;
    }
    bool Inside(const LayoutBox& o) const {
        return x >= o.x - 1 && y >= o.y - 1 && x + w <= o.x + o.w + 1 && y + h <= o.y + o.h + 1;
    }
};

struct LayoutItem {
    std::string path;  // without a "#2" suffix
    int order;
    LayoutBox rect;
    std::optional<LayoutBox> text;
    bool button, opaque;
};

bool Within(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

// What the layout rule finds wrong in one dump's rects at a screen of w x h pixels; with the
// dump's texts (path to visible text) it also finds a sentence shown twice.
std::vector<std::string> LayoutFaults(const json& rects, float w, float h,
                                      const std::map<std::string, std::string>* textsOf = nullptr) {
    std::vector<LayoutItem> items;
    for (const auto& [key, e] : rects.items()) {
        LayoutItem it{key.substr(0, key.find('#')), e["order"].get<int>(), LayoutBox::From(e["rect"]), {},
                      e.contains("button"), e.contains("opaque")};
        if (e.contains("text")) it.text = LayoutBox::From(e["text"]);
        items.push_back(std::move(it));
    }
    // Hidden behind an opaque picture drawn later (a card over a menu) is not seen at all.
    auto covered = [&](const LayoutItem& it, const LayoutBox& box) {
        for (const LayoutItem& o : items)
            if (o.opaque && o.order > it.order && !Within(it.path, o.path) && box.Inside(o.rect)) return true;
        return false;
    };
    std::vector<const LayoutItem*> texts, buttons;
    for (const LayoutItem& it : items) {
        if (it.text && !covered(it, *it.text)) texts.push_back(&it);
        if (it.button && !covered(it, it.rect)) buttons.push_back(&it);
    }
    std::vector<std::string> faults;
    const LayoutBox screen{0, 0, w, h};
    for (size_t i = 0; i < texts.size(); ++i) {
        const LayoutItem& a = *texts[i];
        if (!a.text->Inside(screen)) faults.push_back(a.path + " runs off the screen");
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (a.text->Overlaps(*texts[j]->text)) faults.push_back(a.path + " overlaps " + texts[j]->path);
        for (const LayoutItem* b : buttons)
            if (a.path != b->path && !Within(a.path, b->path) && !Within(b->path, a.path) &&
                a.text->Overlaps(b->rect))
                faults.push_back(a.path + " overlaps the button " + b->path);
    }
    for (const LayoutItem* b : buttons)
        if (!b->rect.Inside(screen)) faults.push_back(b->path + " (button) runs off the screen");
    // One sentence in two places at once (an objective and a notice saying the same) reads as
    // a fault even where the boxes do not touch. Numbers and single words repeat by design.
    if (textsOf) {
        std::map<std::string, std::string> said;
        for (const LayoutItem* t : texts) {
            const auto found = textsOf->find(t->path);
            if (found == textsOf->end()) continue;
            const std::string& sentence = found->second;
            if (std::count(sentence.begin(), sentence.end(), ' ') < 2) continue;
            const auto [at, fresh] = said.try_emplace(sentence, t->path);
            if (!fresh) faults.push_back(at->second + " and " + t->path + " both say \"" + sentence + "\"");
        }
    }
    return faults;
}

// Plays a script with the layout read as it changes and once more at its end; returns the
// faults, each once, with the size and the frame it was first seen at.
// `setup` prepares the world before the scene loads (a network that never answers).
std::vector<std::string> PlayAndCheckLayout(const fs::path& script, const std::string& scene, uint64_t seed,
                                            const fs::path& profile,
                                            const std::function<void(World&)>& setup = {}) {
    World world(seed);
    content::RegisterScenes(world);
    if (setup) setup(world);
    ScriptRunner runner(world);
    runner.SetFrameLength(ScriptRunner::kDefaultFrameLength);
    runner.SetOutput(stdout, stderr);
    RegisterVehicleScriptCommands(runner, WithCareerEvents(MissionAutopilotModes()));
    RegisterMenuScriptCommands(runner);
    RegisterCareerScriptCommands(runner);
    std::map<std::string, std::string> seen;
    int frame = 0;
    auto check = [&](const LayoutSize* only) {
        std::map<std::string, std::string> texts;
        for (auto& [path, text] : ScriptTargets::AllTexts(world)) texts.try_emplace(path, std::move(text));
        for (const LayoutSize& s : kLayoutSizes) {
            if (only && only != &s) continue;
            GetScreenSize(world) = ScreenSize{s.w, s.h};
            for (const std::string& f : LayoutFaults(ScriptRunner::UiRects(world), s.w, s.h, &texts))
                seen.try_emplace(f, std::string(s.name) + ", frame " + std::to_string(frame));
        }
        GetScreenSize(world) = ScreenSize{};
    };
    // Every size is read whenever the interface shows another set of elements; between, one
    // size every half second in turn catches texts that change and panels that slide.
    std::vector<const RectTransform*> checkedElements;
    size_t turn = 0;
    runner.SetStepper([&](float dt) {
        world.Step(dt);
        ++frame;
        std::vector<const RectTransform*> elements;
        for (const Canvas* canvas : Canvas::InDrawOrder(world))
            for (const RectTransform* rt : canvas->Elements()) elements.push_back(rt);
        if (elements != checkedElements) {
            checkedElements = std::move(elements);
            check(nullptr);
        } else if (frame % 32 == 0) {
            check(&kLayoutSizes[turn++ % std::size(kLayoutSizes)]);
        }
    });
    EXPECT_TRUE(runner.LoadFile(script)) << script;
    if (!profile.empty()) world.SetPreferences(std::make_unique<Preferences>(profile, &world.GetLog()));
    world.Scenes().Load(scene);
    EXPECT_EQ(runner.Run(), 0) << script;
    // The last screen (a finish screen the script stops at) is read too.
    check(nullptr);
    std::vector<std::string> out;
    for (const auto& [fault, where] : seen) out.push_back(fault + " (" + where + ")");
    return out;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += "  " + l + "\n";
    return s;
}

const fs::path kSource = STREETLINE_SOURCE_DIR;

// The rule itself, on hand-made rects: what it must find and what it must let pass.
TEST(LayoutRule, FindsOverlapsAndCutsAndForgivesWhatIsHiddenOrInside) {
    auto item = [](int order, std::vector<float> r, const char* extra = nullptr) {
        json e{{"order", order}, {"rect", r}};
        if (extra && std::string(extra) == "text") e["text"] = r;
        if (extra && std::string(extra) == "button") e["button"] = true;
        if (extra && std::string(extra) == "opaque") e["opaque"] = true;
        return e;
    };
    const struct {
        const char* what;
        json rects;
        size_t faults;
    } cases[] = {
        {"two texts apart", {{"A", item(0, {0, 0, 100, 40}, "text")}, {"B", item(1, {0, 50, 100, 40}, "text")}}, 0},
        {"two texts over each other",
         {{"A", item(0, {0, 0, 100, 40}, "text")}, {"B", item(1, {50, 20, 100, 40}, "text")}}, 1},
        {"texts touching at an edge", {{"A", item(0, {0, 0, 100, 40}, "text")}, {"B", item(1, {100, 0, 100, 40}, "text")}}, 0},
        {"a caption on its own button",
         {{"P/Btn", item(0, {0, 0, 200, 80}, "button")}, {"P/Btn/Label", item(1, {20, 20, 100, 40}, "text")}}, 0},
        {"a text over another button",
         {{"P/Btn", item(0, {0, 0, 200, 80}, "button")}, {"P/Label", item(1, {20, 20, 100, 40}, "text")}}, 1},
        {"texts under an opaque card drawn later",
         {{"A", item(0, {0, 0, 100, 40}, "text")},
          {"B", item(1, {50, 20, 100, 40}, "text")},
          {"Card", item(2, {0, 0, 400, 400}, "opaque")}},
         0},
        {"a card drawn before the texts hides nothing",
         {{"Card", item(0, {0, 0, 400, 400}, "opaque")},
          {"A", item(1, {0, 0, 100, 40}, "text")},
          {"B", item(2, {50, 20, 100, 40}, "text")}},
         1},
        {"a text past the left edge", {{"A", item(0, {-20, 0, 100, 40}, "text")}}, 1},
        {"a button past the top edge", {{"B", item(0, {0, 580, 100, 40}, "button")}}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutFaults(c.rects, 800, 600).size(), c.faults) << c.what << "\n" << Lines(LayoutFaults(c.rects, 800, 600));
}

TEST(LayoutRule, EveryScriptedScreenFitsEverySize) {
    const fs::path dir = fs::temp_directory_path() / ("streetline-layout-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Without a network the probe says "Connecting..." and then asks to retry, over the menu.
    const auto offline = [](World& world) {
        GetWeb(world).simulate = [](const std::string&) {
            WebResult refused;
            refused.status = WebStatus::ConnectionError;
            refused.error = "refused";
            return refused;
        };
    };
    const struct {
        fs::path script;
        const char* scene;
        uint64_t seed;
        bool sharedProfile;  // the returning player follows the first run on one profile
        std::function<void(World&)> setup;
    } runs[] = {
        {kSource / "data/scripts/demo.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/world/scripts/first_run.script", "OpenWorld", 5, true, {}},
        {kSource / "tests/world/scripts/returning_player.script", "OpenWorld", 5, true, {}},
        {kSource / "tests/frontend/city_hud.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/street_race.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/screens.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/map_and_leave.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/map_card.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/offline_menu.script", "OpenWorld", 1, false, offline},
        {kSource / "tests/career/runway.script", "Runway", 1, false, {}},
        {kSource / "tests/garage/scripts/garage_shop.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/splash.script", "Splash", 1, false, {}},
        {kSource / "tests/app/scripts/menu_screens.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/app/scripts/damaged_profile.script", "OpenWorld", 1, false, {}},
        {kSource / "tests/career/drift.script", "DriftRunway", 1, false, {}},
        {kSource / "tests/career/career_run.script", "OWLoading", 1, false, {}},
        {kSource / "tests/career/career_rewards.script", "OWLoading", 1, false, {}},
        // Seed 3: the autopilot wins this welcome run against the favoured opponent's draw.
        {kSource / "tests/career/career_welcome.script", "OWLoading", 3, false, {}},
        {kSource / "tests/career/police_race.script", "Underground", 2, false, {}},
        {kSource / "tests/career/trials_and_online.script", "Underground", 1, false, {}},
        {kSource / "tests/undercover/heli_city.script", "HeliCity", 1, false, {}},
        {kSource / "tests/police/scripts/emp_cop_smash.script", "OpenWorld", 1, false, {}},
    };
    // The damaged profile's card: a file that is not a database.
    std::ofstream(dir / "damaged_profile.db") << "not a profile at all, just some text that is long enough";
    for (const auto& r : runs) {
        SCOPED_TRACE(r.script.filename().string());
        const auto faults =
            PlayAndCheckLayout(r.script, r.scene, r.seed,
                               r.sharedProfile ? dir / "profile.db" : dir / (r.script.stem().string() + ".db"), r.setup);
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << Lines(faults);
    }
    fs::remove_all(dir);
}

// A returning player's city with the campaign at a mission whose tutorial is behind them: in
// from the menu, the mission accepted from its call, played until its status panel shows, and
// the HUD read at every size, a few frames apart.
class HudRun {
public:
    World world{3};
    std::set<std::string> faults;

    GameplayManager& Start(int32_t mission, const char* tutorialKey, const char* panel, int waitSeconds) {
        content::RegisterScenes(world);
        world.Prefs().SetInt(keys::FirstRun, 1);
        world.Prefs().SetInt(keys::OWMissioIndex, mission);
        world.Prefs().SetString(tutorialKey, "Done");
        world.Scenes().Load("OpenWorld");
        Frames(32);
        Click("SelectStory");
        Click("PlayButton");
        Frames(64 * 5);
        GameplayManager& hub = *world.FindComponent<GameplayManager>();
        OWMissionManager& calls = *hub.missionManager;
        calls.GetMissionData();
        calls.AcceptMission();
        for (int i = 0; i < 64 * waitSeconds && !world.Find(panel); ++i) Frames(1);
        EXPECT_NE(world.Find(panel), nullptr) << panel;
        Frames(64 * 2);  // the start signal's panel is gone long before the police come
        return hub;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(ScriptRunner::kDefaultFrameLength);
    }
    void Click(const char* key) {
        const auto found = UIQuery::FindClickables(world, key);
        ASSERT_EQ(found.size(), 1u) << key;
        UIQuery::Click(*found.front());
    }
    void Check(const std::string& moment) {
        for (int f = 0; f < 48; f += 8) {
            for (const LayoutSize& size : kLayoutSizes) {
                GetScreenSize(world) = ScreenSize{size.w, size.h};
                for (const std::string& fault : LayoutFaults(ScriptRunner::UiRects(world), size.w, size.h))
                    faults.insert(moment + ", " + size.name + ": " + fault);
            }
            GetScreenSize(world) = ScreenSize{};
            Frames(8);
        }
    }
};

// The delivery's read-outs with a chase on: the health, the objective, the pursuit tag with
// the bust meter and its status line, the chase notice, a hit's mini notice and the repair
// notice, all up at once; with them the helicopter's warning, then (the warning gone with its
// blast) the stun's notice.
TEST(LayoutRule, TheDeliveryAndChaseHudFitsEverySize) {
    HudRun run;
    World& world = run.world;
    GameplayManager& hub = run.Start(3, keys::Delivery_Tutorial, "DeliveryStausBase", 15);
    hub.ChaseStarted();
    hub.GetDamage(3.0f);
    // The police helicopter's status and its blast warning.
    hub.ShowHeliCop();
    GameObject* heli = world.Find("HeliCop");
    ASSERT_NE(heli, nullptr);
    GameObject* warning = heli->GetComponent<HeliEMPSystem>()->empNotificationUI.Get();
    ASSERT_NE(warning, nullptr);
    warning->SetActive(true);
    ASSERT_NE(world.Find("HeliStatus"), nullptr);
    ASSERT_NE(world.Find("HeliEMPWarning"), nullptr);
    ASSERT_NE(world.Find("InPursuitTag"), nullptr);
    ASSERT_NE(world.Find("RepairNotification"), nullptr);
    run.Check("the helicopter's warning");
    // The blast puts its warning away as it goes off; a hit stuns the car: the stun's notice and
    // the cover over the controls (the next warning comes no sooner than the cooldown after).
    warning->SetActive(false);
    if (VehicleController* car = VehicleSceneManager::GetPlayerVehicle(world))
        if (auto* effects = car->GetComponent<GetBoostEffect>()) effects->PlayerGotHit();
    ASSERT_NE(world.Find("EMPNotification"), nullptr);
    run.Check("the stun");
    EXPECT_TRUE(run.faults.empty()) << Lines({run.faults.begin(), run.faults.end()});
}

// The cop smash's read-outs with a chase on: the status panel with one car marked down, the
// objective, the pursuit tag with its meter, and the takedown's notice, all up at once.
TEST(LayoutRule, TheCopSmashHudFitsEverySize) {
    HudRun run;
    World& world = run.world;
    GameplayManager& hub = run.Start(5, keys::CopSmash_Tutorial, "CopSmashStausBase", 20);
    hub.CopChaseEndStatus.assign(hub.CopCars.size(), false);  // both after the player
    hub.ChaseStarted();
    world.Find("CopSmashStausBase")->GetComponent<CopTakedownStatus>()->UpdateCopEliminated(0);
    ASSERT_NE(world.Find("InPursuitTag"), nullptr);
    ASSERT_NE(world.Find("MiniNotification"), nullptr);
    run.Check("the takedown");
    EXPECT_TRUE(run.faults.empty()) << Lines({run.faults.begin(), run.faults.end()});
}

}  // namespace
}  // namespace sl
