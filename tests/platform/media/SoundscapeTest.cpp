// The soundscape the camera hears (engine note, squeal, wind, impacts, sirens with distance and
// Doppler) measured from real cars on the physics, and the synthesiser that plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/CarSynth.h"
#include "platform/media/Soundscape.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::test {
namespace soundscape_test {

constexpr float kDt = 1.0f / 60.0f;

// The box is 4 high and centred at y = -2, which puts its top at y = 0, the height at which the
// cars are spawned. Its length runs along z, the way the cars drive.
void Strip(World& w) {
    GameObject& g = w.CreateObject("Ground");
    g.GetTransform().SetPosition({0, -2, 0});
    g.AddComponent<BoxCollider>(Vec3(400, 4, 4000));
}

VehicleController& PlayerCar(World& w, const Vec3& at = {0, 0, -1500}) {
    GameObject* car = SpawnCar(w, "Vanta", at, Identity());
    EXPECT_NE(car, nullptr);
    car->SetTag("Player");
    // Control stays off, so the inputs set by the test drive the car.
    return *car->GetComponent<VehicleController>();
}

Camera& Listener(World& w, const Vec3& at) {
    GameObject& cam = w.CreateObject("Cam");
    cam.GetTransform().SetPosition(at);
    return cam.AddComponent<Camera>();
}

// Steps the world a frame at a time, measuring each frame as the front end does.
std::vector<SoundscapeMix> StepAndMeasure(World& w, SoundscapeTracker& t, int frames) {
    std::vector<SoundscapeMix> out;
    for (int i = 0; i < frames; ++i) {
        // The step comes first, so each mix describes the frame just simulated. Callers take
        // back() for the latest state, so frames must be at least 1.
        w.Step(kDt);
        out.push_back(t.Measure(w, kDt));
    }
    return out;
}

TEST(Soundscape, SirenGainAndDopplerFollowDistanceAndClosingSpeed) {
    struct Case {
        const char* name;
        float distance;
        float sourceSpeedTowardListener;  // m/s
        float listenerSpeedTowardSource;
        float gain;
        float pitch;
    };
    // Past 15 m the expected gain is 15 / distance, so 60 m gives 0.25, and past 250 m it is 0.
    // The expected pitch is (343 + listener speed) / (343 - source speed): with both closing that
    // is 363 / 313. At a source speed of 400 the divisor would turn negative, and the row expects
    // 2.0 instead.
    const Case cases[] = {
        {"inside the reference distance, still", 10, 0, 0, 1.0f, 1.0f},
        {"twice the reference distance", 30, 0, 0, 0.5f, 1.0f},
        {"just inside the silent distance", 249, 0, 0, 15.0f / 249.0f, 1.0f},
        {"beyond it", 251, 0, 0, 0.0f, 1.0f},
        {"approaching at 30 m/s", 60, 30, 0, 0.25f, 343.0f / 313.0f},
        {"receding at 30 m/s", 60, -30, 0, 0.25f, 343.0f / 373.0f},
        {"listener driving toward it at 20 m/s", 60, 0, 20, 0.25f, 363.0f / 343.0f},
        {"both closing", 60, 30, 20, 0.25f, 363.0f / 313.0f},
        {"faster than sound is held off the pole", 60, 400, 0, 0.25f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 listener{0, 0, 0};
        const Vec3 source{0, 0, c.distance};
        EXPECT_NEAR(SirenDistanceGain(c.distance, 15, 250), c.gain, 1e-5f);
        // The source lies on the +z side of the listener, so moving toward the listener is a
        // velocity along -z, while the listener moves toward the source along +z. That is why only
        // the source speed is negated.
        EXPECT_NEAR(DopplerPitch(source, {0, 0, -c.sourceSpeedTowardListener}, listener,
                                 {0, 0, c.listenerSpeedTowardSource}, 343),
                    c.pitch, 1e-4f);
    }
    // Sideways motion neither raises nor lowers the note.
    EXPECT_NEAR(DopplerPitch({0, 0, 50}, {30, 0, 0}, {0, 0, 0}, {0, 0, 0}, 343), 1.0f, 1e-6f);
}

TEST(Soundscape, EngineNoteFollowsTheRevsAndFallsSilentWithTheEngine) {
    World w;
    Strip(w);
    Listener(w, {0, 3, -1510});
    VehicleController& car = PlayerCar(w);
    SoundscapeTracker t;
    const SoundscapeMix idle = StepAndMeasure(w, t, 60).back();
    ASSERT_TRUE(idle.engineOn);
    // Two firings a turn make rpm / 60 * 2 = rpm / 30, so 900 rpm would sound at 30 Hz. The revs
    // are read after the last measured frame with no step between, so both values belong to the
    // same moment.
    EXPECT_NEAR(idle.engineHz, car.GetRpm() / 30.0f, 1e-3f) << "four cylinders fire twice a turn";
    car.SetThrottleInput(1);
    const SoundscapeMix pulling = StepAndMeasure(w, t, 90).back();
    EXPECT_GT(pulling.engineHz, idle.engineHz * 2) << "revs climb under full throttle";
    EXPECT_GT(pulling.engineLoad, idle.engineLoad + 0.3f);
    EXPECT_GT(pulling.wind, 0.0f);
    EXPECT_LE(pulling.wind, 1.0f);
    EXPECT_TRUE(pulling.impacts.empty()) << "a launch is not a knock";
    EXPECT_LT(pulling.squeal, 0.05f) << "a straight launch does not squeal";

    GetAudio(w).SetVolume(0.4f);
    // The volume is set on the world's audio system and carried in the mix, so one more measured
    // frame is enough to see it.
    EXPECT_FLOAT_EQ(StepAndMeasure(w, t, 1).back().volume, 0.4f) << "the settings' volume reaches the car";
    GetAudio(w).SetPaused(true);
    const SoundscapeMix paused = StepAndMeasure(w, t, 1).back();
    EXPECT_FALSE(paused.engineOn) << "the pause menu silences the car";
}

TEST(Soundscape, AHandbrakeTurnSquealsAndAWallKnocksHarderTheFasterItIsHit) {
    World w;
    Strip(w);
    Listener(w, {0, 3, -1510});
    VehicleController& car = PlayerCar(w);
    SoundscapeTracker t;
    car.SetThrottleInput(1);
    // 150 frames are 2.5 s of full throttle, which gives the car the speed it needs to slide when
    // the handbrake goes on.
    StepAndMeasure(w, t, 150);
    car.SetThrottleInput(0);
    car.SetSteerInput(1);
    car.SetHandbrakeInput(1);
    float squeal = 0;
    // Takes the loudest of the 60 frames, since the squeal need not last until the final one.
    for (const SoundscapeMix& m : StepAndMeasure(w, t, 60)) squeal = std::max(squeal, m.squeal);
    EXPECT_GT(squeal, 0.3f);

    // Into a wall at two speeds: each knock is heard once, the faster one louder.
    auto knock = [](float kmh) {
        // Each run builds its own world and tracker, so nothing from the first crash can colour
        // the second.
        World w2;
        Strip(w2);
        Listener(w2, {0, 3, -1510});
        VehicleController& c = PlayerCar(w2);
        // The wall stands 40 m ahead of the spawn point at z = -1500, across the car's path.
        StaticBox(w2, "Wall", {0, 2, -1460}, {20, 4, 1});
        SoundscapeTracker t2;
        c.SetThrottleInput(1);
        std::vector<float> knocks;
        // Ends at the first frame that reports a knock, or after 600 frames, which are 10 s. If
        // the wall was never hit the result is 0, and the check that slow is above 0 fails.
        for (int i = 0; i < 600 && knocks.empty(); ++i) {
            // Once the car has reached the wanted speed the throttle is cut, so it does not go on
            // accelerating all the way to the wall.
            if (c.GetSpeed() >= kmh) c.SetThrottleInput(0);
            w2.Step(kDt);
            const SoundscapeMix m = t2.Measure(w2, kDt);
            knocks.insert(knocks.end(), m.impacts.begin(), m.impacts.end());
        }
        return knocks.empty() ? 0.0f : knocks.front();
    };
    const float slow = knock(30);
    const float fast = knock(70);
    EXPECT_GT(slow, 0.0f);
    EXPECT_GT(fast, slow);
}

TEST(Soundscape, OnlyASirenOnACarIsPlacedAndTheHubsOwnCueStaysFlat) {
    World w;
    Strip(w);
    Listener(w, {0, 3, 0});
    // Both sources loop this same clip, so neither the sound nor its name can tell them apart.
    // What differs is that one sits on a car and the other on a plain object.
    AudioClipRef wail = GetAudio(w).Clips().Register("CopChase", 2.0f);
    GameObject* cop = SpawnCar(w, "Vanta", {0, 0, 45}, Identity(), "Cop");
    AudioSource& siren = cop->AddComponent<AudioSource>();
    siren.SetClip(wail);
    siren.loop = true;
    GameObject& hub = w.CreateObject("Hub");
    AudioSource& cue = hub.AddComponent<AudioSource>();
    cue.SetClip(wail);
    cue.loop = true;
    SoundscapeTracker t;
    w.Step(kDt);
    siren.Play();
    cue.Play();
    const SoundscapeMix m = StepAndMeasure(w, t, 2).back();
    ASSERT_EQ(m.sirens.size(), 1u);
    // The camera is at height 3 and the car about 45 m away, so the distance is near 45.1 m and
    // the gain near 15 / 45.1 = 0.33. It is worked out from the car's present position, because
    // the car may have settled a little on the ground.
    EXPECT_NEAR(m.sirens[0].gain, 15.0f / glm::length(cop->GetTransform().GetPosition() - Vec3{0, 3, 0}), 0.02f);
    siren.Stop();
    EXPECT_TRUE(StepAndMeasure(w, t, 1).back().sirens.empty());
}

// ---- The synthesiser ---------------------------------------------------------------------

// Power of one frequency in a block (Goertzel).
double PowerAt(const std::vector<float>& x, double hz, int rate) {
    const double k = 2.0 * std::cos(2.0 * 3.141592653589793 * hz / rate);
    double s1 = 0, s2 = 0;
    // Each sample goes through a resonator tuned to hz, with s1 and s2 holding its last two
    // outputs. The return line turns those two into the squared magnitude at hz, so one frequency
    // is measured without a full transform. The block must not be empty, because the result is
    // divided by its length.
    for (float v : x) {
        const double s = v + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(x.size());
}

// Sets the mix once and renders in blocks of up to 512 samples, the last one shorter: 0.5 s at
// 22050 Hz is 11025 samples, or 21 full blocks and one of 273. The synth keeps its state between
// calls, so a second call continues the sound of the first.
std::vector<float> Play(CarSynth& synth, const SoundscapeMix& mix, double seconds) {
    synth.SetMix(mix);
    std::vector<float> out(static_cast<size_t>(seconds * synth.SampleRate()));
    for (size_t at = 0; at < out.size(); at += 512)
        synth.Render(out.data() + at, static_cast<int>(std::min<size_t>(512, out.size() - at)));
    return out;
}

// Loudness from sample from onward, which lets a caller leave out the fade at the start of a
// block. from must be below x.size(), or the divisor is no longer a count of samples.
double Rms(const std::vector<float>& x, size_t from = 0) {
    double sum = 0;
    for (size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

TEST(CarSynth, TheEngineSoundsAtItsFiringNoteAndEveryVoiceFollowsItsMix) {
    constexpr int rate = 22050;
    for (float hz : {40.0f, 120.0f, 210.0f}) {
        SCOPED_TRACE(hz);
        CarSynth synth(rate);
        SoundscapeMix m;
        m.engineOn = true;
        m.engineHz = hz;
        m.engineLoad = 0.5f;
        Play(synth, m, 0.3);  // settle the glide
        const std::vector<float> x = Play(synth, m, 0.5);
        const double at = PowerAt(x, hz, rate);
        // 1.37 and 0.71 times the note are not harmonics of it: for 120 Hz they are 164.4 and 85.2
        // Hz. Little power there shows a pitched tone rather than broad noise.
        EXPECT_GT(at, 8 * PowerAt(x, hz * 1.37, rate));
        EXPECT_GT(at, 8 * PowerAt(x, hz * 0.71, rate));
    }
    CarSynth synth(rate);
    EXPECT_LT(Rms(Play(synth, {}, 0.2)), 1e-6) << "silence in, silence out";
    {
        SoundscapeMix muted;
        muted.volume = 0;
        muted.engineOn = true;
        muted.engineHz = 90;
        muted.wind = 1;
        // The first 6000 samples, about 0.27 s, are skipped so that a short transition does not
        // count against the mute.
        EXPECT_LT(Rms(Play(synth, muted, 0.5), 6000), 1e-4) << "the settings' mute silences the car too";
    }

    SoundscapeMix squeal;
    squeal.squeal = 1;
    const double squealing = Rms(Play(synth, squeal, 0.3), 2000);
    EXPECT_GT(squealing, 0.02);
    // Played on the synth that was just squealing. After the first 8000 samples, about 0.36 s,
    // less than a twentieth of the loudness may be left.
    EXPECT_LT(Rms(Play(synth, {}, 0.5), 8000), squealing * 0.05) << "the squeal fades when the tyres grip";

    SoundscapeMix knock;
    // The mix is set once but rendered over some 26 blocks, so an impact that restarted with each
    // block would still be heard at the end. The checks want sound in the first 0.1 s and near
    // silence from 0.5 s on.
    knock.impacts = {1.0f};
    const std::vector<float> k = Play(synth, knock, 0.6);
    EXPECT_GT(Rms(std::vector<float>(k.begin(), k.begin() + rate / 10)), 0.05);
    EXPECT_LT(Rms(k, static_cast<size_t>(0.5 * rate)), 1e-4) << "a knock is played once";
}

TEST(CarSynth, ASirenWailsInItsBandShiftedByItsDopplerPitchAndNothingClips) {
    constexpr int rate = 22050;
    // Returns the strongest frequency between 300 and 3000 Hz in steps of 10, a peak rather than
    // an average. A new synth for each pitch makes both wails start from the same state, so their
    // peaks can be compared as a ratio.
    auto centroid = [&](float pitch) {
        CarSynth synth(rate);
        SoundscapeMix m;
        m.sirens = {SirenMix{7, 1.0f, pitch}};
        const std::vector<float> x = Play(synth, m, 3.6);  // one rise and fall
        double best = 0, bestHz = 0;
        for (double hz = 300; hz < 3000; hz += 10) {
            const double p = PowerAt(x, hz, rate);
            if (p > best) best = p, bestHz = hz;
        }
        return bestHz;
    };
    const double still = centroid(1.0f);
    EXPECT_GT(still, 600);
    EXPECT_LT(still, 1400);
    EXPECT_NEAR(centroid(1.2f) / still, 1.2, 0.06);

    // Values far outside a sensible mix: an engine note above half the sample rate, levels of 9
    // and a negative pitch. Whatever goes in, each sample must come out finite and within -1 to 1.
    CarSynth synth(rate);
    SoundscapeMix loud;
    loud.engineOn = true;
    loud.engineHz = 1e6f;
    loud.engineLoad = 50;
    loud.squeal = 9;
    loud.wind = 9;
    loud.impacts = {9, 9, 9, 9, 9, 9, 9, 9};
    loud.sirens = {SirenMix{1, 9, 9}, SirenMix{2, 9, -3}};
    for (float v : Play(synth, loud, 0.5)) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::fabs(v), 1.0f);
    }
}

}  // namespace soundscape_test
}  // namespace sl::test
