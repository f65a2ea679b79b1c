// Checkpoints: who passes counts for what, the bonus range, the voice lines heard once, and the
// plain sound spot and contact checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FrameStep.h"
#include "audio/AudioManager.h"
#include "missions/Checkpoint.h"
#include "missions/CheckpointAudio.h"
#include "missions/CheckpointTrigger.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {
namespace {

// A hub racing on a two-checkpoint chain, the cue player, and a car: a body whose collider
// sits on a child carrying the car's tag, as the game's cars do.
class Checkpoints : public ::testing::Test {
protected:
    // Build is kept apart from SetUp so that a test can call it again for a clean world in the
    // middle of its run.
    void SetUp() override { Build(); }
    void Build() {
        // Replacing the world destroys the old one with all its objects, so audio, hub and any
        // reference taken earlier are dead until the lines below set them anew.
        world = std::make_unique<World>(3);
        World& w = *world;
        w.BeginBuild();
        GameObject& audioObj = w.CreateObject("AudioManager");
        audio = &audioObj.AddComponent<AudioManager>();
        for (const char* cue : {CheckpointTrigger::kPassCue, "VoiceNiceStart"}) {
            Sound s;
            s.name = cue;
            // Ten seconds is far longer than the few frames a test runs, so a cue that was started
            // is still playing when it is checked.
            s.clip = MakeAudioClip(cue, 10.0f);
            audio->sounds.push_back(s);
        }
        hub = &w.CreateObject("GameplayManager").AddComponent<GameplayManager>();
        RaceData race;
        for (int k = 0; k < 2; ++k) {
            GameObject& gate = Trigger("Checkpoint" + std::to_string(k), {0, 3, 50.0f * static_cast<float>(k + 1)});
            // Only the first gate starts active, at z = 50; the second waits at z = 100 until a
            // test switches it on.
            gate.SetActive(k == 0);
            race.CheckpointTriggers.push_back(&gate);
        }
        hub->raceData = {race};
        w.EndBuild();
        // Tests begin in a running race; without this flag a checkpoint ignores every car.
        hub->RaceRunning = true;
    }

    GameObject& Trigger(const std::string& name, const Vec3& at) {
        GameObject& o = world->CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>(Vec3(18, 6, 3));
        box.SetTrigger(true);
        return o;
    }
    CheckpointTrigger& AddCheckpoint(GameObject& o) {
        auto& t = o.AddComponent<CheckpointTrigger>();
        t.gameplayManager = hub;
        t.audioManager = audio;
        return t;
    }
    GameObject& Car(const std::string& tag, const Vec3& at) {
        GameObject& car = world->CreateObject("Car");
        car.GetTransform().SetPosition(at);
        // Without gravity the car stays where it was put, inside or outside a trigger, for as long
        // as a test needs.
        car.AddComponent<RigidBody>(1000.0f).SetUseGravity(false);
        GameObject& body = world->CreateObject("Body", &car);
        body.AddComponent<BoxCollider>(Vec3(2, 1.4f, 4.4f));
        // The tag goes on the child with the collider, not on the body's object, so a checkpoint
        // has to read it from the collider's side.
        body.SetTag(tag);
        return car;
    }
    // Two frames hold at least one physics step.
    void Step(int n = 2) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // False as well for an unknown cue or one that has no source, so a test can ask before
    // anything was played.
    bool Playing(const std::string& cue) {
        const Sound* s = audio->Find(cue);
        return s && s->source && s->source->IsPlaying();
    }

    std::unique_ptr<World> world;
    AudioManager* audio = nullptr;
    GameplayManager* hub = nullptr;
};

TEST_F(Checkpoints, WhoPassesCountsForWhat) {
    enum Outcome { Nothing, Passed, Won, Lost };
    struct Case {
        const char* name;
        const char* tag;
        bool AICheck;
        bool isLast;
        bool HasAudio;
        bool audioPlayedBefore;
        Outcome outcome;
        bool voice;
    };
    const Case cases[] = {
        {"player at a checkpoint in the first race", "PlayerCar", false, false, true, false, Passed, true},
        {"player at a checkpoint once the voices were heard", "PlayerCar", false, false, true, true, Passed, false},
        {"player at a checkpoint without a voice line", "PlayerCar", false, false, false, false, Passed, false},
        {"player at the finish: its own line is never heard", "PlayerCar", false, true, true, false, Won, false},
        {"AI at a checkpoint on the way", "EnemyCar", false, false, true, false, Nothing, false},
        {"AI at the chain's finish", "EnemyCar", false, true, true, false, Lost, false},
        {"AI at its own finish", "EnemyCar", true, true, false, false, Lost, false},
        {"AI at an AI check that is no finish", "EnemyCar", true, false, false, false, Nothing, false},
        {"player at the AI's finish", "PlayerCar", true, true, true, false, Nothing, false},
        {"anything else at the finish", "Untagged", false, true, true, false, Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row also brings new preferences, so the heard-voices flag and the
        // rewards of one row cannot reach the next.
        Build();
        if (c.audioPlayedBefore) world->Prefs().SetInt(keys::AudioPlayed, 1);
        // The AI's finish is a trigger of its own outside the chain. It shares z = 100 with the
        // second gate, which stays inactive in those rows and cannot answer for it.
        GameObject& gate = c.AICheck ? Trigger("AIFinish", {0, 3, 100}) : *hub->raceData[0].CheckpointTriggers[c.isLast ? 1 : 0];
        gate.SetActive(true);
        CheckpointTrigger& cp = AddCheckpoint(gate);
        cp.AICheck = c.AICheck;
        cp.isLast = c.isLast;
        cp.HasAudio = c.HasAudio;
        cp.AudioToPlay = "VoiceNiceStart";
        // The hub must be expecting the gate under test: index 1 for a finish, 0 otherwise.
        hub->CurrentCheckpoint = c.isLast ? 1 : 0;
        // The car is created inside the gate, so the first physics step already finds the contact.
        Car(c.tag, gate.GetTransform().GetPosition());
        Step();

        const bool counted = c.outcome == Passed || c.outcome == Won;
        EXPECT_EQ(hub->RaceRunning, c.outcome == Passed || c.outcome == Nothing);
        // A pass moves the chain from 0 to 1, a decided race resets it to 0, and a car that does
        // not count leaves it at the value set above.
        EXPECT_EQ(hub->CurrentCheckpoint, c.outcome == Passed ? 1 : c.outcome == Nothing ? (c.isLast ? 1 : 0) : 0);
        // The win flag is only checked once the race is decided.
        if (c.outcome == Won || c.outcome == Lost) {
            EXPECT_EQ(hub->isWin, c.outcome == Won);
        }
        if (counted) {
            EXPECT_GE(cp.CheckpointScore, 10);
            EXPECT_LE(cp.CheckpointScore, 24);
            // With a single pass in a new world, the extra reward equals this one bonus.
            EXPECT_EQ(hub->ExtraMissionReward, cp.CheckpointScore);
        } else {
            EXPECT_EQ(cp.CheckpointScore, 0);
        }
        EXPECT_EQ(Playing(CheckpointTrigger::kPassCue), counted);
        EXPECT_EQ(Playing("VoiceNiceStart"), c.voice);
        // The flag is saved when a race ends, won or lost, and not at a checkpoint on the way, so
        // the voices stay available until the first race is over.
        EXPECT_EQ(world->Prefs().HasKey(keys::AudioPlayed),
                  c.audioPlayedBefore || c.outcome == Won || c.outcome == Lost);
    }
}

// 10 to 24, both ends drawn, never 25.
TEST_F(Checkpoints, TheBonusRunsFromTenToTwentyFour) {
    GameObject& gate = *hub->raceData[0].CheckpointTriggers[0];
    CheckpointTrigger& cp = AddCheckpoint(gate);
    GameObject& car = Car("PlayerCar", {40, 3, 0});
    // Both start on the wrong side of the range, so the first pass replaces them.
    int lo = 100, hi = 0;
    // There are 15 possible values. If they are equally likely, the chance that 300 passes miss a
    // given end is (14/15)^300, about one in a billion.
    for (int i = 0; i < 300; ++i) {
        // Puts the chain back to its first gate, since the previous pass moved it on to 1.
        hub->CurrentCheckpoint = 0;
        gate.SetActive(true);
        car.GetTransform().SetPosition(gate.GetTransform().GetPosition());
        Step();
        // Drives the car out and lets physics notice, because only a new entry triggers the gate
        // again.
        car.GetTransform().SetPosition({40, 3, 0});
        Step();
        // Makes sure this pass really counted; otherwise the score read below would be left over
        // from an earlier one.
        ASSERT_EQ(hub->CurrentCheckpoint, 1) << "pass " << i;
        lo = std::min(lo, cp.CheckpointScore);
        hi = std::max(hi, cp.CheckpointScore);
    }
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 24);
}

// Once the race is decided, or with no race at all, a checkpoint does nothing.
TEST_F(Checkpoints, OutsideARaceNothingCounts) {
    // The only difference from a pass that counts: car, gate and voice line are set up as usual.
    hub->RaceRunning = false;
    CheckpointTrigger& cp = AddCheckpoint(*hub->raceData[0].CheckpointTriggers[0]);
    cp.HasAudio = true;
    cp.AudioToPlay = "VoiceNiceStart";
    Car("PlayerCar", hub->raceData[0].CheckpointTriggers[0]->GetTransform().GetPosition());
    Step();
    EXPECT_EQ(cp.CheckpointScore, 0);
    EXPECT_EQ(hub->CurrentCheckpoint, 0);
    EXPECT_FALSE(Playing(CheckpointTrigger::kPassCue));
    EXPECT_FALSE(Playing("VoiceNiceStart"));
}

TEST_F(Checkpoints, ASoundSpotPlaysForThePlayerOnly) {
    GameObject& spot = Trigger("SoundSpot", {100, 3, 0});
    auto& sound = spot.AddComponent<CheckpointAudio>();
    sound.audioManager = audio;
    sound.AudioToPlay = "VoiceNiceStart";
    GameObject& ai = Car("EnemyCar", {100, 3, 0});
    Step();
    EXPECT_FALSE(Playing("VoiceNiceStart"));
    // The AI car is removed before the player's arrives, so the sound can only come from the
    // second car.
    world->Destroy(&ai);
    Car("PlayerCar", {100, 3, 0});
    Step();
    EXPECT_TRUE(Playing("VoiceNiceStart"));
}

TEST_F(Checkpoints, AContactCheckpointLogsAndTellsItsListener) {
    GameObject& a = Trigger("Plain", {200, 3, 0});
    a.AddComponent<Checkpoint>();  // no listener: it only logs
    GameObject& b = Trigger("Listened", {300, 3, 0});
    int raised = 0;
    // The counter is captured by reference and outlives the steps below that may raise it.
    b.AddComponent<Checkpoint>().CheckpointActivated = [&raised] { ++raised; };
    // An untagged car is enough here: this kind of checkpoint reacts to contact whoever makes it.
    Car("Untagged", {200, 3, 0});
    Step();
    EXPECT_EQ(world->GetLog().Count("Activate"), 1u);
    // The second checkpoint is 100 units away and must stay silent when the first is touched.
    EXPECT_EQ(raised, 0);
    Car("Untagged", {300, 3, 0});
    Step();
    // The count runs over the whole log: one line from the first contact and one from the second,
    // so a listener does not replace the log line.
    EXPECT_EQ(world->GetLog().Count("Activate"), 2u);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace sl::testing
