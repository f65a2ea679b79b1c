/*
 * Turns the world's state into one frame's sound mix. Tuning is read from a data file, each number
 * with a range. Measure settles the listener's position and velocity first, then reads the
 * player's car, then the siren voices, whose gain and Doppler pitch depend on that listener. The
 * tracker carries the last listener position, the player's velocity and the time since the last
 * impact from call to call, so it expects one call per frame, in order, with that frame's length.
 */
#include "platform/media/Soundscape.h"

#include <algorithm>
#include <cmath>

#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

namespace {
constexpr float kImpactGap = 0.15f;  // s between two impacts
constexpr float kSquealMinKmh = 5.0f;
constexpr float kSquealFullKmh = 20.0f;
// The drag cars' engine source: pitch 0 idles, about 1.4 is the limiter.
constexpr float kDragIdleHz = 30.0f;
constexpr float kDragHzPerPitch = 160.0f;

// The vehicle controller's own body is asked first; a body found up the parents is the fallback,
// and an object with neither counts as standing still.
Vec3 VelocityOf(GameObject& obj) {
    if (auto* vc = obj.GetComponentInParent<VehicleController>())
        if (RigidBody* rb = vc->GetRigidBody()) return rb->GetVelocity();
    if (auto* rb = obj.GetComponentInParent<RigidBody>()) return rb->GetVelocity();
    return {0, 0, 0};
}
}  // namespace

SoundscapeTuning LoadSoundscapeTuning(const std::string& path, Log& log) {
    SoundscapeTuning t;
    const DataFile file = DataFile::Read(path, log, "Soundscape", "using the built-in sound levels");
    const DataNode r = file.Root();
    t.cylinders = r.Int("cylinders", t.cylinders, 1, 16);
    t.speedOfSound = r.Number("speedOfSound", t.speedOfSound, 100.0f, 2000.0f);
    t.sirenRefDistance = r.Number("sirenRefDistance", t.sirenRefDistance, 0.5f, 500.0f);
    // The lower bound is the reference distance read just above, so the order of these two lines
    // matters.
    t.sirenMaxDistance = r.Number("sirenMaxDistance", t.sirenMaxDistance, t.sirenRefDistance, 5000.0f);
    // Stopping at 0.95 keeps the divisor 1 - squealThreshold in Measure at 0.05 or more.
    t.squealThreshold = r.Number("squealThreshold", t.squealThreshold, 0.0f, 0.95f);
    t.windFullSpeed = r.Number("windFullSpeed", t.windFullSpeed, 10.0f, 1000.0f);
    t.impactMinDeltaV = r.Number("impactMinDeltaV", t.impactMinDeltaV, 0.1f, 100.0f);
    t.impactFullDeltaV = r.Number("impactFullDeltaV", t.impactFullDeltaV, t.impactMinDeltaV + 0.1f, 200.0f);
    t.maxBrakeDecel = r.Number("maxBrakeDecel", t.maxBrakeDecel, 0.0f, 200.0f);
    t.sirenClips = r.Texts("sirenClips", t.sirenClips);
    return t;
}

// With the default 15 m and 250 m, a distance of 10 m gives 1, 30 m gives 0.5 and 250 m still
// gives 0.06; anything farther drops straight to 0.
float SirenDistanceGain(float distance, float refDistance, float maxDistance) {
    if (!(distance <= maxDistance)) return 0.0f;  // NaN too
    if (distance <= refDistance) return 1.0f;
    return refDistance / distance;
}

float DopplerPitch(const Vec3& sourcePos, const Vec3& sourceVel, const Vec3& listenerPos, const Vec3& listenerVel,
                   float speedOfSound) {
    const Vec3 d = sourcePos - listenerPos;
    const float len = glm::length(d);
    // At the same spot there is no direction between the two, and normalising would divide by
    // nearly zero.
    if (len < 1e-3f) return 1.0f;
    const Vec3 u = d * (1.0f / len);  // listener -> source
    // A listener moving toward the source (+u) and a source moving toward the listener (-u)
    // both raise the note. Speeds near the speed of sound are held off the pole.
    const float c = speedOfSound;
    const float vl = std::clamp(glm::dot(listenerVel, u), -0.9f * c, 0.9f * c);
    const float vs = std::clamp(glm::dot(sourceVel, u), -0.9f * c, 0.9f * c);
    // At c = 343, a source closing at 34.3 m/s on a still listener has vs = -34.3, so the factor
    // is 343 / 308.7, about 1.11; receding at that speed it is about 0.91.
    return std::clamp((c + vl) / (c + vs), 0.5f, 2.0f);
}

bool SoundscapeTracker::IsSirenClip(const std::string& clipName) const {
    return std::find(tuning_.sirenClips.begin(), tuning_.sirenClips.end(), clipName) != tuning_.sirenClips.end();
}

SoundscapeMix SoundscapeTracker::Measure(World& world, float dt) {
    SoundscapeMix mix;
    AudioSystem& audio = GetAudio(world);
    const bool paused = audio.IsPaused();
    mix.volume = std::clamp(audio.GetVolume(), 0.0f, 1.0f);

    // The listener rides with the main camera.
    Camera* cam = Camera::Main(world);
    const Vec3 listener = cam ? cam->Position() : Vec3{0, 0, 0};
    if (havePrev_ && dt > 0) {
        const Vec3 v = (listener - prevListener_) * (1.0f / dt);
        // A camera cut is a jump, not a flight: no Doppler from it.
        listenerVel_ = glm::length(v) > 120.0f ? Vec3{0, 0, 0} : v;
    }
    prevListener_ = listener;
    // Without a camera the stored position is just the origin, so it must not serve as a starting
    // point next frame.
    havePrev_ = cam != nullptr;

    // While paused no player is looked up: engine, squeal and wind stay at zero, and the stored
    // velocity is dropped, so the first frame after a pause cannot report an impact.
    GameObject* player = paused ? nullptr : world.FindWithTag("Player");
    VehicleController* vc = player ? player->GetComponentInParent<VehicleController>() : nullptr;
    sinceImpact_ += dt;
    if (vc) {
        mix.engineOn = vc->IsEngineRunning();
        if (mix.engineOn) {
            // A four-stroke cylinder fires once in two turns, hence the half: 6000 rpm with 4
            // cylinders gives 100 x 4 x 0.5 = 200 Hz.
            mix.engineHz = vc->GetRpm() / 60.0f * static_cast<float>(tuning_.cylinders) * 0.5f;
            mix.engineLoad = std::clamp(vc->GetEngineLoad(), 0.0f, 1.0f);
        }
        const float kmh = vc->GetSpeed();
        float skid = 0.0f;
        for (int i = 0; i < vc->WheelCount(); ++i) {
            const WheelState w = vc->GetWheel(i);
            if (w.grounded) skid = std::max(skid, w.skid);
        }
        if (kmh >= kSquealMinKmh && skid > tuning_.squealThreshold) {
            const float fade = std::clamp((kmh - kSquealMinKmh) / (kSquealFullKmh - kSquealMinKmh), 0.0f, 1.0f);
            // With the default threshold, a skid of 0.6 at 12.5 km/h has fade 0.5 and gives 0.5 x
            // 0.4 / 0.8 = 0.25.
            mix.squeal = fade * (skid - tuning_.squealThreshold) / (1.0f - tuning_.squealThreshold);
        }
        const float w = kmh / tuning_.windFullSpeed;
        mix.wind = std::min(1.0f, w * w);

        const RigidBody* rb = vc->GetRigidBody();
        const Vec3 v = rb ? rb->GetVelocity() : Vec3{0, 0, 0};
        if (havePlayerVel_ && dt > 0) {
            // The whole vector counts, so a sideways hit registers like a frontal one. With the
            // defaults and dt = 1/60, a change of 8.5 m/s loses 0.25 to braking, and (8.25 - 2.5)
            // / 11.5 gives an impact of 0.5.
            const float dv = glm::length(v - prevPlayerVel_) - tuning_.maxBrakeDecel * dt;
            if (dv > tuning_.impactMinDeltaV && sinceImpact_ >= kImpactGap) {
                mix.impacts.push_back(std::min(1.0f, (dv - tuning_.impactMinDeltaV) /
                                                         (tuning_.impactFullDeltaV - tuning_.impactMinDeltaV)));
                sinceImpact_ = 0.0f;
            }
        }
        // Stored even when the gap held an impact back, so that change is not reported late.
        prevPlayerVel_ = v;
        havePlayerVel_ = true;
    } else {
        havePlayerVel_ = false;
        if (!paused) {
            if (GameObject* engine = world.FindWithTag("EngineAudio")) {
                const AudioSource* source = engine->GetComponent<AudioSource>();
                if (source && !source->mute && source->IsPlaying()) {
                    mix.engineOn = true;
                    // A pitch of 1.4 gives 30 + 160 x 1.4 = 254 Hz at full load; higher pitches
                    // raise the note but not the load.
                    const float p = std::clamp(source->GetPitch(), 0.0f, 3.0f);
                    mix.engineHz = kDragIdleHz + kDragHzPerPitch * p;
                    mix.engineLoad = std::clamp(p / 1.4f, 0.0f, 1.0f);
                }
            }
        }
    }

    for (const AudioVoice& voice : audio.ActiveVoices()) {
        if (!voice.clip || !IsSirenClip(voice.clip->name)) continue;
        GameObject* obj = world.Get(voice.object);
        if (!obj || !obj->GetComponentInParent<VehicleController>()) continue;  // the hub's own cue stays flat
        SirenMix s;
        s.voiceId = voice.id;
        // A paused voice stays in the list with gain 0 and pitch 1, so its id is still reported.
        if (!voice.paused) {
            const Vec3 at = obj->GetTransform().GetPosition();
            s.gain = std::clamp(voice.volume, 0.0f, 1.0f) *
                     SirenDistanceGain(glm::length(at - listener), tuning_.sirenRefDistance, tuning_.sirenMaxDistance);
            s.pitch = DopplerPitch(at, VelocityOf(*obj), listener, listenerVel_, tuning_.speedOfSound);
        }
        mix.sirens.push_back(s);
    }
    return mix;
}

}  // namespace sl
