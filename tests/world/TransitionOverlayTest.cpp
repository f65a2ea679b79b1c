// The transition overlay fades itself: in, held over the change of view, out, and then it no
// longer takes the taps meant for the view it was left over.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "world/TransitionOverlay.h"

namespace sl {
namespace {

TEST(TransitionOverlay, FadesInHoldsFadesOutAndStartsOverWhenShownAgain) {
    World world;
    GameObject& o = world.CreateObject("TransitionOnly");
    auto& group = o.AddComponent<CanvasGroup>();
    auto& fade = o.AddComponent<TransitionOverlay>();
    fade.FadeIn = 0.25f;
    fade.Hold = 1.0f;
    fade.FadeOut = 0.5f;
    o.SetActive(false);
    world.SetTimeScale(0.0f);  // a paused game still sees its overlay go

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        o.SetActive(true);
        EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
        world.RunFor(0.125f);
        EXPECT_FLOAT_EQ(group.GetAlpha(), 0.5f);
        world.RunFor(0.125f + 1.0f);
        EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);
        EXPECT_TRUE(group.blocksRaycasts);
        world.RunFor(0.25f);
        EXPECT_FLOAT_EQ(group.GetAlpha(), 0.5f);
        world.RunFor(0.25f);
        EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
        EXPECT_FALSE(group.blocksRaycasts);
        o.SetActive(false);
    }
}

}  // namespace
}  // namespace sl
