#pragma once
// The navigation-agent helicopters, simpler than the police helicopter's own flight:
//   NavHelicopterController: its agent carries it followHeight above "HeliTarget" (the agent's
//     base offset lifts the body off the route), stopping within stopDistance, while the body
//     turns toward the player; the agent never turns it;
//   AiChopper: heads its agent for the player and turns toward the player, keeping only its
//     heading.
// Both find what they follow again when it goes (the player changes cars).

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class NavAgent;

class NavHelicopterController : public Component {
public:
    ObjectRef player;      // found: the object tagged "Player"
    ObjectRef target;      // found: the object named "HeliTarget"
    Ref<NavAgent> agent;   // the object's own when unset
    float followHeight = 20.0f;
    float stopDistance = 5.0f;
    float rotationSpeed = 2.0f;

    void Start() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;
};

class AiChopper : public Component {
public:
    ObjectRef target;      // found at start: the object tagged "Player"
    Ref<NavAgent> agent;   // the object's own when unset
    int rotationSpeed = 3;

    void Start() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
