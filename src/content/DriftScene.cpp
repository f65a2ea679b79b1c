// The drift runs. Index:
//   [Data]     data/drift.json read once
//   [Course]   the centreline from the course's zones, the road, the zone marks
//   [Cars]     both cars on their lines
//   [HUD]      controls, light, meters, strip, board, clock, labels, results, hint
#include "content/DriftScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "career/DriftRunner.h"
#include "career/Qz_CarAudio.h"
#include "career/GameManager.h"
#include "content/SceneBlocks.h"
#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/SplineFollower.h"

namespace sl::content {

namespace {

// ---- [Data] ---------------------------------------------------------------------------------

struct DriftData {
    DriftRunSetup setup;
    // Turns course units into world metres, so a 400-unit corner at 0.25 is 100 m long.
    float unitMetres = 0.25f;
    Color ground{0.2f, 0.35f, 0.18f, 1}, road{0.2f, 0.2f, 0.22f, 1};
    Color playerColour{0.85f, 0.2f, 0.15f, 1}, enemyColour{0.2f, 0.45f, 0.95f, 1};
};

// The spec's own defaults are passed as fallbacks, so a key may be left out, and the last two
// arguments of the numeric reads are the bounds. The caller gives the name to use when CarName is
// missing.
DriftCarSpec ReadCar(const DataNode& n, const std::string& name) {
    DriftCarSpec c;
    c.CarName = n.Text("CarName", name);
    c.color = n.Colour("color", c.color);
    c.maxFwdSpeed = n.Number("maxFwdSpeed", c.maxFwdSpeed, 1, 2000);
    c.maxDriftSpeed = n.Number("maxDriftSpeed", c.maxDriftSpeed, 0, 2000);
    c.fwdAccel = n.Number("fwdAccel", c.fwdAccel, 0, 10000);
    c.stoppingAccel = n.Number("stoppingAccel", c.stoppingAccel, 0.1f, 10000);
    c.RPM_Multiplier = n.Number("RPM_Multiplier", c.RPM_Multiplier, 0, 100);
    c.MaxGears = n.Int("MaxGears", c.MaxGears, 1, 20);
    c.GearSpeed = n.Ints("GearSpeed", c.GearSpeed, 0, 1000);
    c.MeterUp = n.Int("MeterUp", c.MeterUp, 1, 1000);
    c.MaxSpeed = n.Int("MaxSpeed", c.MaxSpeed, 1, 1000);
    return c;
}

// Starts from the defaults and lays drift.json over them. Course lengths, cars and gauge speeds
// are shared by the scenes; only the corner sides and the two surface colours come from the
// scene's own section.
DriftData ReadDrift(World& world, const std::string& scene) {
    const DataFile file = DataFile::Read(Localization::DataDir() / "drift.json", world.GetLog(), scene,
                                         "using the built-in course");
    const DataNode r = file.Root();
    DriftData d;
    d.unitMetres = r.Number("unitMetres", d.unitMetres, 0.01f, 10);
    d.setup.countMax = r.Int("countMax", d.setup.countMax, 1, 9);
    d.setup.sceneName = scene;
    DriftCourseLayout& l = d.setup.layout;
    const DataNode c = r.Section("course");
    l.startStraight = c.Number("startStraight", l.startStraight, 0, 1e5f);
    l.straight = c.Number("straight", l.straight, 0, 1e5f);
    // Lengths are in course units. The zones have a lower bound of 1 so that none comes out empty,
    // while the straights and endCamera may be 0.
    l.warning = c.Number("warning", l.warning, 1, 1e4f);
    l.modeZone = c.Number("modeZone", l.modeZone, 1, 1e4f);
    l.earlyEntry = c.Number("earlyEntry", l.earlyEntry, 1, 1e4f);
    l.window = c.Number("window", l.window, 1, 1e4f);
    l.drifting = c.Number("drifting", l.drifting, 1, 1e4f);
    l.endStraight = c.Number("endStraight", l.endStraight, 0, 1e5f);
    l.endZone = c.Number("endZone", l.endZone, 1, 1e4f);
    l.endCamera = c.Number("endCamera", l.endCamera, 0, 1e4f);
    const DataNode s = r.Section("scenes").Section(scene);
    const auto sides = s.Texts("corners", {});
    // A list in the data replaces the built-in corners whole, and an empty or missing one keeps
    // them. Only the exact text "right" gives false, so left, right, left becomes true, false,
    // true.
    if (!sides.empty()) {
        l.corners.clear();
        for (const std::string& side : sides) l.corners.push_back(side != "right");
    }
    d.ground = s.Colour("ground", d.ground);
    d.road = s.Colour("road", d.road);
    d.setup.player = ReadCar(r.Section("player"), "Vanta");
    d.setup.opponent = ReadCar(r.Section("opponent"), "Rival");
    d.playerColour = d.setup.player.color;
    d.enemyColour = d.setup.opponent.color;
    const DataNode g = r.Section("gauge");
    // The gauge defaults are written here, so a missing key gives 130, 70, 70 or 20 whatever the
    // setup struct starts with.
    d.setup.gaugeStartSpeed = g.Number("MeterStartSpeed", 130, 1, 1000);
    d.setup.gaugeUpSpeed = g.Number("MeterUpSpeed", 70, 1, 1000);
    d.setup.gaugeDownSpeed = g.Number("MeterDownSpeed", 70, 1, 1000);
    d.setup.gaugePointsSpeed = g.Number("PointsSpeed", 20, 0, 1000);
    return d;
}

// ---- [Course] -------------------------------------------------------------------------------

struct Pose {
    // In world metres on the ground plane. The heading that goes with it is the direction of the
    // step that led here from the previous sample, since Centreline turns before it moves.
    Vec3 p;
    float heading;  // degrees about Y, 0 along +Z
};

// The centreline, sampled every `step` metres: straight between corners, a quarter turn over
// each corner's span.
std::vector<Pose> Centreline(const DriftCourse& c, float unit, float step) {
    std::vector<Pose> out;
    Vec3 p{0, 0, 0};
    float h = 0;
    // The course length becomes metres here: 1000 units at 0.25 make 250 m, plus 60 is 310 m,
    // which at a 4 m step gives 78 samples, from 0 to 308 m.
    const float total = c.length * unit + 60.0f;  // a run-out past the end zone
    for (float s = 0; s <= total; s += step) {
        // The pose is stored before the turn is added, so a corner's first sample still carries
        // the heading of the road before it.
        out.push_back({p, h});
        const float u = s / unit;
        float turn = 0;
        for (size_t i = 0; i < c.cornerSpans.size(); ++i) {
            const auto [a, b] = c.cornerSpans[i];
            // The span is half open, so a sample right at the joint of two touching corners turns
            // with the later one only.
            if (u >= a && u < b) {
                // The quarter turn is shared out evenly over the span: 400 units at 0.25 are 100
                // m, so a 4 m step turns 90 * 4 / 100 = 3.6 degrees, and 25 samples make the full
                // 90.
                turn = 90.0f * step / ((b - a) * unit);
                bool isLeft = true;
                // The side is stored with the zones, not with the span, so the first zone naming
                // this corner decides. With none the corner goes left.
                for (const DriftTriggers& z : c.zones)
                    if (z.CurrentCorner == static_cast<int32_t>(i)) {
                        isLeft = z.isLeft;
                        break;
                    }
                // Positive headings turn from +Z toward +X, the right-hand side, so a left corner
                // has to subtract.
                if (isLeft) turn = -turn;
            }
        }
        h += turn;
        const float r = h * kDeg2Rad;
        p += Vec3{std::sin(r), 0, std::cos(r)} * step;
    }
    return out;
}

// The forward direction turned a quarter to the right: heading 0 gives +X, heading 90 gives -Z. A
// negative factor on the result therefore means the left side of the road.
Vec3 RightOf(float heading) {
    const float r = heading * kDeg2Rad;
    return {std::cos(r), 0, -std::sin(r)};
}

// Lays blocks along the sampled line: ground, road slabs with dashes, kerbs for the zones and the
// gantry. The line must have been sampled every 4 m, since the slab stride and the zone lookup
// both divide by that number.
void BuildCourse(World& w, const DriftCourse& c, const std::vector<Pose>& line, float unit, const DriftData& d) {
    GameObject& course = w.CreateObject("Course");
    // The box starts inside out, so the first sample replaces both ends.
    Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const Pose& q : line) lo = glm::min(lo, q.p), hi = glm::max(hi, q.p);
    const Vec3 mid = (lo + hi) * 0.5f;
    // Sized from the line's bounds plus 300 m, which leaves 150 m of ground beyond the outermost
    // samples on each side.
    SceneBlock(w, "Ground", &course, {mid.x, -0.5f, mid.z}, {hi.x - lo.x + 300, 1, hi.z - lo.z + 300}, SceneMaterial("Ground", d.ground));
    auto tarmac = SceneMaterial("Tarmac", d.road);
    auto white = SceneMaterial("Paint", {0.95f, 0.95f, 0.95f, 1});
    const float step = 8.0f;
    // Each slab covers 8 m, so the index moves by 8 / 4 = 2 samples. The loop bound keeps i +
    // every inside the line, and a leftover shorter than a slab at the end gets no road.
    const size_t every = static_cast<size_t>(std::max(1.0f, step / 4.0f));
    for (size_t i = 0; i + every < line.size(); i += every) {
        const Vec3 a = line[i].p, b = line[i + every].p;
        // The extra 0.6 m makes neighbouring slabs overlap, which narrows the wedge that opens
        // between them on the outside of a bend.
        SceneBlock(w, "Road", &course, (a + b) * 0.5f + Vec3{0, 0.01f, 0}, {12, 0.02f, Distance(a, b) + 0.6f}, tarmac, line[i].heading);
        // Every second slab carries a dash, so the 3 m marks repeat every 16 m.
        if ((i / every) % 2 == 0)
            SceneBlock(w, "Dash", &course, (a + b) * 0.5f + Vec3{0, 0.03f, 0}, {0.25f, 0.02f, 3}, white, line[i].heading);
    }
    // The zone marks: kerbs in the window's colour along both edges.
    auto early = SceneMaterial("EarlyMark", {1, 0.78f, 0.1f, 1});
    auto perfect = SceneMaterial("PerfectMark", {0.2f, 0.9f, 0.3f, 1});
    auto late = SceneMaterial("LateMark", {0.95f, 0.2f, 0.15f, 1});
    auto checks = SceneMaterial("Finish", {0.05f, 0.05f, 0.05f, 1});
    // Finds the sample at or just before a course position: 200 units at 0.25 are 50 m, and 50 / 4
    // = 12.5 gives sample 12. Positions past the line clamp to the last sample. A negative one
    // must not be passed, as its conversion to size_t is undefined.
    auto at = [&](float units) -> const Pose& {
        const size_t i = std::min(line.size() - 1, static_cast<size_t>(units * unit / 4.0f));
        return line[i];
    };
    for (const DriftTriggers& z : c.zones) {
        // Stays null for the zone types that get no mark, and those are skipped after the switch.
        std::shared_ptr<Material> m;
        switch (z.triggerType) {
            case TriggerType::EarlyEnter:
            case TriggerType::EarlyExit: m = early; break;
            case TriggerType::PerfectEnter:
            case TriggerType::PerfectExit: m = perfect; break;
            case TriggerType::LateEnter:
            case TriggerType::LateExit: m = late; break;
            case TriggerType::End: m = checks; break;
            default: break;
        }
        if (!m) continue;
        // The stride is 4 m expressed in course units, 16 units at a scale of 0.25, so there is
        // one pair of 2.6 m kerbs per sample with a gap before the next.
        for (float u = z.from; u < z.to; u += 16.0f / unit * 0.25f) {
            const Pose& q = at(u);
            // The road is 12 m wide, so a 0.8 m kerb centred at 6.4 m runs from the road's edge at
            // 6 m out to 6.8 m.
            for (float side : {-6.4f, 6.4f})
                SceneBlock(w, "Kerb", &course, q.p + RightOf(q.heading) * side + Vec3{0, 0.06f, 0}, {0.8f, 0.12f, 2.6f}, m, q.heading);
        }
    }
    // Stands the last zone's length before the end of the course: with a length of 1000 and a last
    // zone of 40 units it lands at 960. The zone list must not be empty, because back() needs an
    // element.
    const Pose& end = at(c.length - c.zones.back().to + c.zones.back().from);
    SceneBlock(w, "Gantry", &course, end.p + Vec3{0, 7, 0}, {16, 1, 1}, checks, end.heading);
}

// ---- [Cars] ---------------------------------------------------------------------------------

struct CarParts {
    // Plain pointers handed back for wiring the runner; they own nothing.
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    std::vector<ObjectRef> smoke;
    GameObject* fx = nullptr;
    GameObject* engine = nullptr;
};

// Builds one car on its own line, the centreline shifted by lateral metres, negative to the left.
// In a bend the two cars' lines therefore differ in length, the inner one being shorter.
CarParts BuildCar(World& w, const std::string& name, const Color& colour, const std::vector<Pose>& line, float lateral,
                  const char* tag) {
    CarParts p;
    GameObject& car = w.CreateObject(name);
    car.SetTag(tag);
    auto& f = car.AddComponent<SplineFollower>();
    for (const Pose& q : line) f.points.push_back(q.p + RightOf(q.heading) * lateral);
    f.applyRotation = true;
    // The shell, wheels and smoke hang under Body, the engine sound and SpeedFx under the root. A
    // pose given to Body carries the first group and leaves the second, and the path of the root,
    // alone.
    GameObject& body = w.CreateObject("Body", &car);
    SceneBlock(w, "Shell", &body, {0, 0.75f, 0}, {1.9f, 0.7f, 4.3f}, SceneMaterial("Body", colour));
    SceneBlock(w, "Cabin", &body, {0, 1.3f, -0.3f}, {1.6f, 0.5f, 2.0f}, SceneMaterial("Glass", {0.1f, 0.12f, 0.16f, 1}));
    auto rubber = SceneMaterial("Tyre", {0.05f, 0.05f, 0.05f, 1});
    for (float wx : {-0.95f, 0.95f})
        for (float wz : {-1.4f, 1.4f}) {
            GameObject& wheel = w.CreateObject("Wheel", &body);
            // 0.36 is half the wheel's 0.72 height, which puts its lowest point at the car's
            // ground level.
            wheel.GetTransform().SetLocalPosition({wx, 0.36f, wz});
            wheel.AddComponent<MeshRenderer>(Shape::Wheel, Vec3(0.3f, 0.72f, 0.72f), rubber);
        }
    auto smoke = SceneMaterial("Smoke", {0.85f, 0.85f, 0.88f, 0.55f});
    for (float sx : {-1.1f, 1.1f}) {
        GameObject& s = w.CreateObject("Smoke", &body);
        // The shell ends 2.15 m behind its centre, so at -2.9 the 1.3 m long puffs begin just
        // clear of it.
        s.GetTransform().SetLocalPosition({sx * 0.8f, 0.35f, -2.9f});
        s.AddComponent<MeshRenderer>(Shape::Sphere, Vec3(0.9f, 0.5f, 1.3f), smoke);
        s.SetActive(false);
        p.smoke.push_back(s.Ref());
    }
    GameObject& engine = w.CreateObject("EngineAudio", &car);
    engine.AddComponent<AudioSource>().mute = true;  // heard once the intro ends
    p.engine = &engine;
    GameObject& fx = w.CreateObject("SpeedFx", &car);
    fx.GetTransform().SetLocalPosition({0, 0.45f, -2.6f});
    fx.AddComponent<MeshRenderer>(Shape::Cone, Vec3(0.4f, 0.4f, 1.0f), SceneMaterial("Fx", {0.7f, 0.85f, 1, 0.5f}));
    fx.SetActive(false);
    p.fx = &fx;
    p.root = &car;
    p.body = &body;
    return p;
}

// ---- [Build] --------------------------------------------------------------------------------

void BuildDrift(World& world, const std::string& scene) {
    // Order matters here: the data first, then the course and its line, which both cars follow,
    // and the HUD last, as it needs the course's corners and the player's audio source.
    DriftData d = ReadDrift(world, scene);
    GameManager& gm = GetGameManager(world);
    if (gm.GameType.empty()) {
        // Opened straight from the command line: run it as a career drift mission would.
        gm.GameType = "Mission";
        gm.isDrift = true;
        world.GetLog().Write(scene + ": no career launcher set the game type; racing as a Mission");
    }
    GameObject& logic = world.CreateObject("DriftRun");
    auto& runner = logic.AddComponent<DriftRunner>();
    // The runner gets the same layout and scale the road is built from. Changing one without the
    // other would put the run and the road on different courses.
    runner.setup = d.setup;
    runner.unitMetres = d.unitMetres;
    // Two 32-bit draws make the high and low halves of the seed. The cast has to come before the
    // shift, since shifting a 32-bit value by 32 is undefined.
    runner.seed = (static_cast<uint64_t>(world.GetRandom().NextU32()) << 32) | world.GetRandom().NextU32();

    const DriftCourse course = MakeDriftCourse(d.setup.layout);
    // The 4 m step is also written into BuildCourse's index arithmetic, so the two have to change
    // together.
    const std::vector<Pose> line = Centreline(course, d.unitMetres, 4.0f);
    BuildCourse(world, course, line, d.unitMetres, d);
    // The lines lie 2.6 m either side of the centre, so the cars run 5.2 m apart on the 12 m road,
    // the player on the left.
    CarParts player = BuildCar(world, "Player_" + d.setup.player.CarName, d.playerColour, line, -2.6f, "Player");
    CarParts enemy = BuildCar(world, "Enemy_" + d.setup.opponent.CarName, d.enemyColour, line, 2.6f, "Enemy");
    runner.PlayerCar = player.root;
    runner.EnemyCar = enemy.root;
    runner.PlayerBody = {player.body->Ref()};
    runner.EnemyBody = {enemy.body->Ref()};
    runner.PlayerSmoke = player.smoke;
    runner.EnemySmoke = enemy.smoke;
    runner.SpeedFx = player.fx;
    // The player's engine hums at the rev meter's pitch (the front end plays the source tagged
    // "EngineAudio"); the opponent's stays silent.
    player.engine->SetTag("EngineAudio");
    runner.EngineAudio = player.engine;

    GameObject& camObj = world.CreateObject("MainCamera");
    camObj.AddComponent<Camera>().depth = 1;
    runner.Camera = &camObj;

    // ---- [HUD] ----
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();
    const UiKit ui{world};
    const Color perfectC{0.2f, 0.9f, 0.3f, 1}, earlyC{1, 0.78f, 0.1f, 1}, lateC{0.95f, 0.2f, 0.15f, 1};

    GameObject& hud = ui.Fill("Hud", canvas, false);
    runner.HudGroup = &hud;

    // Top: style points and the board on the left, the rev meter in the middle, the clock right.
    runner.PointsLabel = &ui.Label("StylePoints", hud, {.text = "0", .anchor = {0, 1}, .offset = {40, -30}, .size = {300, 70}, .fontSize = 48, .color = kHighlightColor, .align = TextAnchor::MiddleLeft});
    ui.Label("BoardCaption", hud, {.term = "DriftBoard", .anchor = {0, 1}, .offset = {40, -100}, .size = {380, 36}, .fontSize = 24, .color = kMutedColor, .align = TextAnchor::MiddleLeft});
    for (int32_t c = 0; c < course.TotalCorners; ++c) {
        // One column of three ticks per corner, 44 apart across and 40 down: corner 2, row 1 sits
        // at x 40 + 88 = 128 and y -140 - 40 = -180. BoardImages is therefore indexed by corner
        // first, then by row.
        std::array<Ref<Image>, 3> row;
        for (int k = 0; k < 3; ++k)
            row[static_cast<size_t>(k)] = &ui.Picture("Tick", hud, {.anchor = {0, 1}, .offset = {40.0f + c * 44.0f, -140.0f - k * 40.0f}, .size = {34, 30}, .color = Color{0.3f, 0.3f, 0.33f, 0.9f}, .raycastTarget = false});
        runner.BoardImages.push_back(row);
    }
    GameObject& meterObj = ui.Element("RevMeter", hud, {0.5f, 1}, {0, -40}, {700, 70});
    // HudBar hands its fill image back through this pointer. The runner and the engine note get
    // the same image, so both work from one meter.
    Image* revFill = nullptr;
    HudBar(ui, "RevBar", meterObj, {0.5f, 0.5f}, {-60, 0}, {560, 40}, Color{0.6f, 0.6f, 0.62f, 1}, &revFill);
    runner.RevFill = revFill;
    auto& note = logic.AddComponent<Qz_CarAudio>();
    note.EngineSource = player.engine->GetComponent<AudioSource>();
    note.GasFill = revFill;
    ui.Label("GearCaption", meterObj, {.term = "DriftGear", .anchor = {1, 0.5f}, .offset = {-20, 18}, .size = {100, 30}, .fontSize = 22});
    runner.GearLabel = &ui.Label("GearLabel", meterObj, {.text = "1", .anchor = {1, 0.5f}, .offset = {-20, -14}, .size = {100, 40}, .fontSize = 36, .color = kHighlightColor});
    runner.TimerLabel = &ui.Label("TimerLabel", hud, {.text = "00:00:0", .anchor = {1, 1}, .offset = {-40, -30}, .size = {260, 70}, .fontSize = 48});

    // The traffic light with the count.
    GameObject& light = ui.Element("TrafficLight", canvas, {0.5f, 0.8f}, {0, 0}, {220, 110}, false);
    runner.LightImage = &ui.Picture(light, "Panel", Color{0.3f, 0.3f, 0.3f, 1});
    runner.CountLabel = &ui.Label("Count", light, {.text = "", .size = {200, 100}, .fontSize = 80});
    runner.TrafficLight = &light;
    runner.StartHint = &ui.Label("StartHint", canvas, {.term = "DriftStartHint", .anchor = {0.5f, 0}, .offset = {0, 330}, .size = {1100, 70}, .fontSize = 30, .active = false}).GetGameObject();

    // The corner strip: where the windows are and where the car is.
    GameObject& strip = ui.Element("CornerStrip", canvas, {0.5f, 0}, {0, 290}, {760, 36}, false);
    ui.Picture(strip, "", kTrackColor).raycastTarget = false;
    {
        // Laid out from corner 0 (every corner has the same windows).
        const auto [from, to] = course.cornerSpans.empty() ? std::pair<float, float>{0, 1} : course.cornerSpans[0];
        // The strip begins the warning length plus 10 units ahead of the corner and ends with it:
        // a span of 500 to 760 with a warning of 110 begins at 380 and covers 380 units. The added
        // lengths also keep the divisor below well above zero.
        const float begin = from - d.setup.layout.warning - 10.0f, span = to - begin;
        for (const DriftTriggers& z : course.zones) {
            if (z.CurrentCorner != 0) continue;
            // Clear doubles as "no window": a zone type that sets no colour keeps alpha 0 and is
            // skipped.
            Color col = Color::Clear();
            if (z.triggerType == TriggerType::EarlyEnter || z.triggerType == TriggerType::EarlyExit) col = earlyC;
            if (z.triggerType == TriggerType::PerfectEnter || z.triggerType == TriggerType::PerfectExit) col = perfectC;
            if (z.triggerType == TriggerType::LateEnter || z.triggerType == TriggerType::LateExit) col = lateC;
            if (col.a == 0) continue;
            // Scales course units to the strip's width of 760. With begin 380 and span 380 that is
            // 2 per unit, so a zone from 480 to 520 runs from 200 to 280.
            const float x0 = (z.from - begin) / span * 760.0f, x1 = (z.to - begin) / span * 760.0f;
            runner.StripSegments.push_back(&ui.Picture("Window", strip, {.anchor = {0, 0.5f}, .offset = {x0, 0}, .size = {x1 - x0, 30}, .color = col, .raycastTarget = false}));
        }
    }
    // -380 from the middle is the left end of the 760-wide strip, the same point as begin.
    runner.StripMarker = &ui.Picture("Marker", strip, {.anchor = {0.5f, 0.5f}, .offset = {-380, 0}, .size = {12, 56}, .color = Color::White(), .raycastTarget = false});
    runner.StripObj = &strip;
    runner.CueLabel = &ui.Label("Cue", canvas, {.term = "DriftCueEnter", .anchor = {0.5f, 0}, .offset = {0, 350}, .size = {1000, 60}, .fontSize = 36, .color = kHighlightColor, .active = false});

    // The gauge, shown while drifting.
    GameObject& gauge = ui.Element("DriftGauge", canvas, {0.5f, 0}, {0, 140}, {620, 130}, false);
    Image* gaugeFill = nullptr;
    HudBar(ui, "GaugeBar", gauge, {0.5f, 0}, {0, 10}, {600, 44}, earlyC, &gaugeFill);
    runner.GaugeFill = gaugeFill;
    // Marks 54 to 71 percent of the 600-wide bar. The gauge is 620 wide, so the bar starts at 10
    // and the band at 10 + 324 = 334, and it is 102 wide.
    ui.Picture("Band", gauge, {.anchor = {0, 0}, .offset = {10 + 600 * 0.54f, 58}, .size = {600 * (0.71f - 0.54f), 8}, .color = perfectC, .raycastTarget = false});
    runner.GaugePoints = &ui.Label("GaugePoints", gauge, {.text = "0.00", .anchor = {0.5f, 1}, .offset = {0, -18}, .size = {200, 40}, .fontSize = 34});
    runner.GaugeObj = &gauge;

    // The controls: left the gas (before the launch) or the drift gas, right the handbrake or
    // the drift button.
    auto control = [&](const char* name, const char* caption, Vec2 anchor, Vec2 offset, Color colour, InputAction action) -> Button& {
        // Each control starts hidden. The OnScreenButton added to it carries the input action; no
        // click listener is attached here.
        Button& b = ui.MakeButton(name, canvas, {.caption = caption, .anchor = anchor, .offset = offset, .size = {300, 200}, .color = colour, .active = false});
        b.GetGameObject().AddComponent<OnScreenButton>(action);
        return b;
    };
    // GasPedal and DriftPedal share one corner, size and action, and HandbrakeButton and
    // DriftButton share the other corner, so no more than one of each pair should be active at a
    // time. The right pair differs in action: Handbrake against ShiftGear.
    runner.PedalButton = &control("GasPedal", "DriftGas", {0, 0}, {60, 60}, kConfirmColor, InputAction::Throttle).GetGameObject();
    runner.DriftPedal = &control("DriftPedal", "DriftPedal", {0, 0}, {60, 60}, kConfirmColor, InputAction::Throttle).GetGameObject();
    runner.HandbrakeButton = &control("HandbrakeButton", "DriftHandbrake", {1, 0}, {-60, 60}, kActionColor, InputAction::Handbrake).GetGameObject();
    Button& drift = control("DriftButton", "DriftButton", {1, 0}, {-60, 60}, Color{0.25f, 0.45f, 0.95f, 0.95f}, InputAction::ShiftGear);
    runner.DriftButton = &drift.GetGameObject();
    runner.DriftButtonImage = drift.GetGameObject().GetComponent<Image>();

    // Judgement labels.
    const char* terms[] = {"DriftEarly", "DriftPerfect", "DriftLate"};
    // The terms and colours run in step, and the index is also the runner's slot: 0 early, 1
    // perfect, 2 late. Entry and exit labels share one place on the screen.
    const Color colours[] = {earlyC, perfectC, lateC};
    for (size_t i = 0; i < 3; ++i) {
        runner.EntryElements[i] = ui.Label(std::string("Entry") + terms[i], canvas, {.term = terms[i], .anchor = {0.5f, 0.68f}, .size = {700, 110}, .fontSize = 84, .color = colours[i], .active = false}).GetGameObject().Ref();
        runner.ExitElements[i] = ui.Label(std::string("Exit") + terms[i], canvas, {.term = terms[i], .anchor = {0.5f, 0.68f}, .size = {700, 110}, .fontSize = 84, .color = colours[i], .active = false}).GetGameObject().Ref();
    }

    // Results and banners.
    runner.WinSprite = &ui.Label("WinSprite", canvas, {.term = "DriftYouWin", .offset = {0, 80}, .size = {900, 170}, .fontSize = 120, .color = kHighlightColor, .active = false}).GetGameObject();
    // The win, lose, failed and false start banners stand at the same offset, so they would cover
    // each other if shown together.
    runner.LoseSprite = &ui.Label("LoseSprite", canvas, {.term = "DriftYouLose", .offset = {0, 80}, .size = {900, 170}, .fontSize = 120, .color = kMutedColor, .active = false}).GetGameObject();
    runner.FalseDrift = &ui.Label("FalseDrift", canvas, {.term = "DriftFailed", .offset = {0, 80}, .size = {1000, 170}, .fontSize = 110, .color = lateC, .active = false}).GetGameObject();
    runner.FalseStartUI = &ui.Label("FalseStart", canvas, {.term = "DriftFalseStart", .offset = {0, 80}, .size = {1000, 170}, .fontSize = 110, .color = lateC, .active = false}).GetGameObject();
    GameObject& prompt = ui.Panel("Prompt", canvas, {.size = {1000, 380}, .color = Color{0.04f, 0.05f, 0.08f, 1}, .active = false});
    ui.Label("Text", prompt, {.term = "DriftRetryText", .offset = {0, 80}, .size = {900, 140}, .fontSize = 40});
    ui.MakeButton("RetryButton", prompt, {.caption = "DriftRetry", .offset = {0, -100}, .size = {380, 110}}, "RestartDrift", Call(runner, &DriftRunner::Retry));
    runner.Prompt = &prompt;
    GameObject& tut = ui.Panel("DriftTutorial", canvas, {.offset = {0, 40}, .size = {1200, 460}, .color = Color{0.04f, 0.05f, 0.08f, 1}, .active = false});
    ui.Label("Text", tut, {.term = "DriftTutText", .offset = {0, 80}, .size = {1100, 240}, .fontSize = 38});
    ui.MakeButton("OkButton", tut, {.caption = "DriftTutOk", .offset = {-240, -150}, .size = {380, 110}}, "ResumeGame", Call(runner, &DriftRunner::ResumeGame));
    ui.MakeButton("NeverButton", tut, {.caption = "DriftTutNever", .offset = {240, -150}, .size = {420, 110}, .captionSize = 34}, "DisableTut", Call(runner, &DriftRunner::DisableTut));
    runner.Tutorial = &tut;
    (void)perfectC;
    // Comes last, once the runner's references are filled in; run earlier it would meet fields
    // that are still to be set.
    CheckSceneReferences(world, scene);
}

}  // namespace

// The name is more than a label: it picks the section under "scenes" in drift.json and is stored
// as setup.sceneName.
void BuildDriftRunwayScene(World& world) { BuildDrift(world, "DriftRunway"); }
void BuildDriftLondonScene(World& world) { BuildDrift(world, "DriftLondon"); }

}  // namespace sl::content
