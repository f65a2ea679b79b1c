#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies into every element below it, and a
// group that is not interactable makes every button, toggle and field below it ignore the
// player. A group that does not block raycasts lets pointers pass through its subtree. A
// disabled group has no effect; one with ignoreParentGroups stops the groups above it from
// reaching its subtree.

#include "platform/Component.h"

namespace sl {

class GameObject;

class CanvasGroup : public Component {
public:
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups on obj and above it.
    static float EffectiveAlpha(const GameObject& obj);
    // Every enabled group on obj and above it is interactable.
    static bool AllowsInteraction(const GameObject& obj);
    // Every enabled group on obj and above it blocks raycasts.
    static bool AllowsRaycasts(const GameObject& obj);

private:
    float alpha_ = 1.0f;
};

}  // namespace sl
