/*
 * Shows the translation of a term in the Text on the same object, or in its Text3D when there is
 * no Text. An enabled component listens for language changes and refreshes; a listener_ of 0 means
 * none is registered.
 */
#include "platform/ui/LocalizedText.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"

namespace sl {

void LocalizedText::SetTerm(std::string term) {
    term_ = std::move(term);
    Refresh();
}

void LocalizedText::Refresh() {
    if (term_.empty()) return;
    const std::string shown = GetLocalization(GetWorld()).Translate(term_);
    if (auto* t = GetComponent<Text>())
        t->SetText(shown);
    else if (auto* t3 = GetComponent<Text3D>())
        t3->SetText(shown);
}

void LocalizedText::OnEnable() {
    Refresh();
    // The callback captures this, so OnDisable has to remove it.
    if (!listener_) listener_ = GetLocalization(GetWorld()).AddListener([this] { Refresh(); });
}

void LocalizedText::OnDisable() {
    if (!listener_) return;
    if (auto* loc = GetWorld().GetSystem<Localization>()) loc->RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace sl
