// The city's places: start points, the garage entry, the side-mission and campaign race points,
// the repair point, delivery routes, police points and cargo. Mission zones are authored
// hidden; the hub and the mission flows show them.
#include "content/city/CityBuild.h"
#include "platform/physics/Collider.h"

namespace sl::content::city_detail {

namespace {

std::string Numbered(const char* name, size_t i) {
    return name + std::to_string(i);
}

// Keeps the data's order, so entry i of the layout list is start point i. Spawn poses are raised
// by pointLift, while the zones below pass a lift of 0.
void BuildStartPoints(CityBuild& b) {
    GameObject& group = b.Group("PlayerStartSpawns");
    for (size_t i = 0; i < b.data.startPoints.size(); ++i)
        b.layout.PlayerStartSpawns.push_back(&b.Point(
            Numbered("StartSpawn", i), &group, b.Street(b.data.startPoints[i], b.data.pointLift)));
}

void BuildMissionPoints(CityBuild& b) {
    const MarkerColors& m = b.data.markers;
    GameObject& garage =
        b.Zone("Garagepoint", nullptr, b.Street(b.data.garagePoint, 0), m.garage, "Garage");
    garage.SetActive(false);
    b.layout.Garagepoint = &garage;

    GameObject& side = b.Group("SideMissionPoints");
    const struct {
        const char* name;
        const StreetPoint* at;
        Color color;
        const char* icon;
    } points[] = {
        {"SideRacePoint", &b.data.sideRace, m.race, "SideRace"},
        {"SideDeliveryPoint", &b.data.sideDelivery, m.delivery, "SideDelivery"},
        {"SideCopSmashPoint", &b.data.sideCopSmash, m.copSmash, "SideCopSmash"},
    };
    // The layout list takes the table's order: 0 is the race, 1 the delivery, 2 the cop smash.
    // Reordering the table would change what each index means to code that reads the list by
    // position.
    for (const auto& p : points) {
        GameObject& zone = b.Zone(p.name, &side, b.Street(*p.at, 0), p.color, p.icon);
        zone.SetActive(false);
        b.layout.SideMissionPoints.push_back(&zone);
    }

    GameObject& races = b.Group("MissionRacePonts");
    for (size_t i = 0; i < b.data.racePoints.size(); ++i) {
        GameObject& zone = b.Zone(Numbered("RacePoint", i), &races,
                                  b.Street(b.data.racePoints[i], 0), m.race, "RacePoint");
        zone.SetActive(false);
        b.layout.MissionRacePonts.push_back(&zone);
    }

    GameObject& repair =
        b.Zone("RepairPoint", nullptr, b.Street(b.data.repairPoint, 0), m.repair, "Repair");
    repair.SetActive(false);
    b.layout.RepairPoint = &repair;
}

void BuildPolice(CityBuild& b) {
    // Made before every other "CopSpawn" point, so a search by tag finds this one.
    GameObject& cop =
        b.Point("PlayerCopSpawnPoint", nullptr, b.Street(b.data.playerCopSpawn, b.data.pointLift));
    cop.SetTag("CopSpawn");
    b.layout.PlayerCopSpawnPoint = &cop;

    GameObject& smash = b.Group("CopSmashSpawnPoints");
    for (size_t i = 0; i < b.data.copSmashSpawns.size(); ++i)
        b.layout.CopSmashSpawnPoints.push_back(
            &b.Point(Numbered("CopSmashSpawn", i), &smash,
                     b.Street(b.data.copSmashSpawns[i], b.data.pointLift)));
}

// Each delivery adds one entry to each of the four layout lists, so index i in all four belongs to
// delivery i. Skipping part of the loop body for one delivery would put the lists out of step.
void BuildDeliveries(CityBuild& b) {
    GameObject& pickups = b.Group("DeliveryPickups");
    GameObject& drops = b.Group("DeliveryDropOff");
    GameObject& cops = b.Group("DeliveryCopsPoints");
    GameObject& triggers = b.Group("DeliveryCopTrigger");
    const MarkerColors& m = b.data.markers;
    for (size_t i = 0; i < b.data.deliveries.size(); ++i) {
        const DeliveryData& d = b.data.deliveries[i];
        // The pick-up point and the trigger zone made below share this spot on the street, but the
        // point is raised by pointLift and the zone is not.
        const GroundPose pickup = b.Street(d.pickup, b.data.pointLift);
        b.layout.DeliveryPickups.push_back(&b.Point(Numbered("Pickup", i), &pickups, pickup));

        GameObject& drop =
            b.Zone(Numbered("DropOff", i), &drops, b.Street(d.dropOff, 0), m.dropOff, "DropOff");
        drop.SetActive(false);
        b.layout.DeliveryDropOff.push_back(&drop);

        GameObject& cop =
            b.Point(Numbered("CopPoint", i), &cops, b.Street(d.copPoint, b.data.pointLift));
        cop.SetTag("CopSpawn");
        b.layout.DeliveryCopsPoints.push_back(&cop);

        // The pick-up zone round the delivery car: leaving it sets the police on the player.
        GameObject& zone = b.Zone(Numbered("CopTrigger", i), &triggers, b.Street(d.pickup, 0),
                                  m.copTrigger, "", true);
        zone.SetActive(false);
        b.layout.DeliveryCopTrigger.push_back(&zone);
    }
}

// An empty cargo list leaves no Cargo group behind. The count n runs on across entries, so names
// stay distinct: entries of 3 and 2 crates give Cargo0 to Cargo4.
void BuildCargo(CityBuild& b) {
    if (b.data.cargo.empty()) return;
    GameObject& group = b.Group("Cargo");
    const float top = b.PavementTop();
    size_t n = 0;
    for (const CargoData& c : b.data.cargo) {
        Vec2 mn, mx;
        b.grid.BlockBounds(c.c, c.r, mn, mx);
        const auto mat = b.MaterialFor("Cargo", Color::White());
        // In a row along the block's front, inside the pavement.
        const float step = c.size.x * 2.0f;
        // Halfway across the setback strip at the block's low z edge.
        const float z = mn.y + b.data.blocks.setback * 0.5f;
        for (int k = 0; k < c.count; ++k) {
            const float x =
                mn.x + b.data.blocks.setback + c.size.x * 0.5f + step * static_cast<float>(k);
            // An entry may place fewer crates than its count: the row stops at the first one that
            // would stick out past the block. With a block from x 0 to 20, a setback of 3 and
            // crates 2 wide, centres fall at 4, 8, 12 and 16; the next, at 20, would reach 21.
            if (x + c.size.x * 0.5f > mx.x) break;
            GameObject& crate = b.Box(Numbered("Cargo", n++), &group, {x, top + c.size.y * 0.5f, z},
                                      c.size, mat, true, b.data.layers.city, c.color);
            crate.SetTag("Cargo");
            b.layout.Cargo.push_back(&crate);
        }
    }
}

}  // namespace

// BuildPolice has to run before BuildDeliveries, which gives its own police points the CopSpawn
// tag too; swapped, a search by tag could find a delivery's point instead of the player's.
void BuildPoints(CityBuild& b) {
    BuildStartPoints(b);
    BuildMissionPoints(b);
    BuildPolice(b);
    BuildDeliveries(b);
    BuildCargo(b);
}

}  // namespace sl::content::city_detail
