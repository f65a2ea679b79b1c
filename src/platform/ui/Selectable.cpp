#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace sl {

bool Selectable::IsInteractable() const {
    return interactable && IsEnabled() && GetGameObject().IsLive() &&
           CanvasGroup::AllowsInteraction(GetGameObject());
}

RectTransform* Selectable::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace sl
