/*
 * Poses a camera from the progress of named animation clips, with the poses themselves computed in
 * code. Each update looks up missing car references, applies the field of view, then takes one of
 * two paths. A camera object without a parent gets a world-space shot, and the first matching clip
 * wins. A parented one leaves its own transform alone and moves the rig's pivot and target
 * instead. The clip helpers report -1 for no match, which their callers test with n >= 0.
 */
#include "content/DragCameraShots.h"

#include <cmath>

#include "career/MyEngineAudio.h"
#include "career/Starter.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/vehicles/Camera.h"

namespace sl::content {

namespace {

float Playing(const Animation& a, const char* clip) {
    const AnimationState* s = a.GetState(clip);
    return s && s->IsPlaying() ? s->GetNormalizedTime() : -1.0f;
}

// An intro shot holds its last pose once its clip has ended, until the next clip rewinds it.
float Shot(const Animation& a, const char* clip) {
    const AnimationState* s = a.GetState(clip);
    return s && (s->IsPlaying() || s->GetTime() > 0.0f) ? s->GetNormalizedTime() : -1.0f;
}

void LookFrom(Transform& t, const Vec3& from, const Vec3& at) { t.SetPositionAndRotation(from, LookRotation(at - from)); }

}  // namespace

void DragCameraShots::LateUpdate() {
    Animation* anim = GetComponent<Animation>();
    Camera* cam = GetComponent<Camera>();
    if (!PlayerCar) PlayerCar = GetWorld().FindWithTag("Player");
    if (!EnemyCar) {
        if (const Starter* s = GetComponent<Starter>()) EnemyCar = s->Enemy;
    }
    GameObject* player = PlayerCar.Get();
    if (!anim || !player) return;
    Transform& t = GetTransform();
    const Vec3 car = player->GetTransform().GetPosition() + Vec3(0, 0.8f, 0);
    // With no opponent this falls back to the car's own point, so the midpoint below is the car
    // itself.
    const Vec3 enemy = EnemyCar ? EnemyCar->GetTransform().GetPosition() + Vec3(0, 0.8f, 0) : car;
    const Vec3 both = (car + enemy) * 0.5f;

    if (cam) {
        const float kick = Playing(*anim, "CamStartFOV");
        // The half sine starts and ends at the base view: with baseFov 60, halfway through the
        // clip it gives 60 - 6 = 54.
        cam->fieldOfView = baseFov - (kick >= 0 ? 6.0f * std::sin(kPi * kick) : 0.0f);
    }
    if (!GetGameObject().GetParent()) {
        // Before the launch the camera stands on its own.
        if (const float n = Shot(*anim, "CutSceneCam1"); n >= 0) {
            // From behind round to the side, between the two lanes (clear of the barriers).
            const float a = kPi * (0.9f - 0.35f * n);
            // The angle runs from 162 to 99 degrees, so the offset goes from about (1.7, 1.4,
            // -5.2) behind the car to (5.4, 1.4, -0.9) at its side.
            LookFrom(t, car + Vec3(5.5f * std::sin(a), 1.4f, 5.5f * std::cos(a)), car);
        } else if (const float n2 = Shot(*anim, "CutSceneCam2"); n2 >= 0) {
            LookFrom(t, both + Vec3(0, 0.2f, 12 - 3 * n2), both);
        } else if (const float n3 = Shot(*anim, "CutSceneCam3"); n3 >= 0) {
            LookFrom(t, car + Vec3(-7, 0.8f + n3, 2 - 3 * n3), car);
        } else {
            t.SetPositionAndRotation(startPosition, Euler(startAngles));
        }
        return;
    }
    // Riding the car: the pivot swings toward the opponent while it leads.
    const MyEngineAudio* rig = player->GetComponent<MyEngineAudio>();
    GameObject* pivot = rig ? rig->CamPivot.Get() : nullptr;
    if (const AnimationState* s = anim->GetState("CamOnEnemy"); s && pivot) {
        // The clip need not be playing: its state's time is used as it stands, so 0.5 gives 9
        // degrees.
        swing_ = 18.0f * s->GetNormalizedTime();
        pivot->GetTransform().SetLocalEulerAngles({0, swing_, 0});
    }
    GameObject* target = rig ? rig->CamTarget.Get() : nullptr;
    if (Animation* k = target ? target->GetComponent<Animation>() : nullptr) {
        const float n = Playing(*k, "GearKick");
        target->GetTransform().SetLocalPosition({0, 0, n >= 0 ? -0.35f * std::sin(kPi * n) : 0.0f});
    }
}

}  // namespace sl::content
