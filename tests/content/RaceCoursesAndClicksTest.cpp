// The open world as built: every city course carries its voice lines beside its gates, and
// every button of the scene plays the interface click before its operation.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/AudioManager.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "missions/Checkpoint.h"
#include "missions/CheckpointAudio.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "world/GameplayManager.h"

namespace sl {
namespace {

// Each test that needs the open world constructs its own, so nothing one test changes reaches
// another. The load is checked with EXPECT because gtest's ASSERT macros return from the function,
// which a constructor does not allow; after a failed load the test body therefore still runs.
struct OpenWorldBuilt {
    World world{1};
    OpenWorldBuilt() {
        content::RegisterScenes(world);
        EXPECT_TRUE(world.Scenes().Load("OpenWorld"));
    }
};

TEST(CityCourses, EveryCourseSpeaksItsVoiceLinesBesideItsGates) {
    OpenWorldBuilt built;
    World& world = built.world;
    const GameplayManager& hub = *world.FindComponent<GameplayManager>();
    const AudioManager* cues = world.FindComponent<AudioManager>();
    ASSERT_NE(cues, nullptr);
    ASSERT_FALSE(hub.raceData.empty());
    for (size_t c = 0; c < hub.raceData.size(); ++c) {
        SCOPED_TRACE("course " + std::to_string(c));
        const RaceData& race = hub.raceData[c];
        // A set, so a line spoken at two gates counts once: the comparison after the loop demands
        // exactly these three names, in any order, and a fourth name fails it as well.
        std::set<std::string> heard;
        for (const GameObject* spot : race.RaceIndicators->Children()) {
            const auto* voice = spot->GetComponent<CheckpointAudio>();
            // The indicators may hold children that carry no voice; those are passed over.
            if (!voice) continue;
            heard.insert(voice->AudioToPlay);
            EXPECT_TRUE(cues->Has(voice->AudioToPlay)) << voice->AudioToPlay;
            EXPECT_EQ(voice->audioManager.Get(), cues);
            EXPECT_NE(spot->GetComponent<Checkpoint>(), nullptr);
            // The voice spot is an object apart from the gate, so the two are matched by position:
            // within 0.01 of any one gate of the same course is enough.
            bool onAGate = false;
            for (const ObjectRef& gate : race.CheckpointTriggers)
                onAGate |= Distance(gate->GetTransform().GetPosition(), spot->GetTransform().GetPosition()) < 0.01f;
            EXPECT_TRUE(onAGate) << spot->Path();
        }
        EXPECT_EQ(heard, (std::set<std::string>{"VoiceNiceStart", "VoiceKeepItUp", "VoiceAlmostThere"}));
    }
}

// Hidden screens included: a button built anywhere without the click is named.
TEST(InterfaceClick, EveryButtonOfTheOpenWorldClicksFirst) {
    OpenWorldBuilt built;
    size_t buttons = 0;
    for (GameObject* o : built.world.Objects())
        for (Button* b : o->GetComponents<Button>()) {
            ++buttons;
            const auto& listeners = b->onClick.Listeners();
            // The empty check must come first, since front() on an empty list is undefined.
            EXPECT_TRUE(!listeners.empty() && listeners.front().operation == content::kClickOperation) << o->Path();
        }
    // Without this, a scene with no buttons would pass the loop untested.
    EXPECT_GT(buttons, 0u);
}

// A kit button built before the cue player clicks through it, and its operation still runs.
TEST(InterfaceClick, AKitButtonPlaysTheClickCueAndThenItsOperation) {
    World world(1);
    world.BeginBuild();
    GameObject& canvas = world.CreateObject("Canvas");
    const content::UiKit ui{world};
    int ran = 0;
    // Made while the world has no AudioManager yet, so the click has to reach a cue player that is
    // added later in the same build.
    Button& button = ui.MakeButton("OkButton", canvas, {}, "Confirm", [&ran] { ++ran; });
    GameObject& bare = ui.Element("Card", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // This one gets no operation of its own, so it shows that the click does not depend on having
    // one.
    Button& card = ui.AddButton(bare);
    GameObject& cuesObj = world.CreateObject("AudioManager");
    auto& cues = cuesObj.AddComponent<AudioManager>();
    cues.sounds.push_back({AudioManager::kClick, MakeAudioClip("click", 0.25f), 0.6f, false, true, {}});
    world.EndBuild();
    world.Step(1.0f / 64.0f);

    // Looks the source up on every call, and is first called after the build has ended and one
    // step has run.
    const auto clicking = [&] { return cues.sounds.front().source->IsPlaying(); };
    ASSERT_FALSE(clicking());
    button.Click();
    EXPECT_TRUE(clicking());
    EXPECT_EQ(ran, 1);
    // No step runs between the two clicks, so the first cue would still be playing; stopping it
    // makes the last check prove that the card started it again.
    cues.sounds.front().source->Stop();
    card.Click();
    EXPECT_TRUE(clicking());
}

}  // namespace
}  // namespace sl
