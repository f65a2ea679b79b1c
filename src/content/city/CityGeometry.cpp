// The city's static geometry: ground, roads and their markings, blocks of buildings, parks, the
// boundary walls, and the road graph that runs along the open streets.
//
// Roads are merged per road line: one slab (collider and renderer) for each unbroken run of
// open streets, so a 10 x 10 grid has about twenty road objects, not hundreds. The crossing
// slabs overlap at junctions with the same surface, which draws as one. Markings stop at the
// junctions, one object per line per street.
#include <algorithm>
#include <cmath>

#include "content/city/CityBuild.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/RoadNetwork.h"

namespace sl::content::city_detail {

namespace {

constexpr float kSlabDepth = 0.3f;  // blocks and parks reach this far into the ground
constexpr float kMarkingThickness = 0.02f;

Vec3 OnGround(const Vec2& p, float y) {
    return {p.x, y, p.y};
}

// Declared ahead of its definition because BuildWalls lays its verges with it.
GameObject& Slab(CityBuild& b, const std::string& name, GameObject& parent, const Vec2& mn,
                 const Vec2& mx, const std::shared_ptr<Material>& mat);

// ---- Ground and walls ----------------------------------------------------------------------

void BuildGround(CityBuild& b) {
    // RoadBounds gives ground corners as Vec2, so mn.y and mx.y are z coordinates here and in the
    // functions below.
    Vec2 mn, mx;
    b.grid.RoadBounds(mn, mx);
    const WallStyle& w = b.data.walls;
    // Far enough past the road edge to run under the walls and show groundMargin beyond their
    // outer faces.
    const float reach = w.margin + w.thickness + w.groundMargin;
    const float y = b.data.grid.origin.y - w.groundDepth;
    const Vec2 centre = (mn + mx) * 0.5f;
    // The box is 1 thick and centred half a unit below y, so its top face lies exactly groundDepth
    // under the origin's height.
    GameObject& g =
        b.Box("Ground", nullptr, OnGround(centre, y - 0.5f),
              {mx.x - mn.x + 2 * reach, 1.0f, mx.y - mn.y + 2 * reach},
              b.MaterialFor("Ground", b.data.colors.ground), true, b.data.layers.ground);
    g.SetTag("City");
    b.layout.ground = &g;
}

void BuildWalls(CityBuild& b) {
    Vec2 mn, mx;
    b.grid.RoadBounds(mn, mx);
    const WallStyle& w = b.data.walls;
    const float y = b.data.grid.origin.y + w.height * 0.5f;
    // Half a thickness past the margin, which puts the inner face of each wall exactly margin away
    // from the road edge.
    const float off = w.margin + w.thickness * 0.5f;
    // Both spans include the thickness of the walls they meet, so the four boxes overlap at the
    // corners and leave no gap there.
    const float spanX = mx.x - mn.x + 2 * (w.margin + w.thickness);
    const float spanZ = mx.y - mn.y + 2 * (w.margin + w.thickness);
    const Vec2 c = (mn + mx) * 0.5f;
    const auto mat = b.MaterialFor("Wall", b.data.colors.wall);
    GameObject& walls = b.Group("Walls");
    const struct {
        const char* name;
        Vec3 position, size;
    } sides[] = {
        {"WallSouth", {c.x, y, mn.y - off}, {spanX, w.height, w.thickness}},
        {"WallNorth", {c.x, y, mx.y + off}, {spanX, w.height, w.thickness}},
        {"WallWest", {mn.x - off, y, c.y}, {w.thickness, w.height, spanZ}},
        {"WallEast", {mx.x + off, y, c.y}, {w.thickness, w.height, spanZ}},
    };
    for (const auto& s : sides) {
        GameObject& o = b.Box(s.name, &walls, s.position, s.size, mat, true, b.data.layers.city);
        o.SetTag("City");
        b.layout.walls.push_back(&o);
    }
    // The verge between the outer roads and the walls, kerb high like the blocks.
    const auto pavement = b.MaterialFor("Pavement", b.data.colors.pavement);
    // The south and north strips take the corners and the other two fit between them, so no two
    // verges overlap. Slab also adds the strips to layout.blocks, although their parent is the
    // walls group.
    const float m = w.margin;
    Slab(b, "VergeSouth", walls, {mn.x - m, mn.y - m}, {mx.x + m, mn.y}, pavement);
    Slab(b, "VergeNorth", walls, {mn.x - m, mx.y}, {mx.x + m, mx.y + m}, pavement);
    Slab(b, "VergeWest", walls, {mn.x - m, mn.y}, {mn.x, mx.y}, pavement);
    Slab(b, "VergeEast", walls, {mx.x, mn.y}, {mx.x + m, mx.y}, pavement);
}

// ---- Roads ---------------------------------------------------------------------------------

void BuildRoads(CityBuild& b) {
    const CityGrid& g = b.grid;
    const float w = b.data.grid.roadWidth, t = b.data.roads.thickness;
    // Box takes a centre, so half the thickness comes off to bring the driving surface level with
    // RoadTop. Lines along X and Z share this height, which lets their overlap at a junction draw
    // as one surface.
    const float y = b.RoadTop() - t * 0.5f;
    const auto mat = b.MaterialFor("Asphalt", b.data.colors.asphalt);
    GameObject& roads = b.Group("Roads");
    auto slab = [&](const std::string& name, const Vec3& centre, const Vec3& size) {
        GameObject& o = b.Box(name, &roads, centre, size, mat, true, b.data.layers.road);
        o.SetTag("Road");
        b.layout.roads.push_back(&o);
    };
    // Along X, road line j: each unbroken run of open streets is one slab.
    for (int j = 0; j <= g.Rows(); ++j) {
        for (int i = 0; i < g.Columns();) {
            if (!g.SegmentOpen({i, j}, {i + 1, j})) {
                ++i;
                continue;
            }
            // After the scan below, i is the junction that ends the run. With 10 columns and only
            // street 4 closed, the line gives one slab from junction 0 to 4 and another from 5 to
            // 10.
            const int first = i;
            while (i < g.Columns() && g.SegmentOpen({i, j}, {i + 1, j})) ++i;
            // Half a road width past the centre line at both ends covers the whole junction
            // square, so corners where two roads merely meet have no notch.
            const float x0 = g.LineX(first) - w * 0.5f, x1 = g.LineX(i) + w * 0.5f;
            slab("RoadX" + std::to_string(j) + "_" + std::to_string(first),
                 {(x0 + x1) * 0.5f, y, g.LineZ(j)}, {x1 - x0, t, w});
        }
    }
    // The same scan along Z, road line i. The first junction is part of the name, which keeps the
    // runs of one line apart.
    for (int i = 0; i <= g.Columns(); ++i) {
        for (int j = 0; j < g.Rows();) {
            if (!g.SegmentOpen({i, j}, {i, j + 1})) {
                ++j;
                continue;
            }
            const int first = j;
            while (j < g.Rows() && g.SegmentOpen({i, j}, {i, j + 1})) ++j;
            // The ends reach over the junctions as in the X runs, so a crossing is paved by both
            // directions.
            const float z0 = g.LineZ(first) - w * 0.5f, z1 = g.LineZ(j) + w * 0.5f;
            slab("RoadZ" + std::to_string(i) + "_" + std::to_string(first),
                 {g.LineX(i), y, (z0 + z1) * 0.5f}, {w, t, z1 - z0});
        }
    }
}

void BuildMarkings(CityBuild& b) {
    const RoadStyle& rs = b.data.roads;
    const float w = b.data.grid.roadWidth;
    // The top of the paint ends up markingLift above the road, and the rest of its thickness goes
    // downwards. Without a lift the two faces would coincide and flicker.
    const float y = b.RoadTop() + rs.markingLift - kMarkingThickness * 0.5f;
    const auto centreMat = b.MaterialFor("CenterLine", b.data.colors.centerLine);
    const auto laneMat = b.MaterialFor("LaneLine", b.data.colors.laneLine);
    GameObject& marks = b.Group("Markings");
    for (const auto& [a, c] : b.grid.OpenSegments()) {
        const Vec3 pa = b.grid.NodePosition(a), pc = b.grid.NodePosition(c);
        const bool alongX = a.j == c.j;
        // Junction centres lie one pitch apart, so what remains is the block size: with blocks of
        // 60 and roads of 12, 72 - 12 = 60.
        const float len = Distance(pa, pc) - w;  // junction to junction, kerb to kerb
        const Vec3 mid = (pa + pc) * 0.5f;
        // Unit vector across the street; line() shifts the strip along it, and a negative offset
        // lands on the other side of the centre line.
        const Vec3 side = alongX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
        auto line = [&](float offset, float width, const std::shared_ptr<Material>& mat) {
            const Vec3 size =
                alongX ? Vec3(len, kMarkingThickness, width) : Vec3(width, kMarkingThickness, len);
            b.Box("Line", &marks, Vec3(mid.x, y, mid.z) + side * offset, size, mat, false, 0);
        };
        if (rs.centerLineWidth > 0) line(0.0f, rs.centerLineWidth, centreMat);
        if (rs.laneLineWidth > 0)
            for (int k = 1; k < rs.lanesPerSide; ++k) {
                const float off =
                    w * 0.5f * static_cast<float>(k) / static_cast<float>(rs.lanesPerSide);
                line(off, rs.laneLineWidth, laneMat);
                line(-off, rs.laneLineWidth, laneMat);
            }
    }
}

// ---- Blocks and buildings ------------------------------------------------------------------

GameObject& Slab(CityBuild& b, const std::string& name, GameObject& parent, const Vec2& mn,
                 const Vec2& mx, const std::shared_ptr<Material>& mat) {
    // The top is level with the pavement and the bottom lies kSlabDepth below the origin, so the
    // sides of the slab form the kerb. Callers hang paths, trees and buildings under the returned
    // object.
    const float top = b.PavementTop();
    const float bottom = b.data.grid.origin.y - kSlabDepth;
    GameObject& o = b.Box(name, &parent, OnGround((mn + mx) * 0.5f, (top + bottom) * 0.5f),
                          {mx.x - mn.x, top - bottom, mx.y - mn.y}, mat, true, b.data.layers.city);
    o.SetTag("City");
    b.layout.blocks.push_back(&o);
    return o;
}

// A closed box of triangles round the origin, wound counter-clockwise seen from outside.
std::pair<std::vector<Vec3>, std::vector<uint32_t>> BoxMesh(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    std::vector<Vec3> v;
    // The bits of the index choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
    // (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Six indices per face, in the order -z, +z, -y, +y, -x, +x. They depend on the corner
    // numbering above, so change both together.
    std::vector<uint32_t> f{0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return {std::move(v), std::move(f)};
}

float BuildingHeight(CityBuild& b, const Vec2& at) {
    const BuildingStyle& s = b.data.buildings;
    // Distance from downtown as a share of its radius: 0 in the centre, 1 at the radius and
    // everywhere beyond. The radius is a divisor and must not be zero.
    const float t = Clamp01(glm::length(at - s.downtownCenter) / s.downtownRadius);
    // Smoothstep, flat at both ends, so the skyline has no sharp peak or edge. With heights from
    // 10 to 60, halfway out gives ease 0.5 and a base of 35.
    const float ease = t * t * (3.0f - 2.0f * t);
    const float base = s.maxHeight + (s.minHeight - s.maxHeight) * ease;
    // Jitter may push a tower above maxHeight, but never below minHeight.
    return std::max(s.minHeight, base * b.random.Range(s.minJitter, s.maxJitter));
}

Color Shade(CityBuild& b, Color c) {
    // One factor for all three channels changes the brightness and keeps the hue, unless a channel
    // is clipped at 1. Alpha stays as it was.
    const float k =
        1.0f + b.random.Range(-b.data.buildings.shadeJitter, b.data.buildings.shadeJitter);
    c.r = Clamp01(c.r * k), c.g = Clamp01(c.g * k), c.b = Clamp01(c.b * k);
    return c;
}

void BuildBuildings(CityBuild& b, GameObject& block, const Vec2& mn, const Vec2& mx) {
    const BlockStyle& bs = b.data.blocks;
    const BuildingStyle& s = b.data.buildings;
    const Vec2 lo = mn + Vec2(bs.setback), hi = mx - Vec2(bs.setback);
    // The integer Range leaves out its upper end, hence the + 1 to make maxLotsPerSide possible.
    const int nx = b.random.Range(bs.minLotsPerSide, bs.maxLotsPerSide + 1);
    const int nz = b.random.Range(bs.minLotsPerSide, bs.maxLotsPerSide + 1);
    // nx lots have nx - 1 gaps between them: 40 of width with three lots and gaps of 2 gives (40 -
    // 4) / 3 = 12 per lot.
    const float lotW =
        (hi.x - lo.x - bs.lotGap * static_cast<float>(nx - 1)) / static_cast<float>(nx);
    const float lotD =
        (hi.y - lo.y - bs.lotGap * static_cast<float>(nz - 1)) / static_cast<float>(nz);
    // A block too narrow for its setback and gaps stays bare pavement; this also catches negative
    // lot sizes.
    if (lotW <= 1.0f || lotD <= 1.0f) return;
    // One white material serves all the buildings; the colour of each is passed separately as the
    // last argument of Box.
    const auto mat = b.MaterialFor("Building", Color::White());
    const auto roofMat = b.MaterialFor("Roof", b.data.colors.roof);
    const float base = b.PavementTop();
    for (int ix = 0; ix < nx; ++ix) {
        for (int iz = 0; iz < nz; ++iz) {
            if (b.random.Value() < bs.emptyLotChance) continue;
            // The footprint fills 80 to 100 percent of the lot on each axis. The shift below is at
            // most half of what is left over, so a building never leaves its lot.
            const float w = lotW * b.random.Range(0.8f, 1.0f),
                        d = lotD * b.random.Range(0.8f, 1.0f);
            // Centre of the lot: with lots of 12 and gaps of 2, the second one is centred 14 + 6 =
            // 20 from lo.
            const Vec2 lot = lo + Vec2((lotW + bs.lotGap) * static_cast<float>(ix) + lotW * 0.5f,
                                       (lotD + bs.lotGap) * static_cast<float>(iz) + lotD * 0.5f);
            // Slack of the narrower footprint, shared out so the fronts do not line up exactly.
            const Vec2 at = lot + Vec2(b.random.Range(-0.5f, 0.5f) * (lotW - w),
                                       b.random.Range(-0.5f, 0.5f) * (lotD - d));
            const float h = BuildingHeight(b, at);
            // The upper end is excluded, so pick is a valid index as long as the palette holds at
            // least one colour.
            const size_t pick =
                static_cast<size_t>(b.random.Range(0, static_cast<int>(s.palette.size())));
            GameObject& building =
                b.Box("Building", &block, OnGround(at, base + h * 0.5f), {w, h, d}, mat, true,
                      b.data.layers.city, Shade(b, s.palette[pick]));
            building.SetTag("City");
            if (b.random.Value() < s.roofChance) {
                // The drawn number is a share of the roof's area, and its square root scales both
                // sides: 0.49 gives sides of 0.7.
                const float share = std::sqrt(b.random.Range(s.minRoofShare, s.maxRoofShare));
                const float rh = b.random.Range(s.minRoofHeight, s.maxRoofHeight);
                GameObject& roof = b.Box("Roof", &building, OnGround(at, base + h + rh * 0.5f),
                                         {w * share, rh, d * share}, roofMat, false, 0);
                // Only a helicopter reaches a roof: its collider is off until the collider
                // switch turns the helicopter's set on.
                roof.SetLayer(b.data.layers.city);
                // The same size as the visible box and centred on the roof object's own origin, so
                // the collider matches what is drawn.
                auto [vertices, triangles] = BoxMesh({w * share, rh, d * share});
                roof.AddComponent<MeshCollider>(std::move(vertices), std::move(triangles)).SetEnabled(false);
                b.layout.helicopterColliders.push_back(&roof);
            }
        }
    }
}

// Both corners are inclusive, so c0 = 2 and c1 = 3 cover two columns. They must be ordered low to
// high, as nothing is swapped here.
bool InPark(const CityData& data, int c, int r) {
    return std::any_of(data.parks.begin(), data.parks.end(), [&](const ParkData& p) {
        return c >= p.c0 && c <= p.c1 && r >= p.r0 && r <= p.r1;
    });
}

void BuildBlocks(CityBuild& b) {
    GameObject& blocks = b.Group("Blocks");
    const auto pavement = b.MaterialFor("Pavement", b.data.colors.pavement);
    for (int r = 0; r < b.grid.Rows(); ++r)
        for (int c = 0; c < b.grid.Columns(); ++c) {
            // BuildParks covers these blocks with one slab per park; a pavement slab here would
            // lie at the same height as the grass.
            if (InPark(b.data, c, r)) continue;
            Vec2 mn, mx;
            b.grid.BlockBounds(c, r, mn, mx);
            GameObject& block = Slab(b, "Block" + std::to_string(c) + "_" + std::to_string(r),
                                     blocks, mn, mx, pavement);
            BuildBuildings(b, block, mn, mx);
        }
}

// ---- Parks ---------------------------------------------------------------------------------

void BuildParks(CityBuild& b) {
    GameObject& parks = b.Group("Parks");
    const auto grass = b.MaterialFor("Grass", b.data.colors.grass);
    const auto path = b.MaterialFor("Pavement", b.data.colors.pavement);
    const auto trunk = b.MaterialFor("Trunk", b.data.colors.trunk);
    const auto crown = b.MaterialFor("Crown", b.data.colors.crown);
    const TreeStyle& ts = b.data.trees;
    const float pathWidth = b.data.blocks.setback;
    const float top = b.PavementTop();
    int n = 0;
    for (const ParkData& p : b.data.parks) {
        Vec2 mn, mx, unused;
        // The low corner comes from the first block and the high one from the last, so the slab
        // also covers the streets between: two blocks of 60 with a road of 12 make 132. Those
        // streets must already be closed by MergeBlocks, or roads would cross the park.
        b.grid.BlockBounds(p.c0, p.r0, mn, unused);
        b.grid.BlockBounds(p.c1, p.r1, unused, mx);
        GameObject& park = Slab(b, "Park" + std::to_string(n++), parks, mn, mx, grass);
        const Vec2 c = (mn + mx) * 0.5f;
        // Two footpaths crossing in the middle.
        b.Box("Path", &park, OnGround(c, top + 0.01f), {mx.x - mn.x, 0.02f, pathWidth}, path, false,
              0);
        // Centred 0.01 above the lawn and 0.02 thick, so each path rests on the grass. Both have
        // the same height and material, and their crossing looks like one piece.
        b.Box("Path", &park, OnGround(c, top + 0.01f), {pathWidth, 0.02f, mx.y - mn.y}, path, false,
              0);
        // Keeps trunks away from the park's edge, so that crowns do not hang over the street.
        const float margin = ts.crownRadius + 1.0f;
        // Required on both axes, which leaves the four quarters between the footpaths. With paths
        // 4 wide and crowns of radius 2, a trunk stands more than 4 from either centre line.
        const float keepOff = pathWidth * 0.5f + ts.crownRadius;
        for (int t = 0; t < p.trees; ++t) {
            Vec2 at{0};
            bool found = false;
            for (int tries = 0; tries < 8 && !found; ++tries) {
                at = {b.random.Range(mn.x + margin, mx.x - margin),
                      b.random.Range(mn.y + margin, mx.y - margin)};
                found = std::fabs(at.x - c.x) > keepOff && std::fabs(at.y - c.y) > keepOff;
            }
            // After eight misses the tree is dropped, so p.trees is an upper limit and a small
            // park cannot stall the build.
            if (!found) continue;
            const Vec3 trunkSize{ts.trunkRadius * 2, ts.trunkHeight, ts.trunkRadius * 2};
            GameObject& tree = b.Object("Tree", &park, OnGround(at, top + ts.trunkHeight * 0.5f));
            tree.AddComponent<MeshRenderer>(Shape::Cylinder, trunkSize, trunk);
            // Only the trunk collides, as a box round the cylinder; the crown gets a renderer and
            // nothing else.
            tree.AddComponent<BoxCollider>(trunkSize);
            tree.SetLayer(b.data.layers.city);
            tree.SetTag("City");
            const float r = ts.crownRadius * b.random.Range(0.8f, 1.2f);
            // Raised by 0.7 of its radius, the sphere dips 0.3 of it below the top of the trunk,
            // so no gap shows between them.
            GameObject& crownObj =
                b.Object("Crown", &tree, OnGround(at, top + ts.trunkHeight + r * 0.7f));
            crownObj.AddComponent<MeshRenderer>(Shape::Sphere, Vec3(r * 2), crown);
        }
    }
}

}  // namespace

// Blocks and parks draw from the same b.random, so swapping them would change the city. The order
// also fixes layout.blocks: building blocks first, then parks, then the verges from BuildWalls.
void BuildGeometry(CityBuild& b) {
    BuildGround(b);
    BuildRoads(b);
    BuildMarkings(b);
    BuildBlocks(b);
    BuildParks(b);
    BuildWalls(b);
}

void BuildRoadGraph(CityBuild& b) {
    GameObject& o = b.Group("RoadNetwork");
    auto& net = o.AddComponent<RoadNetwork>();
    const CityGrid& g = b.grid;
    // Maps each junction, row by row, to its graph node: with 10 columns, junction (3, 2) is entry
    // 2 * 11 + 3 = 25. Junctions inside a merged park keep -1.
    std::vector<int> index(static_cast<size_t>((g.Columns() + 1) * (g.Rows() + 1)), -1);
    auto slot = [&](GridNode n) -> int& {
        return index[static_cast<size_t>(n.j * (g.Columns() + 1) + n.i)];
    };
    for (int j = 0; j <= g.Rows(); ++j)
        for (int i = 0; i <= g.Columns(); ++i)
            if (g.NodeOpen({i, j})) {
                // NodePosition answers at the origin's height, so the node is lifted to the
                // driving surface.
                Vec3 p = g.NodePosition({i, j});
                p.y = b.RoadTop();
                slot({i, j}) = net.graph.AddNode(p);
            }
    // Needs all the nodes first. Both ends of an open street pass NodeOpen, so neither slot can
    // still be -1 here.
    for (const auto& [a, c] : g.OpenSegments()) net.graph.AddEdge(slot(a), slot(c));
    b.layout.roadNetwork = &net;
}

}  // namespace sl::content::city_detail
