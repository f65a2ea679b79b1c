/*
 * Runs the click listeners, provided the button currently accepts interaction.
 */
#include "platform/ui/Button.h"

namespace sl {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace sl
