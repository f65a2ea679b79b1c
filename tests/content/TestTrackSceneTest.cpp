// The "TestTrack" scene: the shipped layout with the player's car on the pole and rivals behind
// it, and a layout file that is broken or mistyped still builds a track.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "content/TestTrackScene.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {
namespace {

// Which car stands on each grid slot, by object name and root tag ("Slot0=PlayerCar:Player").
std::string Grid(World& world) {
    // Entries come out in slot order whatever order the cars are found in. An empty slot adds
    // nothing, and two cars on one slot add two entries, so an exact comparison catches both a gap
    // and an overlap.
    std::string s;
    for (int k = 0; k < 8; ++k) {
        const GameObject* slot = world.FindPath("TestTrack/Grid/Slot" + std::to_string(k));
        // Slots are numbered without gaps from 0, so the first missing number ends the search.
        if (!slot) break;
        for (VehicleController* vc : world.FindComponents<VehicleController>()) {
            const GameObject& car = vc->GetGameObject();
            // Distance is measured in three dimensions: a car set more than 0.5 above its slot
            // counts as absent.
            if (Distance(car.GetTransform().GetPosition(), slot->GetTransform().GetPosition()) <
                0.5f)
                s += (s.empty() ? "" : " ") + slot->GetName() + "=" + car.GetName() + ":" +
                     car.GetTag();
        }
    }
    return s;
}

TEST(TestTrackScene, PutsThePlayersCarOnThePoleAndTheRivalsBehind) {
    World world;
    content::RegisterScenes(world);
    ASSERT_TRUE(world.Scenes().Load("TestTrack"));
    // The world has not been stepped, so the cars are still where the build put them.
    EXPECT_EQ(Grid(world),
              "Slot0=PlayerCar:Player Slot1=Rival1:EnemyCar Slot2=Rival2:EnemyCar "
              "Slot3=Rival3:EnemyCar");
    VehicleController* player = VehicleSceneManager::GetPlayerVehicle(world);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetGameObject().GetName(), "PlayerCar");
    EXPECT_TRUE(player->CanControl());
    // The root is tagged "Player", as the grid string shows; "PlayerCar" is the tag of its parts.
    EXPECT_EQ(world.FindAllWithTag("PlayerCar").size(), 2u) << "body and cabin";
    EXPECT_EQ(world.FindPath("TestTrack/Gates")->Children().size(), 4u);
}

struct BadFile {
    // Becomes the suffix of the test's name, so gtest allows no spaces or punctuation in it.
    const char* name;
    const char* text;
    const char* logged;
    const char* grid;
};

class TestTrackSceneFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(TestTrackSceneFile, StillBuildsATrackAndSaysWhatWasWrong) {
    World world;
    // The text is handed straight to the builder, so no file is written and the scene list is not
    // involved.
    content::BuildTestTrackSceneFrom(world, GetParam().text);
    EXPECT_TRUE(world.GetLog().Contains(GetParam().logged)) << GetParam().logged;
    EXPECT_EQ(Grid(world), GetParam().grid);
    // Both cases end with four gates, even where the layout gives the count as the word "four".
    EXPECT_EQ(world.FindPath("TestTrack/Gates")->Children().size(), 4u);
    EXPECT_NE(VehicleSceneManager::GetPlayerVehicle(world), nullptr);
}

// Text that does not parse leaves only the player's car. Mistyped JSON keeps what can still be
// read: of the rivals "Rook" and 3, the first takes Slot1 as Rival1 and the number adds no car.
INSTANTIATE_TEST_SUITE_P(
    TestTrackScene, TestTrackSceneFile,
    ::testing::Values(
        BadFile{"NotJson", "{ layout: ", "testtrack.json: not valid JSON", "Slot0=PlayerCar:Player"},
        BadFile{"WrongTypes",
                R"({"playerCar": 7, "layout": {"gates": "four"}, "rivals": ["Rook", 3]})",
                "playerCar must be a text", "Slot0=PlayerCar:Player Slot1=Rival1:EnemyCar"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl
