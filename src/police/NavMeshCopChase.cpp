/*
 * Steers cop bodies by handing a navigation agent the target's position each frame. The first
 * chaser turns isChasing on and off by straight-line distance and clears the route once, on
 * leaving the radius. The second obeys a plain switch; turning that off only stops new
 * destinations and leaves the agent its last route.
 */
#include "police/NavMeshCopChase.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/World.h"
#include "platform/vehicles/NavAgent.h"

namespace sl {

void NavMeshCopChaseController::Awake() {
    if (!agent) agent = GetComponent<NavAgent>();
    if (NavAgent* a = agent.Get()) {
        a->speed = normalSpeed;
        a->stoppingDistance = stopDistance;
        a->obstacleAvoidanceType = ObstacleAvoidance::High;
        a->avoidancePriority = 50;
    }
    if (!player) player = GetWorld().FindWithTag("Player");
}

void NavMeshCopChaseController::Update() {
    NavAgent* a = agent.Get();
    GameObject* target = player.Get();
    if (!target || !target->IsLive()) {
        target = GetWorld().FindWithTag("Player");
        player = target;
    }
    if (!a || !target) return;
    const Vec3 at = target->GetTransform().GetPosition();
    const float d = Distance(at, GetTransform().GetPosition());
    if (d <= chaseRadius && !isChasing) {
        isChasing = true;
    } else if (d > chaseRadius && isChasing) {
        isChasing = false;
        a->ResetPath();
    }
    if (!isChasing) return;
    // With the default values, a player 40 away gives speed 6 and one 20 away gives 3.5; at 60 the
    // chase has already ended above.
    a->speed = d > distanceThreshold ? boostedSpeed : normalSpeed;
    a->SetDestination(at);
}

void CopChaseScript::Awake() {
    if (!agent) agent = GetComponent<NavAgent>();
}

void CopChaseScript::Update() {
    NavAgent* a = agent.Get();
    const GameObject* target = Player.Get();
    if (ChasePlayer && a && target) a->SetDestination(target->GetTransform().GetPosition());
}

}  // namespace sl
