// A player car's effects: the stun of a helicopter EMP and who gets the car back, the nitro
// boost effect, and the EMP ring.
#include <gtest/gtest.h>

#include "FrameStep.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "police/GetBoostEffect.h"
#include "police/PoliceLightEffect.h"

namespace sl {

namespace get_boost_effect_test {

struct Scene {
    World world{3};
    VehicleController* car = nullptr;
    GetBoostEffect* fx = nullptr;
    CarCamera* cam = nullptr;

    Scene() {
        world.BeginBuild();
        GameObject& camObj = world.CreateObject("Cam");
        cam = &camObj.AddComponent<CarCamera>();
        GameObject* obj = world.Instantiate(CarTemplate(*CarCatalog::Default().Find("Rook"), "PlayerCar"), {0, 0.6f, 0},
                                            Identity());
        car = obj->GetComponent<VehicleController>();
        fx = &obj->AddComponent<GetBoostEffect>();
        fx->HitTimer = 3.0f;
        const auto part = [&](const char* name) {
            GameObject& o = world.CreateObject(name, obj);
            o.SetActive(false);
            return ObjectRef(&o);
        };
        fx->EMPCircle = part("EMPCircle");
        fx->PlayerEffect = part("Highlight");
        fx->PlayerHitEffect = part("HitEffect");
        fx->Flares = {part("Flare")};
        fx->Flares[0].Get()->SetActive(true);
        fx->UIDisabler = &world.CreateObject("UIDisabler");
        fx->UIEffect = &world.CreateObject("UIEffect");
        fx->UISpeedEffect = &world.CreateObject("UISpeedEffect");
        fx->UIColorEffect = &world.CreateObject("UIColorEffect");
        for (const ObjectRef* o : {&fx->UIDisabler, &fx->UIEffect, &fx->UISpeedEffect, &fx->UIColorEffect})
            o->Get()->SetActive(false);
        world.EndBuild();
        VehicleSceneManager::RegisterPlayerVehicle(world, *car);
        car->SetCanControl(true);
        Seconds(0.25);
    }
    void Seconds(double s) {
        const double until = world.GetTime().time + s;
        while (world.GetTime().time + 1e-9 < until) world.Step(kFrame);
    }
    static bool Shown(const ObjectRef& o) { return o.Get() && o.Get()->IsLive(); }
    bool Held() const { return !car->CanControl() && car->GetCodeInputs().handbrake == 1.0f; }
};

// HitTimer 3: control comes back 3 s after the hit with the hand brake released, unless a
// later hit started the stun over, the mission's end cancelled it, or the car is no longer the
// one the player drives.
TEST(PlayerStun, ControlComesBackAfterHitTimerOnlyToTheCarTheStunStillOwns) {
    const struct {
        const char* name;
        int what;  // 0 plain, 1 a second hit at 2 s, 2 cancelled at 1 s, 3 car swapped out at 1 s
        bool backAt3;
        bool backAt5;
    } cases[] = {
        {"one hit", 0, true, true},
        {"a second hit at 2 s", 1, false, true},
        {"cancelled by the mission's end", 2, false, false},
        {"the player drives another car", 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.fx->PlayerGotHit();
        EXPECT_TRUE(s.Held());
        EXPECT_TRUE(Scene::Shown(s.fx->UIDisabler));
        EXPECT_TRUE(Scene::Shown(s.fx->PlayerHitEffect));
        EXPECT_TRUE(Scene::Shown(s.fx->PlayerEffect));
        s.Seconds(1.0);
        EXPECT_FALSE(Scene::Shown(s.fx->PlayerEffect)) << "the highlight lasts 0.8 s";
        if (c.what == 2) {
            s.fx->CancelStun();
            EXPECT_FALSE(Scene::Shown(s.fx->UIDisabler));
        }
        if (c.what == 3) VehicleSceneManager::DeRegisterPlayerVehicle(s.world);
        s.Seconds(1.0);
        if (c.what == 1) s.fx->PlayerGotHit();
        s.Seconds(1.0 - 2 * kFrame);
        EXPECT_TRUE(s.Held()) << "still stunned just before 3 s";
        s.Seconds(4 * kFrame);
        EXPECT_EQ(!s.Held(), c.backAt3);
        if (c.backAt3) {
            EXPECT_EQ(s.car->GetCodeInputs().handbrake, 0.0f);
            EXPECT_FALSE(Scene::Shown(s.fx->UIDisabler));
            EXPECT_FALSE(Scene::Shown(s.fx->PlayerHitEffect));
        }
        s.Seconds(2.0);
        EXPECT_EQ(!s.Held(), c.backAt5);
    }
}

// A boost effect runs 0.5 s whichever call started it; a second call meanwhile does nothing. A
// full tank gives the full boost (flares hidden, every overlay), otherwise the short one.
TEST(NitroBoostEffect, ASecondCallWithinHalfASecondDoesNothing) {
    for (float nitro : {100.0f, 50.0f}) {
        SCOPED_TRACE(nitro);
        Scene s;
        s.car->SetNitroAmount(nitro);
        const float normal = s.cam->maximumFieldOfView;
        ASSERT_EQ(s.fx->defaultFOV, normal);
        s.fx->ShowHighlight();
        const bool full = nitro > 90.0f;
        EXPECT_EQ(s.cam->maximumFieldOfView, normal + 20.0f);
        EXPECT_EQ(Scene::Shown(s.fx->UIEffect), full);
        EXPECT_TRUE(Scene::Shown(s.fx->UISpeedEffect));
        EXPECT_EQ(Scene::Shown(s.fx->Flares[0]), !full);
        s.Seconds(0.25);
        s.fx->ShowHighlight();
        s.Seconds(0.25 + 2 * kFrame);
        EXPECT_EQ(s.cam->maximumFieldOfView, normal) << "the effect ends 0.5 s after the first call";
        EXPECT_FALSE(Scene::Shown(s.fx->UISpeedEffect));
        EXPECT_TRUE(Scene::Shown(s.fx->Flares[0]));
        EXPECT_FALSE(s.fx->once);
        s.Seconds(0.25);
        EXPECT_EQ(s.cam->maximumFieldOfView, normal) << "the second call started nothing";
    }
}

// The racer flash hides the ring after 0.8 s; the cop car's ring stays until hidden.
TEST(EMPRing, TheFlashEndsAndTheCopCarRingStaysUntilHidden) {
    Scene s;
    s.fx->ShowEMPEffect();
    EXPECT_TRUE(Scene::Shown(s.fx->EMPCircle));
    s.Seconds(0.8 + 2 * kFrame);
    EXPECT_FALSE(Scene::Shown(s.fx->EMPCircle));
    s.fx->CopCarEMPShow();
    s.Seconds(2.0);
    EXPECT_TRUE(Scene::Shown(s.fx->EMPCircle));
    EXPECT_FALSE(Scene::Shown(s.fx->PlayerEffect));
    s.fx->CopCarEMPHide();
    EXPECT_FALSE(Scene::Shown(s.fx->EMPCircle));
}

// A player cop car's pursuit: its roof lights and siren come on and go off with the pursuit;
// the impound ring shows and hides.
TEST(PlayerCopCar, PursuitLightsSirenAndImpoundRing) {
    Scene s;
    s.world.BeginBuild();
    GameObject& car = s.car->GetGameObject();
    auto& lights = car.AddComponent<PoliceLightEffect>();
    auto& siren = car.AddComponent<AudioSource>();
    siren.playOnAwake = false;
    siren.SetClip(MakeAudioClip("Siren", 4.0f));
    GameObject& ring = s.world.CreateObject("ImpoundCircle", &car);
    s.world.EndBuild();
    lights.SetEnabled(false);
    siren.SetEnabled(false);
    ring.SetActive(false);
    s.fx->CopLights = &lights;
    s.fx->CopSiren = &siren;
    s.fx->ImpoundCircle = &ring;

    s.fx->CopPersuitEffect();
    EXPECT_TRUE(lights.IsEnabled());
    EXPECT_TRUE(siren.IsPlaying());
    s.fx->CopPursuitEnd();
    EXPECT_FALSE(lights.IsEnabled());
    EXPECT_FALSE(siren.IsPlaying());
    s.fx->ImpoundEffect();
    EXPECT_TRUE(ring.IsActiveSelf());
    s.fx->DeactiveImpoundEffect();
    EXPECT_FALSE(ring.IsActiveSelf());
}

}  // namespace get_boost_effect_test

}  // namespace sl
