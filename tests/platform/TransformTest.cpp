// Transforms: the cached world pose is always the one a walk up the parent chain gives, bit for
// bit, whatever moved or was re-parented and whichever poses were read in between; watchers
// hear of changes below a moved parent.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Recorder.h"

namespace sl::test {
namespace transform_test {

struct WalkedPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose computed afresh from the local values, with nothing cached.
WalkedPose Walk(const GameObject& o) {
    const Transform& t = o.GetTransform();
    if (!o.GetParent()) return {t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale()};
    const WalkedPose up = Walk(*o.GetParent());
    return {up.position + up.rotation * (up.scale * t.GetLocalPosition()),
            up.rotation * t.GetLocalRotation(), up.scale * t.GetLocalScale()};
}

template <class T>
bool Bitwise(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

::testing::AssertionResult MatchesWalk(const GameObject& o) {
    const WalkedPose w = Walk(o);
    const Transform& t = o.GetTransform();
    if (Bitwise(t.GetPosition(), w.position) && Bitwise(t.GetRotation(), w.rotation) &&
        Bitwise(t.GetLossyScale(), w.scale))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << o.Path() << " has a cached pose the walk disagrees with";
}

struct CountingWatcher : TransformWatcher {
    int heard = 0;
    void OnWorldPoseChanged() override { ++heard; }
};

TEST(Transform, AMovedParentMovesEveryCachedPoseBelowIt) {
    World w;
    GameObject& root = w.CreateObject("Root");
    GameObject* at = &root;
    std::vector<GameObject*> chain{&root};
    for (int i = 0; i < 12; ++i) {  // a deep chain, each link offset, turned and scaled
        at = &w.CreateObject("Link" + std::to_string(i), at);
        at->GetTransform().SetLocalPosition({1.0f, 0.5f, 2.0f});
        at->GetTransform().SetLocalEulerAngles({3.0f, 10.0f * float(i), 1.0f});
        at->GetTransform().SetLocalScale(Vec3(i % 3 == 0 ? 1.1f : 1.0f));
        chain.push_back(at);
    }
    GameObject& tip = *chain.back();
    const Vec3 before = tip.GetTransform().GetPosition();  // every link cached now

    root.GetTransform().SetPosition({100.0f, 0.0f, -50.0f});
    for (const GameObject* o : chain) EXPECT_TRUE(MatchesWalk(*o));
    EXPECT_NEAR(glm::length(tip.GetTransform().GetPosition() - before - Vec3(100, 0, -50)), 0.0f,
                1e-3f);

    // A turn and a scale half way down reach the tip, but not the links above.
    GameObject& middle = *chain[6];
    const Vec3 above = chain[5]->GetTransform().GetPosition();
    middle.GetTransform().SetLocalRotation(Euler(0, 90, 0));
    middle.GetTransform().SetLocalScale(Vec3(2.0f));
    EXPECT_TRUE(Bitwise(chain[5]->GetTransform().GetPosition(), above));
    for (const GameObject* o : chain) EXPECT_TRUE(MatchesWalk(*o));
}

TEST(Transform, ReparentingRecomputesTheWholeSubtree) {
    World w;
    GameObject& a = w.CreateObject("A");
    a.GetTransform().SetPosition({10, 0, 0});
    GameObject& b = w.CreateObject("B");
    b.GetTransform().SetPosition({0, 0, 30});
    b.GetTransform().SetRotation(Euler(0, 90, 0));
    GameObject& child = w.CreateObject("Child", &a);
    child.GetTransform().SetLocalPosition({0, 1, 0});
    GameObject& grandchild = w.CreateObject("Grandchild", &child);
    grandchild.GetTransform().SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(MatchesWalk(grandchild));

    // Local values kept: the subtree lands where the new parent puts it.
    child.SetParent(&b, false);
    EXPECT_TRUE(MatchesWalk(child));
    EXPECT_TRUE(MatchesWalk(grandchild));
    EXPECT_NEAR(glm::length(grandchild.GetTransform().GetPosition() - Vec3(5, 1, 30)), 0.0f, 1e-4f);

    // World pose kept, then made a root: nothing moves in the world.
    const Vec3 there = grandchild.GetTransform().GetPosition();
    child.SetParent(&a, true);
    EXPECT_TRUE(MatchesWalk(grandchild));
    EXPECT_NEAR(glm::length(grandchild.GetTransform().GetPosition() - there), 0.0f, 1e-4f);
    child.SetParent(nullptr, true);
    EXPECT_TRUE(MatchesWalk(grandchild));
    a.GetTransform().SetPosition({-40, 0, 0});  // no longer its parent
    EXPECT_NEAR(glm::length(grandchild.GetTransform().GetPosition() - there), 0.0f, 1e-4f);
}

// Random edits and re-parenting over a small forest, reading only some poses in between, so
// caches are left stale at every depth and in every mix before the next change.
TEST(Transform, CachedPosesMatchAWalkUpTheChainAfterAnyEdits) {
    World w;
    Random rnd(11);
    std::vector<GameObject*> objs;
    for (int i = 0; i < 16; ++i)
        objs.push_back(
            &w.CreateObject("O" + std::to_string(i), i > 0 && i % 5 ? objs.back() : nullptr));
    auto pick = [&] { return objs[static_cast<size_t>(rnd.Range(0, int(objs.size())))]; };
    auto vec = [&](float r) { return Vec3(rnd.Range(-r, r), rnd.Range(-r, r), rnd.Range(-r, r)); };
    for (int step = 0; step < 600; ++step) {
        GameObject& o = *pick();
        Transform& t = o.GetTransform();
        switch (rnd.Range(0, 8)) {
            case 0:
                t.SetLocalPosition(vec(20));
                break;
            case 1:
                t.SetLocalRotation(Euler(vec(180)));
                break;
            case 2:
                t.SetLocalScale(Vec3(rnd.Range(0.5f, 2.0f), rnd.Range(0.5f, 2.0f), 1.0f));
                break;
            case 3:
                t.SetPosition(vec(100));
                break;
            case 4:
                t.SetRotation(Euler(vec(180)));
                break;
            case 5:
                t.SetLocalPosition(t.GetLocalPosition());
                break;  // no change at all
            case 6:
                o.SetParent(rnd.Range(0, 4) ? pick() : nullptr, rnd.Range(0, 2) == 0);
                break;
            default:
                t.Translate(vec(5));
                break;
        }
        for (GameObject* r : objs)
            if (rnd.Range(0, 3) == 0) {
                ASSERT_TRUE(MatchesWalk(*r)) << "after step " << step;
            }
    }
    for (GameObject* r : objs) EXPECT_TRUE(MatchesWalk(*r));
}

TEST(Transform, WatchersHearOfChangesAboveThemOnceUntilTheyLookAgain) {
    World w;
    GameObject& a = w.CreateObject("A");
    GameObject& b = w.CreateObject("B", &a);
    GameObject& c = w.CreateObject("C", &b);
    GameObject& other = w.CreateObject("Other");
    CountingWatcher watcher;
    c.GetTransform().AddWatcher(watcher);
    (void)c.GetTransform().GetPosition();

    a.GetTransform().SetLocalPosition({1, 0, 0});
    a.GetTransform().SetLocalPosition({2, 0, 0});  // not looked at in between
    EXPECT_EQ(watcher.heard, 1);
    (void)c.GetTransform().GetPosition();
    a.GetTransform().SetLocalPosition({2, 0, 0});  // the same value: nothing changed
    b.GetTransform().SetLocalScale({1, 1, 1});
    other.GetTransform().SetLocalPosition({5, 5, 5});
    EXPECT_EQ(watcher.heard, 1);
    b.GetTransform().SetLocalRotation(Euler(0, 30, 0));
    EXPECT_EQ(watcher.heard, 2);
    (void)c.GetTransform().GetRotation();
    c.SetParent(&other, false);
    EXPECT_EQ(watcher.heard, 3);

    c.GetTransform().RemoveWatcher(watcher);
    (void)c.GetTransform().GetPosition();
    other.GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(watcher.heard, 3);
}

}  // namespace transform_test
}  // namespace sl::test
