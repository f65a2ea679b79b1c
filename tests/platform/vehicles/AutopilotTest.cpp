// The autopilot: the player's car through a course's checkpoints in order, to a named object
// over the roads, to the nearest marked point, and back to the player.
#include <gtest/gtest.h>

#include "content/TestTrack.h"
#include "platform/Recorder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::test {
namespace {

// Drives the player's car by autopilot through full simulated trips: round a track's checkpoints,
// to a named object over a street grid, and to the nearest marked point. Each test builds its
// world and roads, then gets its car from PlayerCar, which registers it as the player's; this has
// to happen before Engage, which returns null without a player car. Engage takes its goal from a
// registered objective provider or, failing that, from the HUD's markers. Stepping the world then
// moves the car, and Describe() tells what it is heading for.
VehicleController& PlayerCar(World& world, const Vec3& at, const Quat& rot = Identity()) {
    CarDefinition def;
    def.key = "Rook";
    auto& vc =
        *world.Instantiate(CarTemplate(def, "Rook"), at, rot)->GetComponent<VehicleController>();
    vc.ResetCar();
    vc.SetCanControl(true);
    VehicleSceneManager::RegisterPlayerVehicle(world, vc);
    return vc;
}

// A race's checkpoint chain as the game keeps it: the next one to pass, passes in order only.
class Course : public Component {
public:
    std::vector<ObjectRef> checkpoints;
    // Index of the checkpoint due next, which is also the number already passed; once it equals
    // the size of the list, the course is done.
    size_t next = 0;
    std::vector<std::string> passed;  // in the order the car went through
    std::vector<std::string> outOfOrder;
};

class Checkpoint : public Component {
public:
    Ref<Course> course;
    size_t index = 0;
    void OnTriggerEnter(GameObject& other) override {
        if (!HasTagInColliders(other, "PlayerCar")) return;
        Course& c = *course;
        // Only the gate that is due advances the course. With next at 1, Gate1 counts, Gate3 is
        // logged as out of order, and entering Gate0 again is ignored.
        if (index == c.next) {
            c.passed.push_back(GetGameObject().GetName());
            ++c.next;
        } else if (index > c.next) {
            c.outOfOrder.push_back(GetGameObject().GetName());
        }
    }
};

TEST(Autopilot, DrivesThePlayersCarThroughTheCheckpointsInOrder) {
    World world;
    const content::TestTrack track = content::BuildTestTrack(world);
    // The roads: the track's centre line as a looped graph; the course only knows checkpoints.
    GameObject& roads = world.CreateObject("Roads");
    RoadGraph& g = roads.AddComponent<RoadNetwork>().graph;
    const auto pts = track.route->GetComponent<TrackWaypoints>()->Points();
    for (const Vec3& p : pts) g.AddNode(p);
    // Nodes are addressed by the order in which they were added, the same as the order of the
    // points. The modulo joins the last node to node 0 and closes the loop.
    for (int i = 0; i < static_cast<int>(pts.size()); ++i)
        g.AddEdge(i, (i + 1) % static_cast<int>(pts.size()));

    GameObject& race = world.CreateObject("Race");
    auto& course = race.AddComponent<Course>();
    for (size_t i = 0; i < track.gates.size(); ++i) {
        course.checkpoints.push_back(track.gates[i]);
        auto& cp = track.gates[i]->AddComponent<Checkpoint>();
        cp.course = &course;
        cp.index = i;
    }
    // The provider is kept and called later, so it holds a Ref rather than a plain reference; if
    // the course is gone, it returns an empty objective.
    Ref<Course> courseRef = &course;
    Autopilot::RegisterObjectiveProvider(world, race, [courseRef](World&) {
        AutopilotObjective o;
        // Hands over the checkpoints still ahead: with four in all and next at 2, Gate2 and Gate3.
        // The min keeps the start within the vector, and a finished course gives an empty list.
        if (Course* c = courseRef.Get())
            o.checkpoints.assign(c->checkpoints.begin() +
                                     static_cast<long>(std::min(c->next, c->checkpoints.size())),
                                 c->checkpoints.end());
        return o;
    });

    const Transform& slot = track.grid[0]->GetTransform();
    VehicleController& car = PlayerCar(world, slot.GetPosition(), slot.GetRotation());
    // The player holds the brake; the autopilot's inputs win while it is engaged.
    SetPlayerVehicleInput(world, [](World&) {
        VehicleInputs in;
        in.brake = 1.0f;
        return in;
    });
    std::string error;
    Autopilot* ap = Autopilot::Engage(world, &error);
    ASSERT_NE(ap, nullptr) << error;
    EXPECT_EQ(ap->Describe(), "checkpoint Gate0");
    EXPECT_EQ(Autopilot::Find(world), ap);
    // Ends when the last gate is passed or after a fixed number of steps, so a car that gets lost
    // fails the checks below instead of hanging the test.
    for (int i = 0; i < 64 * 60 && course.next < course.checkpoints.size(); ++i) world.Step(kFrame);
    EXPECT_EQ(course.passed, (std::vector<std::string>{"Gate0", "Gate1", "Gate2", "Gate3"}));
    EXPECT_TRUE(course.outOfOrder.empty());
    EXPECT_EQ(ap->GetDriver()->ResetCount(), 0);

    // Course done, nothing marked: it stops.
    world.RunFor(8.0f, kFrame);
    EXPECT_EQ(ap->Describe(), "nothing");
    EXPECT_LT(car.GetSpeed(), 2.0f);

    // Off: the player's own input drives again.
    Autopilot::Disengage(world);
    EXPECT_EQ(Autopilot::Find(world), nullptr);
    EXPECT_EQ(car.GetDriver(), nullptr);
    // Disengaging also clears the AI mark, which a disabled AIDriver on its own leaves set.
    EXPECT_FALSE(car.IsAIDriven());
    // Replaces the braking input from before. Speed gained now can come only from the player's
    // throttle, since no driver is left on the car.
    SetPlayerVehicleInput(world, [](World&) {
        VehicleInputs in;
        in.throttle = 1.0f;
        return in;
    });
    world.RunFor(2.0f, kFrame);
    EXPECT_GT(car.GetSpeed(), 20.0f);
}

struct City {
    World world;
    City() {
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(2000, 2, 2000));
        GameObject& roads = world.CreateObject("Roads");
        roads.AddComponent<RoadNetwork>().graph = RoadGraph::Grid({0, 0, 0}, 4, 4, 100.0f);
    }
    GameObject& Place(const char* name, const Vec3& at) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // Distance to the nearest street measured in the ground plane. Height is left out, or the
    // car's ride height would count as being off the road.
    float OffRoad(const Vec3& p) {
        Vec3 q;
        RoadNetwork::Find(world)->NearestEdge(p, &q);
        return glm::length(Vec2(p.x - q.x, p.z - q.z));
    }
};

TEST(Autopilot, DrivesToANamedObjectAlongTheRoads) {
    City city;
    // The streets are 100 apart starting at the origin, so z = 250 puts the goal halfway along a
    // block and not at a junction.
    GameObject& garage = city.Place("Garagepoint", {200, 0, 250});
    VehicleController& car = PlayerCar(city.world, {0, 0.5f, 0});
    Autopilot* ap = Autopilot::EngageTo(city.world, garage);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->Describe(), "Garagepoint");
    float worst = 0.0f;
    for (int i = 0; i < 64 * 60 && !ap->GetDriver()->Arrived(); ++i) {
        city.world.Step(kFrame);
        // The largest deviation of the whole trip is kept, because a short cut across a block
        // would not show in the final position.
        worst = std::max(worst, city.OffRoad(car.GetTransform().GetPosition()));
    }
    ASSERT_TRUE(ap->GetDriver()->Arrived());
    EXPECT_LT(Distance(car.GetTransform().GetPosition(), garage.GetTransform().GetPosition()),
              5.0f);
    // Cutting corners takes the car off the centre line by design, so the allowed deviation is the
    // driver's own cornerCut.
    EXPECT_LT(worst, ap->GetDriver()->cornerCut) << "it kept to the streets";

    // The destination moves on: so does the car.
    garage.GetTransform().SetPosition({300, 0, 50});
    // The loop watches the distance because Arrived() was already true before the goal moved and
    // could end it at once.
    for (int i = 0; i < 64 * 40 && Distance(car.GetTransform().GetPosition(),
                                            garage.GetTransform().GetPosition()) > 5.0f;
         ++i)
        city.world.Step(kFrame);
    EXPECT_LT(Distance(car.GetTransform().GetPosition(), garage.GetTransform().GetPosition()),
              5.0f);
}

TEST(Autopilot, WithoutAnObjectiveHeadsForTheNearestMarkAndFollowsANewCar) {
    City city;
    city.world.CreateObject("HudIndicator").AddComponent<IndicatorRenderer>();
    // Seen from the car at the origin, this mark is about 424 units away and the next one about
    // 141.
    city.Place("FarMark", {300, 0, 300}).AddComponent<IndicatorTarget>();
    city.Place("NearMark", {100, 0, 100}).AddComponent<IndicatorTarget>();
    VehicleController& first = PlayerCar(city.world, {0, 0.5f, 0});
    first.GetGameObject().AddComponent<IndicatorTarget>();  // its own marker never counts
    Autopilot* ap = Autopilot::Engage(city.world);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->Describe(), "marker NearMark");
    city.world.RunFor(2.0f, kFrame);
    EXPECT_GT(first.GetSpeed(), 10.0f);

    // The game lends the player another car (a delivery): the autopilot moves over to it.
    VehicleController& second = PlayerCar(city.world, {300, 0.5f, 0});
    city.world.Step(kFrame);
    // The autopilot is looked up again because it now sits on the second car's object; the pointer
    // from Engage must not be relied on after the move.
    Autopilot* moved = Autopilot::Find(city.world);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(&moved->GetGameObject(), &second.GetGameObject());
    EXPECT_EQ(first.GetDriver(), nullptr) << "the first car is let go";
    city.world.RunFor(2.0f, kFrame);
    EXPECT_GT(second.GetSpeed(), 10.0f);

    // No player car: nothing to engage.
    VehicleSceneManager::DeRegisterPlayerVehicle(city.world);
    std::string error;
    EXPECT_EQ(Autopilot::Engage(city.world, &error), nullptr);
    // The error text is filled in when Engage returns null, so a caller can show the reason.
    EXPECT_EQ(error, "no player car");
}

}  // namespace
}  // namespace sl::test
