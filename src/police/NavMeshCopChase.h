// The navigation-agent chasers: cop bodies moved by a navigation agent instead of an AI
// driver.
//   NavMeshCopChaseController: chases the object tagged "Player" once it comes within
//     chaseRadius, faster (boostedSpeed) while farther than distanceThreshold, and gives up
//     (its route cleared) once the player is beyond chaseRadius;
//   CopChaseScript: heads for Player every frame while ChasePlayer is set.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class NavAgent;

class NavMeshCopChaseController : public Component {
public:
    Ref<NavAgent> agent;  // the object's own when unset
    ObjectRef player;     // found: the object tagged "Player"
    float chaseRadius = 50.0f;
    float normalSpeed = 3.5f;
    float boostedSpeed = 6.0f;
    float distanceThreshold = 30.0f;
    float stopDistance = 10.0f;
    bool isChasing = false;  // state

    void Awake() override;
    void Update() override;
};

class CopChaseScript : public Component {
public:
    Ref<NavAgent> agent;  // the object's own when unset
    ObjectRef Player;
    bool ChasePlayer = false;

    void Awake() override;
    void Update() override;
};

}  // namespace sl
