/*
 * Builds a one-course world in code and gives tests short calls to drive a race through it. Build
 * lays out the course, cars, cues and canvas, hands them to the hub and the race builder, then
 * gives the player the car. After that a test starts a race through the hub or StartRaceSetUp,
 * steps frames, and moves cars into gates with Park instead of driving them there. The accessors
 * read what Build stored, so Build has to run first.
 */
#pragma once
// A small world for the race flow: flat ground, one straight course (a few checkpoints a short
// way apart, the AI's waypoints along the left lane), the player's car in the city with its
// engine running, one AI racer template, the cue player and the hub with the race's HUD and
// triggers added by the open world's own builder. 1/64 s frames.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "content/RaceObjects.h"
#include "content/city/CityLayout.h"
#include "missions/CheckpointTrigger.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "world/GameplayManager.h"
#include "world/TransitionOverlay.h"

namespace sl::testing {

// There is no SetUp override: each test calls Build itself, which lets it choose the number of
// checkpoints and their spacing.
class RaceFlowFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;
    // The gates are centred on x = 0, so this width covers x from -9 to 9 and takes in both lanes,
    // at x = -3 and x = 3.
    static constexpr float kRoadWidth = 18.0f;

    // The course runs along +z from the start line at z = 0; checkpoint k sits at
    // (k + 1) * spacing.
    void Build(int checkpoints = 3, float spacing = 40.0f) {
        // The layout points at objects of the previous world, so it is emptied before that world
        // is replaced.
        city_ = content::CityLayout{};
        world_ = std::make_unique<World>(11);
        World& w = *world_;
        w.BeginBuild();

        GameObject& ground = w.CreateObject("Ground");
        // The box is 2 high and centred at -1, which puts the driving surface at y = 0. The
        // heights below count from there.
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(600, 2, 600));

        RaceData race;
        GameObject& course = w.CreateObject("Course0");
        GameObject& path = w.CreateObject("WaypointContainer", &course);
        auto& waypoints = path.AddComponent<TrackWaypoints>();
        waypoints.loop = false;
        // The path runs two spacings past the last gate, so the AI still has waypoints ahead when
        // it gets there. With 3 checkpoints 40 apart, the last gate is at z = 120 and the 11
        // waypoints run from 0 to 200.
        const float end = spacing * static_cast<float>(checkpoints + 2);
        for (float z = 0; z <= end; z += 20.0f) {
            GameObject& wp = w.CreateObject("WP", &path);
            wp.GetTransform().SetPosition({-3, 0, z});
            waypoints.AddWaypoint(&wp);
        }
        path.SetActive(false);
        race.WaypointContainer = &path;
        GameObject& indicators = w.CreateObject("RaceIndicators", &course);
        indicators.SetActive(false);
        race.RaceIndicators = &indicators;
        race.BrakeZoneContainer = &w.CreateObject("BrakeZoneContainer", &course);
        GameObject& playerSpawn = w.CreateObject("PlayerSpawn", &course);
        // Both spawns share z = 0 and differ only in lane, so the cars start level and neither is
        // ahead on the grid.
        playerSpawn.GetTransform().SetPosition({3, 0.6f, 0});
        race.PlayerSpawn = &playerSpawn;
        GameObject& aiSpawn = w.CreateObject("AISpawn", &course);
        aiSpawn.GetTransform().SetPosition({-3, 0.6f, 0});
        race.AISpawn = &aiSpawn;
        GameObject& chain = w.CreateObject("CheckpointTriggers", &course);
        for (int k = 0; k < checkpoints; ++k) {
            GameObject& gate = w.CreateObject("Checkpoint" + std::to_string(k), &chain);
            gate.GetTransform().SetPosition({0, 0, spacing * static_cast<float>(k + 1)});
            auto& box = gate.AddComponent<BoxCollider>(Vec3(kRoadWidth, 6, 3));
            // Raising the centre by half the height makes the trigger reach from the ground to y =
            // 6. It is 3 deep, so a gate at z = 40 covers 38.5 to 41.5.
            box.SetCenter({0, 3, 0});
            box.SetTrigger(true);
            gate.SetActive(false);
            // Gates are added in driving order, because Gate(k) uses the position in this list as
            // the checkpoint number.
            race.CheckpointTriggers.push_back(&gate);
        }
        // The list takes a copy of race, so every field and gate must be filled in before this
        // line.
        city_.raceData = {race};

        // The player's own car, and the AI racer every race copies.
        const CarDefinition* rook = CarCatalog::Default().Find("Rook");
        // If the catalogue has no such car, a default definition is used and the build carries on.
        def_ = rook ? *rook : CarDefinition{};
        // The car starts beside the road and behind the start line, outside every gate.
        GameObject* car = w.Instantiate(CarTemplate(def_, "PlayerCar"), {20, 0.6f, -30}, Identity());
        player_ = car->GetComponent<VehicleController>();
        city_.PlayerCars = {player_};
        // This stores a recipe, not a car. It uses the player's definition, so both cars have the
        // same base performance.
        city_.AICars = {AIRacer(def_)};
        for (int i = 0; i < 2; ++i) {
            GameObject& pickup = w.CreateObject("Pickup" + std::to_string(i));
            pickup.GetTransform().SetPosition({40.0f + 10.0f * static_cast<float>(i), 0.6f, -40});
            city_.DeliveryPickups.push_back(&pickup);
        }

        GameObject& camObj = w.CreateObject("Cam");
        camObj.AddComponent<Camera>();
        cam_ = &camObj.AddComponent<CarCamera>();

        GameObject& audioObj = w.CreateObject("AudioManager");
        auto& audio = audioObj.AddComponent<AudioManager>();
        for (const char* cue : {"Notification", "VoiceNiceStart", "VoiceKeepItUp", "VoiceAlmostThere"})
        {
            Sound sound;
            sound.name = cue;
            // At 30 s, or 1920 frames, a cue is still playing when a test looks for it a few
            // frames after its trigger.
            sound.clip = MakeAudioClip(cue, 30.0f);
            audio.sounds.push_back(sound);
        }
        audio_ = &audio;

        GameObject& hubObj = w.CreateObject("GameplayManager");
        auto& hub = hubObj.AddComponent<GameplayManager>();
        hub_ = &hub;
        hub.PlayerCars = city_.PlayerCars;
        hub.raceData = city_.raceData;
        hub.AICars = city_.AICars;
        hub.Cam = cam_;
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        GameObject& overlay = w.CreateObject("TransitionOnly", &canvas);
        overlay.AddComponent<RectTransform>().Stretch();
        overlay.AddComponent<CanvasGroup>();
        overlay.AddComponent<TransitionOverlay>();
        overlay.SetActive(false);
        hub.TransitionOnly = &overlay;
        GameObject& controls = w.CreateObject("MobileControlsUI", &canvas);
        controls.AddComponent<RectTransform>().Stretch();
        hub.MobileControlsUI = &controls;
        GameObject& top = w.CreateObject("TopArea", &canvas);
        top.AddComponent<RectTransform>().Stretch();
        hub.TopArea = &top;
        // Unlike the panels above, this one is not assigned to a hub field; it is only placed
        // under the canvas by name.
        GameObject& status = w.CreateObject("DeliveryStausBase", &canvas);
        status.AddComponent<RectTransform>();
        status.SetActive(false);
        // The builder receives the canvas, hub, layout and audio together, so this call comes
        // after all four have been filled in.
        content::AddRaceObjects(w, canvas, hub, city_, Ref<AudioManager>(&audio));
        w.EndBuild();

        // In the city: the car is the player's, its engine runs and the player drives.
        VehicleSceneManager::RegisterPlayerVehicle(w, *player_);
        player_->StartEngine();
        player_->SetCanControl(true);
    }

    World& W() { return *world_; }
    Preferences& Prefs() { return world_->Prefs(); }
    GameplayManager& Hub() { return *hub_; }
    VehicleController& Player() { return *player_; }
    CarCamera& Cam() { return *cam_; }
    AudioManager& Audio() { return *audio_; }
    const RaceData& Race() const { return city_.raceData.front(); }
    GameObject& Gate(int k) { return *Race().CheckpointTriggers[static_cast<size_t>(k)]; }
    GameObject* AIFinish() { return Race().RaceIndicators->FindChild("AIFinish"); }
    CheckpointTrigger& Trigger(GameObject& o) { return *o.GetComponent<CheckpointTrigger>(); }
    // Build does not assign the hub's AICar itself, so ask for it once a race has been set up.
    VehicleController* AI() { return Hub().AICar.Get(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    // Frames until the game time reaches t (seconds since the first frame of the world).
    void Until(double t) {
        while (world_->GetTime().time + 1e-9 < t) world_->Step(kFrame);
    }
    double Now() const { return world_->GetTime().time; }

    // Starts a campaign race on the course and runs its set-up (0.5 s behind the overlay).
    void StartRaceSetUp(MissionType kind = MissionType::Race) {
        // Only the set-up is covered here; the start signal comes later, when RaceStartTime is no
        // longer negative. A failed assertion leaves this helper but not the test that called it.
        Hub().MissionRace(0, kind, 0);
        Frames(32);
        ASSERT_TRUE(Hub().RaceRunning);
    }

    // Puts a car standing inside a trigger, as if it had driven in: the next step reports it.
    void Park(VehicleController& car, GameObject& trigger) {
        // The lift of 0.6 matches the spawn height, so at a gate the car is just above the road
        // and well inside the box. Gate 0 at z = 40 gives (0, 0.6, 40).
        const Vec3 at = trigger.GetTransform().GetPosition() + Vec3(0, 0.6f, 0);
        VehicleSceneManager::Transport(car, at, trigger.GetTransform().GetRotation());
    }
    void ParkAway(VehicleController& car, float x) {
        // z = -60 is behind the start line and clear of the gates. Give two cars different x
        // values, or they land on the same spot.
        VehicleSceneManager::Transport(car, {x, 0.6f, -60}, Identity());
    }

    bool CuePlaying(const std::string& cue) {
        // An unknown cue or one without a source also gives false, so a false result does not
        // prove that the cue exists.
        const Sound* s = Audio().Find(cue);
        return s && s->source && s->source->IsPlaying();
    }
    void StopCues() {
        // Clips are long, so call this before checking that an action starts a cue; otherwise an
        // earlier play could satisfy the check.
        for (const Sound& s : Audio().sounds)
            if (s.source) s.source->Stop();
    }

private:
    static Template AIRacer(const CarDefinition& def) {
        // The definition is captured by value, so the recipe stays valid after this function
        // returns and does not follow later changes to def_.
        return [def](World& world) -> GameObject& {
            GameObject& car = CarTemplate(def, "AIRacer")(world);
            car.GetComponent<VehicleController>()->SetAIDriven(true);
            car.AddComponent<AIDriver>();
            TagColliders(car, "EnemyCar");
            // TagColliders skips objects without a collider, so the root is tagged separately in
            // case its colliders are all on children.
            car.SetTag("EnemyCar");
            return car;
        };
    }
    static void TagColliders(GameObject& obj, const std::string& tag) {
        // An object without a collider keeps its tag, but the walk still goes on through its
        // children.
        if (obj.GetComponent<Collider>()) obj.SetTag(tag);
        for (GameObject* child : obj.Children()) TagColliders(*child, tag);
    }

    // Members are destroyed in reverse order, so with the world declared first, the layout that
    // points into it goes before it does.
    std::unique_ptr<World> world_;
    content::CityLayout city_;
    CarDefinition def_;
    // These four pointers own nothing. They are null until Build and refer to components of the
    // current world, so a second Build replaces them.
    VehicleController* player_ = nullptr;
    CarCamera* cam_ = nullptr;
    AudioManager* audio_ = nullptr;
    GameplayManager* hub_ = nullptr;
};

}  // namespace sl::testing
