// Reading data/city.json. Every read names its field, so a bad file fails with one message that
// says where: a value of the wrong type, out of range, or a place that is not on an open street.
//
// Index:
//   [Reader]   typed reads with the field's path
//   [Places]   junctions, blocks and street points, checked against the grid
//   [Sections] the file's sections in the order they depend on each other
//   [Files]    parse, load, the default file
#include "content/city/CityData.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl::content {

namespace {

using nlohmann::json;

// ---- [Reader] ------------------------------------------------------------------------------

struct DataError {
    std::string message;
};

// Failures in the reading code leave through this throw, and ParseCityData catches it and turns
// the message into CityLoad::error. Because it does not return, callers can use a value right
// after their check without an else branch.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw DataError{"city.json: " + path + ": " + what};
}

// The root has an empty path, so its keys come out bare: Join("", "grid") is "grid", while
// Join("courses[1]", "nodes") is "courses[1].nodes".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// A JSON value and where it sits in the file.
class Node {
public:
    // Holds a pointer, not a copy, so the JSON document must outlive every Node made from it.
    // Passing a Node by value copies the path string but not the JSON beneath it.
    Node(const json& j, std::string path) : j_(&j), path_(std::move(path)) {}

    const json& Json() const { return *j_; }
    const std::string& Path() const { return path_; }

    // A key whose value is null still counts as present, so an optional read of it goes on to the
    // type check and fails instead of keeping the default.
    bool Has(std::string_view key) const { return j_->is_object() && j_->contains(key); }
    // The required read: a missing key fails under the path it should have had, such as
    // "garage.menuCamera: is missing". The returned Node points into the same document and carries
    // the longer path, which is how nested messages get their full location.
    Node At(std::string_view key) const {
        if (!j_->is_object()) Fail(path_, "must be an object");
        auto it = j_->find(key);
        if (it == j_->end()) Fail(Join(path_, key), "is missing");
        return Node(*it, Join(path_, key));
    }
    // The list under key; each element with its index in the path.
    std::vector<Node> List(std::string_view key, size_t minCount) const {
        // At makes the list itself mandatory, so a minCount of 0 allows an empty list but not a
        // missing one. Callers with an optional list test Has first.
        const Node n = At(key);
        if (!n.j_->is_array()) Fail(n.path_, "must be a list");
        if (n.j_->size() < minCount)
            Fail(n.path_, "needs at least " + std::to_string(minCount) + " entries, has " +
                              std::to_string(n.j_->size()));
        std::vector<Node> out;
        for (size_t i = 0; i < n.j_->size(); ++i) out.emplace_back((*n.j_)[i], Index(n.path_, i));
        return out;
    }

    // Optional reads: an absent key keeps the default.
    void Read(std::string_view key, float& out) const {
        if (Has(key)) out = At(key).Float();
    }
    void Read(std::string_view key, int& out) const {
        if (Has(key)) out = At(key).Int();
    }
    void Read(std::string_view key, bool& out) const {
        if (!Has(key)) return;
        const Node n = At(key);
        if (!n.j_->is_boolean()) Fail(n.path_, "must be true or false");
        out = n.j_->get<bool>();
    }
    void Read(std::string_view key, std::string& out) const {
        if (Has(key)) out = At(key).String();
    }
    void Read(std::string_view key, Vec3& out) const {
        if (Has(key)) out = At(key).Vector3();
    }
    void Read(std::string_view key, Vec2& out) const {
        if (Has(key)) out = At(key).Vector2();
    }
    void Read(std::string_view key, Color& out) const {
        if (Has(key)) out = At(key).Colour();
    }
    // A number that must lie in [lo, hi].
    void Read(std::string_view key, float& out, float lo, float hi) const {
        if (!Has(key)) return;
        const Node n = At(key);
        const float v = n.Float();
        if (v < lo || v > hi) Fail(n.path_, "must be between " + Num(lo) + " and " + Num(hi));
        out = v;
    }
    void Read(std::string_view key, int& out, int lo, int hi) const {
        if (!Has(key)) return;
        const Node n = At(key);
        const int v = n.Int();
        if (v < lo || v > hi)
            Fail(n.path_, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        out = v;
    }

    float Float() const {
        if (!j_->is_number()) Fail(path_, "must be a number");
        // Read as double first, so the finite test applies to the number as parsed, before it is
        // narrowed to float.
        const double v = j_->get<double>();
        if (!std::isfinite(v)) Fail(path_, "must be a finite number");
        return static_cast<float>(v);
    }
    int Int() const {
        // The test is on how the number is written: 3 passes, while 3.0 is stored by the JSON
        // library as floating point and is refused.
        if (!j_->is_number_integer()) Fail(path_, "must be a whole number");
        return j_->get<int>();
    }
    std::string String() const {
        if (!j_->is_string()) Fail(path_, "must be a string");
        return j_->get<std::string>();
    }
    Vec3 Vector3() const {
        const std::vector<float> v = Floats(3, 3);
        return {v[0], v[1], v[2]};
    }
    Vec2 Vector2() const {
        const std::vector<float> v = Floats(2, 2);
        return {v[0], v[1]};
    }
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    Color Colour() const {
        if (j_->is_string()) {
            const std::string s = j_->get<std::string>();
            // Alpha starts at 255 because the seven-character form has no fourth pair for sscanf
            // to fill. "#FF8000" converts three values and gives (1, 0.502, 0, 1).
            unsigned r = 0, g = 0, b = 0, a = 255;
            const bool ok = s.size() == 7 || s.size() == 9;
            const int n = ok ? std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) : 0;
            // Three conversions are enough for "#RRGGBB", but the nine-character form must yield
            // all four. Otherwise a bad alpha pair such as "#FF8000zz" would pass as opaque.
            if (!ok || s[0] != '#' || n < 3 || (s.size() == 9 && n != 4))
                Fail(path_, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        }
        // The list form has three or four parts. A missing alpha becomes 1, matching the 255
        // default of the text form.
        const std::vector<float> v = Floats(3, 4);
        for (float c : v)
            if (c < 0.0f || c > 1.0f) Fail(path_, "colour parts must be between 0 and 1");
        return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
    }
    // Checks the length against inclusive limits, then reads each element through its own Node, so
    // a bad entry is named by index, as in "grid.origin[2]: must be a number". Callers can index
    // up to minCount - 1 without further checks.
    std::vector<float> Floats(size_t minCount, size_t maxCount) const {
        if (!j_->is_array() || j_->size() < minCount || j_->size() > maxCount)
            Fail(path_, minCount == maxCount
                            ? "must be a list of " + std::to_string(minCount) + " numbers"
                            : "must be a list of " + std::to_string(minCount) + " to " +
                                  std::to_string(maxCount) + " numbers");
        std::vector<float> out;
        for (size_t i = 0; i < j_->size(); ++i)
            out.push_back(Node((*j_)[i], Index(path_, i)).Float());
        return out;
    }

    // Stream formatting drops trailing zeros, so a limit shows as 0.25 in a message where
    // std::to_string would give 0.250000.
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

private:
    const json* j_;
    std::string path_;
};

// ---- [Places] ------------------------------------------------------------------------------

std::string Show(GridNode n) {
    return "[" + std::to_string(n.i) + ", " + std::to_string(n.j) + "]";
}

// Checks just the shape and the whole numbers. The range is left to ReadJunction and ReadBlock,
// because the same pair means different things to them and their limits differ by one.
GridNode ReadPair(const Node& n) {
    if (!n.Json().is_array() || n.Json().size() != 2) Fail(n.Path(), "must be a pair [i, j]");
    return {Node(n.Json()[0], Index(n.Path(), 0)).Int(),
            Node(n.Json()[1], Index(n.Path(), 1)).Int()};
}

// Junctions lie at the ends of the blocks, so there is one more than blocks in each direction: 9
// columns have junctions 0..9 but blocks 0..8.
GridNode ReadJunction(const Node& n, const CityGrid& grid) {
    const GridNode g = ReadPair(n);
    if (!grid.HasNode(g))
        Fail(n.Path(), Show(g) + " is outside the grid (junctions 0.." +
                           std::to_string(grid.Columns()) + " by 0.." +
                           std::to_string(grid.Rows()) + ")");
    return g;
}

GridNode ReadBlock(const Node& n, const CityGrid& grid) {
    const GridNode b = ReadPair(n);
    if (!grid.HasBlock(b.i, b.j))
        Fail(n.Path(), Show(b) + " is outside the grid (blocks 0.." +
                           std::to_string(grid.Columns() - 1) + " by 0.." +
                           std::to_string(grid.Rows() - 1) + ")");
    return b;
}

// Why a straight run from a to b cannot be driven, or empty when it can.
std::string StreetProblem(const CityGrid& grid, GridNode a, GridNode b) {
    // Tested first, because equal junctions share both coordinates and would pass the same-road
    // test below.
    if (a == b) return "the same junction as " + Show(a);
    // A straight run keeps i or j fixed: [2, 5] to [2, 8] is on one road, [2, 5] to [4, 6] is not.
    // StreetOpen is therefore asked only about two different junctions on one line.
    if (a.i != b.i && a.j != b.j) return Show(b) + " is not on the same road as " + Show(a);
    if (!grid.StreetOpen(a, b))
        return "the street from " + Show(a) + " to " + Show(b) + " is closed";
    return {};
}

// Needs city.grid filled in, since lane offsets and the offset limit come from the road width, and
// needs the parks merged into grid, since closed streets are refused here.
StreetPoint ReadStreetPoint(const Node& n, const CityData& city, const CityGrid& grid) {
    StreetPoint p;
    p.from = ReadJunction(n.At("from"), grid);
    p.to = ReadJunction(n.At("to"), grid);
    // The message is placed on "to", because "from" has already been accepted as a junction and
    // the problem lies in the pair.
    if (std::string why = StreetProblem(grid, p.from, p.to); !why.empty())
        Fail(Join(n.Path(), "to"), why);
    n.Read("at", p.at, 0.0f, 1.0f);
    std::string lane = "right";
    n.Read("lane", lane);
    // LaneOffset treats an unknown name as "right", so a misspelt lane has to be stopped here or
    // it would quietly move the point.
    if (lane != "right" && lane != "left" && lane != "center")
        Fail(Join(n.Path(), "lane"), "must be \"right\", \"left\" or \"center\"");
    // The lane sets the offset first and an explicit "offset" then overwrites it; without that key
    // the lane's value stays. On an 18 m road "left" gives -4.5, and an explicit offset may run
    // from -9 to 9, which is kerb to kerb.
    p.offset = city.LaneOffset(lane);
    const float half = city.grid.roadWidth * 0.5f;
    n.Read("offset", p.offset, -half, half);
    return p;
}

std::vector<StreetPoint> ReadStreetPoints(const Node& root, std::string_view key, size_t minCount,
                                          const CityData& city, const CityGrid& grid) {
    std::vector<StreetPoint> out;
    for (const Node& n : root.List(key, minCount)) out.push_back(ReadStreetPoint(n, city, grid));
    return out;
}

// ---- [Sections] ----------------------------------------------------------------------------

void ReadGrid(const Node& root, CityData& c) {
    const Node g = root.At("grid");
    g.Read("columns", c.grid.columns, 1, 64);
    g.Read("rows", c.grid.rows, 1, 64);
    g.Read("blockSize", c.grid.blockSize, 20.0f, 1000.0f);
    g.Read("roadWidth", c.grid.roadWidth, 6.0f, 60.0f);
    g.Read("origin", c.grid.origin);
}

void ReadLayers(const Node& root, CityData& c) {
    if (!root.Has("layers")) return;
    const Node l = root.At("layers");
    // Reads one layer's index and name. A layer left out keeps index 0 and an empty name, and
    // either field may be given without the other.
    auto one = [&](std::string_view key, int& index, std::string& name) {
        if (!l.Has(key)) return;
        const Node n = l.At(key);
        n.Read("index", index, 0, 31);
        n.Read("name", name);
    };
    one("ground", c.layers.ground, c.layers.groundName);
    one("road", c.layers.road, c.layers.roadName);
    one("city", c.layers.city, c.layers.cityName);
    one("trigger", c.layers.trigger, c.layers.triggerName);
}

void ReadLook(const Node& root, CityData& c) {
    if (root.Has("colors")) {
        const Node n = root.At("colors");
        PaletteData& p = c.colors;
        n.Read("ground", p.ground);
        n.Read("asphalt", p.asphalt);
        n.Read("pavement", p.pavement);
        n.Read("centerLine", p.centerLine);
        n.Read("laneLine", p.laneLine);
        n.Read("grass", p.grass);
        n.Read("wall", p.wall);
        n.Read("trunk", p.trunk);
        n.Read("crown", p.crown);
        n.Read("roof", p.roof);
    }
    if (root.Has("roads")) {
        const Node n = root.At("roads");
        RoadStyle& r = c.roads;
        n.Read("thickness", r.thickness, 0.01f, 5.0f);
        n.Read("top", r.top, -10.0f, 10.0f);
        n.Read("lanesPerSide", r.lanesPerSide, 1, 4);
        n.Read("centerLineWidth", r.centerLineWidth, 0.0f, 2.0f);
        n.Read("laneLineWidth", r.laneLineWidth, 0.0f, 2.0f);
        n.Read("markingLift", r.markingLift, 0.001f, 0.5f);
    }
    if (root.Has("blocks")) {
        const Node n = root.At("blocks");
        BlockStyle& b = c.blocks;
        n.Read("pavementHeight", b.pavementHeight, 0.0f, 1.0f);
        // The limit follows the block size from the file: with 150 m blocks the setback and the
        // lot gap may each reach 37.5 m.
        n.Read("setback", b.setback, 0.0f, c.grid.blockSize * 0.25f);
        n.Read("lotGap", b.lotGap, 0.0f, c.grid.blockSize * 0.25f);
        n.Read("minLotsPerSide", b.minLotsPerSide, 1, 8);
        // Uses the minimum just read as the lower bound, so the minimum has to be read first.
        n.Read("maxLotsPerSide", b.maxLotsPerSide, b.minLotsPerSide, 8);
        n.Read("emptyLotChance", b.emptyLotChance, 0.0f, 1.0f);
        // Catches a minimum raised above a maximum that the file leaves out. With minLotsPerSide 5
        // and no maximum, the read above is skipped and the default of 3 remains, which fails
        // here.
        if (b.maxLotsPerSide < b.minLotsPerSide)
            Fail("blocks.maxLotsPerSide", "must not be below minLotsPerSide");
    }
    // Unlike the other sections of this function, this one is required, because the palette has no
    // default colours and must list at least one.
    const Node n = root.At("buildings");
    BuildingStyle& b = c.buildings;
    n.Read("minHeight", b.minHeight, 1.0f, 1000.0f);
    n.Read("maxHeight", b.maxHeight, b.minHeight, 1000.0f);
    n.Read("downtownCenter", b.downtownCenter);
    n.Read("downtownRadius", b.downtownRadius, 1.0f, 100000.0f);
    n.Read("minJitter", b.minJitter, 0.0f, 1.0f);
    n.Read("maxJitter", b.maxJitter, b.minJitter, 1.0f);
    n.Read("roofChance", b.roofChance, 0.0f, 1.0f);
    n.Read("minRoofShare", b.minRoofShare, 0.05f, 1.0f);
    n.Read("maxRoofShare", b.maxRoofShare, b.minRoofShare, 1.0f);
    n.Read("minRoofHeight", b.minRoofHeight, 0.0f, 100.0f);
    n.Read("maxRoofHeight", b.maxRoofHeight, b.minRoofHeight, 100.0f);
    n.Read("shadeJitter", b.shadeJitter, 0.0f, 0.5f);
    // Same case as for the lots: minHeight 150 without a maxHeight leaves the default of 120,
    // which the ranged read did not look at.
    if (b.maxHeight < b.minHeight) Fail("buildings.maxHeight", "must not be below minHeight");
    for (const Node& col : n.List("palette", 1)) b.palette.push_back(col.Colour());
    if (root.Has("trees")) {
        const Node t = root.At("trees");
        t.Read("trunkHeight", c.trees.trunkHeight, 0.1f, 50.0f);
        t.Read("trunkRadius", c.trees.trunkRadius, 0.05f, 5.0f);
        t.Read("crownRadius", c.trees.crownRadius, 0.1f, 20.0f);
    }
    if (root.Has("walls")) {
        const Node w = root.At("walls");
        w.Read("margin", c.walls.margin, 0.0f, 500.0f);
        w.Read("height", c.walls.height, 0.1f, 50.0f);
        w.Read("thickness", c.walls.thickness, 0.1f, 20.0f);
        w.Read("groundMargin", c.walls.groundMargin, 0.0f, 10000.0f);
        w.Read("groundDepth", c.walls.groundDepth, 0.0f, 10.0f);
    }
    if (root.Has("zones")) {
        const Node z = root.At("zones");
        // At most two road widths, so 36 m on an 18 m road.
        z.Read("size", c.zones.size, 1.0f, c.grid.roadWidth * 2.0f);
        z.Read("height", c.zones.height, 1.0f, 50.0f);
        z.Read("ringHeight", c.zones.ringHeight, 0.0f, 1.0f);
        z.Read("markerHeight", c.zones.markerHeight, 0.0f, 50.0f);
        z.Read("markerSize", c.zones.markerSize, 0.1f, 20.0f);
        z.Read("alpha", c.zones.alpha, 0.0f, 1.0f);
    }
    if (root.Has("markers")) {
        const Node m = root.At("markers");
        MarkerColors& k = c.markers;
        m.Read("garage", k.garage);
        m.Read("race", k.race);
        m.Read("delivery", k.delivery);
        m.Read("copSmash", k.copSmash);
        m.Read("repair", k.repair);
        m.Read("dropOff", k.dropOff);
        m.Read("copTrigger", k.copTrigger);
    }
    root.Read("pointLift", c.pointLift, 0.0f, 5.0f);
}

// Changes grid as well as c: merging a park's blocks closes the streets inside it. This must
// happen before any street point or course is read, or places on those streets would be accepted.
void ReadParks(const Node& root, CityData& c, CityGrid& grid) {
    if (!root.Has("parks")) return;
    for (const Node& n : root.List("parks", 0)) {
        ParkData p;
        const GridNode a = ReadBlock(n.At("from"), grid);
        // Without "to" the park is the single block "from".
        const GridNode b = n.Has("to") ? ReadBlock(n.At("to"), grid) : a;
        // The two corners may come in any order; they are sorted so that c0 <= c1 and r0 <= r1.
        // From [3, 5] to [1, 4] becomes columns 1..3 and rows 4..5.
        p.c0 = std::min(a.i, b.i), p.r0 = std::min(a.j, b.j);
        p.c1 = std::max(a.i, b.i), p.r1 = std::max(a.j, b.j);
        n.Read("trees", p.trees, 0, 500);
        c.parks.push_back(p);
        grid.MergeBlocks(p.c0, p.r0, p.c1, p.r1);
    }
}

// Apart from cargo, every place here is required, so a file lacking one fails at load and the
// builder does not meet a default-made point.
void ReadPlaces(const Node& root, CityData& c, const CityGrid& grid) {
    c.startPoints = ReadStreetPoints(root, "startPoints", 1, c, grid);
    c.garagePoint = ReadStreetPoint(root.At("garagePoint"), c, grid);
    const Node side = root.At("sideMissions");
    c.sideRace = ReadStreetPoint(side.At("race"), c, grid);
    c.sideDelivery = ReadStreetPoint(side.At("delivery"), c, grid);
    c.sideCopSmash = ReadStreetPoint(side.At("copSmash"), c, grid);
    c.repairPoint = ReadStreetPoint(root.At("repairPoint"), c, grid);
    c.racePoints = ReadStreetPoints(root, "racePoints", 1, c, grid);
    for (const Node& n : root.List("deliveries", 1)) {
        DeliveryData d;
        d.pickup = ReadStreetPoint(n.At("pickup"), c, grid);
        d.dropOff = ReadStreetPoint(n.At("dropOff"), c, grid);
        d.copPoint = ReadStreetPoint(n.At("copPoint"), c, grid);
        c.deliveries.push_back(d);
    }
    // Two cop cars need two distinct points, and the placement never draws the last one.
    c.copSmashSpawns = ReadStreetPoints(root, "copSmashSpawns", 3, c, grid);
    c.playerCopSpawn = ReadStreetPoint(root.At("playerCopSpawn"), c, grid);
    if (root.Has("cargo")) {
        for (const Node& n : root.List("cargo", 0)) {
            CargoData k;
            // Cargo stands on a block, not at a junction, so the pair is checked against the
            // smaller block range.
            const GridNode b = ReadBlock(n.At("block"), grid);
            k.c = b.i, k.r = b.j;
            n.Read("count", k.count, 0, 64);
            n.Read("size", k.size);
            n.Read("color", k.color);
            c.cargo.push_back(k);
        }
    }
}

void ReadCourses(const Node& root, CityData& c, const CityGrid& grid) {
    // Read before the courses because startOffset takes part in the check of every first leg;
    // without this section the default of 30 m is used.
    if (root.Has("courseStyle")) {
        const Node n = root.At("courseStyle");
        CourseStyle& s = c.courseStyle;
        n.Read("startOffset", s.startOffset, 0.0f, 1000.0f);
        n.Read("waypointSpacing", s.waypointSpacing, 5.0f, 1000.0f);
        n.Read("gateHeight", s.gateHeight, 1.0f, 50.0f);
        n.Read("gateDepth", s.gateDepth, 0.5f, 50.0f);
        n.Read("postRadius", s.postRadius, 0.05f, 5.0f);
        n.Read("bannerHeight", s.bannerHeight, 0.05f, 10.0f);
        n.Read("gateColor", s.gateColor);
        n.Read("finishColor", s.finishColor);
        n.Read("arrowColor", s.arrowColor);
        n.Read("barrierColor", s.barrierColor);
        n.Read("barrierSize", s.barrierSize);
        n.Read("barrierColliders", s.barrierColliders);
        n.Read("arrowHeight", s.arrowHeight, 0.0f, 50.0f);
        n.Read("arrowSize", s.arrowSize, 0.1f, 20.0f);
        n.Read("brakeZoneLength", s.brakeZoneLength, 0.0f, 500.0f);
    }
    for (const Node& n : root.List("courses", 1)) {
        CourseData course;
        n.Read("name", course.name);
        n.Read("checkpoints", course.checkpoints, 1, 100);
        // Two junctions make the first leg, so nodes[0] and nodes[1] exist for the distance check
        // below.
        const std::vector<Node> nodes = n.List("nodes", 2);
        for (size_t k = 0; k < nodes.size(); ++k) {
            const GridNode g = ReadJunction(nodes[k], grid);
            // Each junction is checked against the one before it, and the first has none. The
            // message names the later junction, as that is where the leg breaks.
            if (k > 0)
                if (std::string why = StreetProblem(grid, course.nodes.back(), g); !why.empty())
                    Fail(nodes[k].Path(), why);
            course.nodes.push_back(g);
        }
        const float firstLeg =
            Distance(grid.NodePosition(course.nodes[0]), grid.NodePosition(course.nodes[1]));
        // The start line sits startOffset metres along the first leg, so that leg must be strictly
        // longer: with an offset of 30, a leg of exactly 30 m is refused.
        if (firstLeg <= c.courseStyle.startOffset)
            Fail(nodes[1].Path(), "the first leg is not longer than courseStyle.startOffset");
        c.courses.push_back(std::move(course));
    }
}

void ReadFlyOver(const Node& root, CityData& c) {
    const Node n = root.At("flyOver");
    n.Read("speed", c.flyOver.speed, 0.1f, 500.0f);
    n.Read("loop", c.flyOver.loop);
    n.Read("pitch", c.flyOver.pitch, -89.0f, 89.0f);
    // Two points are the least BuildFlyOver can work with, since it turns the carrier from the
    // first towards the second.
    for (const Node& p : n.List("points", 2)) {
        // The three numbers are i, j and height. The first two are in junction units and may be
        // fractions, so they are read as floats and not checked as junctions.
        const std::vector<float> v = p.Floats(3, 3);
        c.flyOver.points.push_back({v[0], v[1], v[2]});
    }
}

void ReadGarage(const Node& root, CityData& c) {
    const Node n = root.At("garage");
    GarageData& g = c.garage;
    n.Read("position", g.position);
    n.Read("yaw", g.yaw);
    n.Read("size", g.size);
    n.Read("wallThickness", g.wallThickness, 0.01f, 5.0f);
    n.Read("floorColor", g.floorColor);
    n.Read("wallColor", g.wallColor);
    n.Read("turntableColor", g.turntableColor);
    n.Read("turntableRadius", g.turntableRadius, 0.0f, 50.0f);
    if (n.Has("spawn")) {
        const Node s = n.At("spawn");
        s.Read("offset", g.spawnOffset);
        s.Read("yaw", g.spawnYaw);
    }
    // Both cameras must be present, but their fields may fall back to the CameraPlacement
    // defaults.
    auto camera = [&](std::string_view key, CameraPlacement& cam) {
        const Node k = n.At(key);
        k.Read("offset", cam.offset);
        k.Read("lookAt", cam.lookAt);
        k.Read("fieldOfView", cam.fieldOfView, 5.0f, 170.0f);
        // SetCamera puts the camera at offset and turns it towards lookAt, and two equal points
        // give no direction. The test runs after the defaults are in place, so a file giving just
        // "offset": [0, 0.6, 0] also fails, as that is the default lookAt.
        if (Distance(cam.offset, cam.lookAt) < 0.01f)
            Fail(k.Path(), "offset and lookAt must differ");
    };
    camera("garageCamera", g.garageCamera);
    camera("menuCamera", g.menuCamera);
    n.Read("cameraDepth", g.cameraDepth);
    if (n.Has("sign")) {
        const Node s = n.At("sign");
        s.Read("offset", g.signOffset);
        s.Read("characterSize", g.signSize, 0.01f, 20.0f);
        s.Read("text", g.signText);
        s.Read("color", g.signColor);
        s.Read("animLength", g.signAnimLength, 0.01f, 60.0f);
    }
}

void ReadCars(const Node& root, CityData& c) {
    if (!root.Has("cars")) return;
    const Node n = root.At("cars");
    n.Read("aiCheckPlayerSpeed", c.cars.aiCheckPlayerSpeed);
    n.Read("aiName", c.cars.aiName);
}

// Runs the sections in dependency order: the grid, then the parks that close streets, then the
// places and courses checked against the result. The first problem throws and ends the read, so no
// half-filled CityData is returned.
CityData ReadCity(const json& j) {
    const Node root(j, "");
    // Gives a top-level list or number a readable place. Left to At("grid"), the failure would
    // carry the root's empty path.
    if (!j.is_object()) Fail("(top)", "must be an object");
    // A file without a version is accepted; one that states it must say 1.
    if (root.Has("version") && root.At("version").Int() != 1) Fail("version", "must be 1");
    CityData c;
    root.Read("seed", c.seed);
    ReadGrid(root, c);
    // A working grid for the checks, with all streets still open until ReadParks merges the park
    // blocks. It is dropped at the end, and CityData::Grid rebuilds it from the stored values.
    CityGrid grid(c.grid.columns, c.grid.rows, c.grid.blockSize, c.grid.roadWidth, c.grid.origin);
    ReadParks(root, c, grid);
    ReadLayers(root, c);
    ReadLook(root, c);
    ReadPlaces(root, c, grid);
    ReadCourses(root, c, grid);
    ReadFlyOver(root, c);
    ReadGarage(root, c);
    ReadCars(root, c);
    return c;
}

}  // namespace

// ---- [Files] -------------------------------------------------------------------------------

CityGrid CityData::Grid() const {
    CityGrid g(grid.columns, grid.rows, grid.blockSize, grid.roadWidth, grid.origin);
    for (const ParkData& p : parks) g.MergeBlocks(p.c0, p.r0, p.c1, p.r1);
    return g;
}

float CityData::LaneOffset(std::string_view lane) const {
    // Half the road belongs to each direction, and a quarter of the full width is the middle of
    // that half: 4.5 m from the centre line on an 18 m road.
    const float quarter = grid.roadWidth * 0.25f;
    if (lane == "left") return -quarter;
    if (lane == "center") return 0.0f;
    return quarter;
}

// The file-level failures (broken text, a number beyond a double) are the data reader's; the
// loader's own checks name the field.
CityLoad ParseCityData(std::string_view jsonText) {
    CityLoad out;
    Log log;
    const DataFile file = DataFile::Parse(jsonText, "city.json", log, {}, {});
    // Any logged line counts as failure, and the first becomes the error. The data then stays at
    // its defaults, so callers must look at Ok() before using it.
    if (!log.Lines().empty()) {
        out.error = log.Lines().front();
        return out;
    }
    try {
        // The nodes point into the parsed document and are used only during this call. The
        // returned CityData holds its own values, so the file can go when the function ends.
        out.data = ReadCity(file.Root().Value());
    } catch (const DataError& e) {
        out.error = e.message;
    }
    return out;
}

// Relies on ReadDataText logging a line whenever it returns no text, since that line becomes the
// error.
CityLoad LoadCityData(const std::string& path) {
    Log log;
    if (auto text = ReadDataText(path, log, "City", "the city is not built")) return ParseCityData(*text);
    CityLoad out;
    out.error = log.Lines().front();
    return out;
}

const CityLoad& DefaultCityData() {
    static std::once_flag once;
    static CityLoad load;
    // The lambda runs for the first caller, while others arriving at the same time wait for it. A
    // failed load is kept too: it returns normally with its error set, so later calls get the same
    // error and do not read the file again.
    std::call_once(once, [] { load = LoadCityData(DataDirectory() + "/city.json"); });
    return load;
}

}  // namespace sl::content
