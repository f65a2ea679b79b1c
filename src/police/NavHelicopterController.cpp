#include "police/NavHelicopterController.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ReferenceCheck.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/vehicles/NavAgent.h"

namespace sl {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kTargetName = "HeliTarget";

// The reference if it is still live, else the object found again (or null).
template <class Find>
GameObject* Refind(ObjectRef& ref, Find find) {
    GameObject* obj = ref.Get();
    if (obj && obj->IsLive()) return obj;
    obj = find();
    ref = obj;
    return obj;
}

}  // namespace

// ============================================================================================
// NavHelicopterController
// ============================================================================================

void NavHelicopterController::CheckReferences(ReferenceCheck& check) const {
    check.Require(agent || GetComponent<NavAgent>(), "agent");
}

void NavHelicopterController::Start() {
    if (!agent) agent = GetComponent<NavAgent>();
    // The body faces the player itself; the agent only carries it. (Our agents never tilt to
    // the ground, so there is no alignment to switch off.)
    if (NavAgent* a = agent.Get()) a->updateRotation = false;
}

void NavHelicopterController::Update() {
    World& world = GetWorld();
    const GameObject* p = Refind(player, [&] { return world.FindWithTag(kPlayerTag); });
    const GameObject* t = Refind(target, [&] { return world.Find(kTargetName); });
    NavAgent* a = agent.Get();
    if (!a || !t) return;
    const Vec3 wanted = t->GetTransform().GetPosition() + Vec3(0, followHeight, 0);
    Transform& self = GetTransform();
    if (Distance(self.GetPosition(), wanted) > stopDistance)
        a->SetDestination(wanted);
    else
        a->ResetPath();
    if (p)
        self.SetRotation(TurnToward(self.GetRotation(), p->GetTransform().GetPosition() - self.GetPosition(),
                                    rotationSpeed * GetTime().deltaTime));
}

// ============================================================================================
// AiChopper
// ============================================================================================

void AiChopper::CheckReferences(ReferenceCheck& check) const { check.Require(agent || GetComponent<NavAgent>(), "agent"); }

void AiChopper::Start() {
    if (!agent) agent = GetComponent<NavAgent>();
    target = GetWorld().FindWithTag(kPlayerTag);
}

void AiChopper::Update() {
    const GameObject* t = Refind(target, [this] { return GetWorld().FindWithTag(kPlayerTag); });
    if (!t) return;
    Transform& self = GetTransform();
    const Vec3 at = t->GetTransform().GetPosition();
    const float weight = GetTime().deltaTime * static_cast<float>(rotationSpeed);
    // The blend as it is, then only its heading kept: it never tilts toward the car.
    const Vec3 ahead = TurnToward(self.GetRotation(), at - self.GetPosition(), weight) * kForward;
    if (Vec3 heading{ahead.x, 0.0f, ahead.z}; glm::length(heading) > 1e-6f) self.SetRotation(LookRotation(heading));
    if (NavAgent* a = agent.Get()) a->SetDestination(at);
}

}  // namespace sl
