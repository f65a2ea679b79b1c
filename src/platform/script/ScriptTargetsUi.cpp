// ScriptTargets over the UI model: operations bound to buttons, texts, clicks and typing.
#include <algorithm>

#include "platform/World.h"
#include "platform/script/ScriptTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/UIQuery.h"

namespace sl {

// Lists an object once even if several of its controls are bound to the operation; a repeat would
// make FindOne call the name ambiguous.
std::vector<GameObject*> ScriptTargets::ByOperation(const World& world, std::string_view name) {
    std::vector<GameObject*> out;
    for (Selectable* s : UIQuery::FindClickablesByOperation(world, name)) {
        GameObject* o = &s->GetGameObject();
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

// The object's own components win over its descendants, so a label below an input field does not
// hide what the field holds.
std::optional<std::string> ScriptTargets::TextOf(const GameObject& obj, std::string* why) {
    if (const auto* t = obj.GetComponent<Text>()) return t->GetVisibleText();
    if (const auto* f = obj.GetComponent<InputField>()) return f->GetText();
    if (const auto* t = obj.GetComponent<Text3D>()) return t->GetVisibleText();
    const auto texts = obj.GetComponentsInChildren<Text>();
    const auto texts3d = obj.GetComponentsInChildren<Text3D>();
    // Both kinds are counted together: one Text plus one Text3D below obj is already ambiguous.
    if (texts.size() + texts3d.size() == 1)
        return texts.empty() ? texts3d.front()->GetVisibleText() : texts.front()->GetVisibleText();
    if (why)
        *why = obj.Path() + (texts.empty() && texts3d.empty() ? " shows no text"
                                                              : " holds several texts; name one");
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ScriptTargets::AllTexts(const World& world) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& t : UIQuery::LiveTexts(world))
        out.emplace_back(std::move(t.path), std::move(t.text));
    return out;
}

// Climbs from obj and stops at the first object with an active click handler, whether or not that
// one responds.
bool ScriptTargets::Click(GameObject& obj, std::string& error) {
    for (GameObject* o = &obj; o; o = o->GetParent()) {
        std::vector<Component*> handlers;
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<PointerClickHandler*>(c.get()))
                handlers.push_back(c.get());
        if (handlers.empty()) continue;
        // All handlers are checked before one is called, so a refused click has had no effect. A
        // control that is not interactable ends the search with a failure; the click does not pass
        // on to a parent.
        for (Component* c : handlers) {
            if (const auto* s = dynamic_cast<const Selectable*>(c); s && !s->IsInteractable()) {
                error = o->Path() + " is not interactable";
                return false;
            }
        }
        PointerEventData e;
        // The event names obj, the object the script asked for, even when an ancestor handles the
        // click.
        e.hit = e.pressed = ObjectRef(&obj);
        // The position is the centre of the handling object's rectangle, not obj's. Without a
        // RectTransform or Canvas it keeps its default.
        if (const auto* rt = o->GetComponent<RectTransform>()) {
            if (const Canvas* canvas = rt->GetCanvas())
                e.position = e.pressPosition = canvas->CanvasToScreen(rt->GetCanvasRect().Center());
        }
        // A handler may hide or destroy its object: hold the rest by handle.
        std::vector<Ref<Component>> refs(handlers.begin(), handlers.end());
        // Each handle is resolved and checked again just before its call, because an earlier
        // handler may have destroyed or disabled the component.
        for (const Ref<Component>& r : refs)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                dynamic_cast<PointerClickHandler*>(c)->OnPointerClick(e);
        return true;
    }
    error = obj.Path() + " has no button (nor has any parent)";
    return false;
}

bool ScriptTargets::Type(GameObject& obj, const std::string& text, std::string& error) {
    InputField* field = obj.GetComponent<InputField>();
    if (!field) {
        error = obj.Path() + " has no input field";
        return false;
    }
    // EnterText returning false is reported as the field not responding; the missing field was
    // ruled out above.
    if (!field->EnterText(text)) {
        error = obj.Path() + " is not interactable";
        return false;
    }
    return true;
}

}  // namespace sl
