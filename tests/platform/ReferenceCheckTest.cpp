// The scene check: every component names the references it requires, and the check writes one
// line per missing one, naming the component's class and the field.
#include "platform/ReferenceCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sl {
namespace {

// Needs one target, a list of at least one waypoint, and its spare parts where it has any.
class Towing : public Component {
public:
    ObjectRef target;
    std::vector<ObjectRef> waypoints;
    std::vector<ObjectRef> spares;
    void CheckReferences(ReferenceCheck& check) const override {
        check.Require(target, "target");
        check.RequireAll(waypoints, "waypoints");
        check.RequireEach(spares, "spares");
    }
};

class PlainPart : public Component {};

TEST(ReferenceCheck, NamesEachMissingReferenceOfEveryComponentHiddenOrNot) {
    World world;
    world.BeginBuild();
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& gone = world.CreateObject("Gone");
    b.AddComponent<PlainPart>();
    auto& complete = a.AddComponent<Towing>();
    complete.target = &b;
    complete.waypoints = {&b};
    auto& lacking = b.AddComponent<Towing>();  // after PlainPart on its object, hidden
    lacking.waypoints = {&a, &gone};
    lacking.spares = {&a, &gone};
    b.SetActive(false);
    world.EndBuild();
    world.Destroy(&gone);  // a handle to a destroyed object reads as missing

    EXPECT_EQ(CheckSceneReferences(world, "Yard"), 3);
    EXPECT_EQ(world.GetLog().Lines(), (std::vector<std::string>{
                                          "Yard: missing reference Towing.target",
                                          "Yard: missing reference Towing.waypoints[1]",
                                          "Yard: missing reference Towing.spares[1]",
                                      }));

    // An empty list fails RequireAll and passes RequireEach.
    world.GetLog().Clear();
    lacking.target = &a;
    lacking.waypoints.clear();
    lacking.spares.clear();
    EXPECT_EQ(CheckSceneReferences(world, "Yard"), 1);
    EXPECT_EQ(world.GetLog().Lines(), std::vector<std::string>{"Yard: missing reference Towing.waypoints"});
}

TEST(ReferenceCheck, ACompleteSceneLogsNothing) {
    World world;
    GameObject& a = world.CreateObject("A");
    auto& towing = a.AddComponent<Towing>();
    towing.target = &a;
    towing.waypoints = {&a};
    a.AddComponent<PlainPart>();
    EXPECT_EQ(CheckSceneReferences(world, "Yard"), 0);
    EXPECT_TRUE(world.GetLog().Lines().empty());
}

}  // namespace
}  // namespace sl
