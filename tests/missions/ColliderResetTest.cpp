// The collider switch between the car set and the helicopter's mesh colliders.
#include <gtest/gtest.h>

#include "missions/ColliderReset.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"

namespace sl::testing {
namespace {

TEST(ColliderReset, EnablingPutsTheCarSetOnAndTheSwitchGoesBothWays) {
    World w;
    w.BeginBuild();
    GameObject& wall = w.CreateObject("Wall");
    wall.AddComponent<BoxCollider>();
    GameObject& kerb = w.CreateObject("Kerb");
    kerb.SetActive(false);
    GameObject& roofs = w.CreateObject("Roofs");
    auto& roof = roofs.AddComponent<MeshCollider>();
    auto& tower = w.CreateObject("Tower", &roofs).AddComponent<MeshCollider>();
    GameObject& switcher = w.CreateObject("ColliderReset");
    auto& reset = switcher.AddComponent<ColliderReset>();
    reset.CollidersForCar = {&wall, &kerb};
    GameObject& bare = w.CreateObject("Bare");  // listed, but holds no collider
    reset.CollidersForHelicopter = {&bare, &roofs, ObjectRef{}};
    w.EndBuild();

    // Entries without a collider, and missing ones, are skipped.
    ASSERT_EQ(reset.helicopterColliders.size(), 2u);
    for (const Ref<MeshCollider>& mesh : reset.helicopterColliders) EXPECT_TRUE(mesh);
    EXPECT_TRUE(wall.IsActiveSelf());
    EXPECT_TRUE(kerb.IsActiveSelf());
    EXPECT_FALSE(roof.IsEnabled());
    EXPECT_FALSE(tower.IsEnabled());

    reset.HeliColliders();
    EXPECT_FALSE(wall.IsActiveSelf());
    EXPECT_FALSE(kerb.IsActiveSelf());
    EXPECT_TRUE(roof.IsEnabled());
    EXPECT_TRUE(tower.IsEnabled());

    reset.CarColliders();
    EXPECT_TRUE(wall.IsActiveSelf());
    EXPECT_FALSE(tower.IsEnabled());

    // A destroyed entry is skipped.
    w.Destroy(&kerb);
    reset.HeliColliders();
    EXPECT_FALSE(wall.IsActiveSelf());
}

}  // namespace
}  // namespace sl::testing
