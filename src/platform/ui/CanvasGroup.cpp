/*
 * Works out the combined effect of nested canvas groups by walking from an object towards the
 * root. Nothing is cached, so a changed group or parent counts at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sl {

void CanvasGroup::SetAlpha(float a) {
    // NaN or infinity becomes fully transparent, because clamping cannot be relied on to remove
    // NaN.
    alpha_ = std::isfinite(a) ? Clamp01(a) : 0.0f;
}

namespace {
// Calls fn for each enabled group from obj upwards until one ignores its parents; stops early
// when fn returns false.
template <class F>
void ForEachGroup(const GameObject& obj, F&& fn) {
    for (const GameObject* o = &obj; o; o = o->GetParent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!fn(*g)) return;
            // The stop takes effect only after this object's remaining groups have been visited,
            // so their order does not matter.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    float a = 1.0f;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        a *= g.GetAlpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    bool ok = true;
    // The assignment is also the result, so the walk ends at the first group that refuses.
    ForEachGroup(obj, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace sl
