#include "platform/ui/UIQuery.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Toggle.h"

namespace sl::UIQuery {

namespace {

Selectable* AsClickable(Component* c) {
    if (auto* b = dynamic_cast<Button*>(c)) return b;
    if (auto* t = dynamic_cast<Toggle*>(c)) return t;
    return nullptr;
}

// Live clickables in creation order.
template <class Pred>
std::vector<Selectable*> Clickables(const World& world, Pred&& pred) {
    std::vector<Selectable*> out;
    for (GameObject* o : world.Objects()) {
        if (!o->IsLive()) continue;
        for (const auto& c : o->Components())
            if (Selectable* s = AsClickable(c.get()); s && pred(*o, *s)) out.push_back(s);
    }
    return out;
}

bool PathEndsWith(const GameObject& o, std::string_view path) {
    const std::string p = o.Path();
    if (p.size() < path.size() || p.compare(p.size() - path.size(), path.size(), path) != 0)
        return false;
    return p.size() == path.size() || p[p.size() - path.size() - 1] == '/';
}

bool HasOperation(const Selectable& s, std::string_view op) {
    if (auto* b = dynamic_cast<const Button*>(&s)) return b->onClick.HasOperation(op);
    if (auto* t = dynamic_cast<const Toggle*>(&s)) return t->onValueChanged.HasOperation(op);
    return false;
}

}  // namespace

std::vector<Selectable*> FindClickablesByName(const World& world, std::string_view name) {
    return Clickables(world,
                      [&](const GameObject& o, const Selectable&) { return o.GetName() == name; });
}

std::vector<Selectable*> FindClickablesByPath(const World& world, std::string_view path) {
    return Clickables(
        world, [&](const GameObject& o, const Selectable&) { return PathEndsWith(o, path); });
}

std::vector<Selectable*> FindClickablesByOperation(const World& world, std::string_view op) {
    return Clickables(world,
                      [&](const GameObject&, const Selectable& s) { return HasOperation(s, op); });
}

std::vector<Selectable*> FindClickables(const World& world, std::string_view key) {
    const bool isPath = key.find('/') != std::string_view::npos;
    return Clickables(world, [&](const GameObject& o, const Selectable& s) {
        if (isPath) return PathEndsWith(o, key);
        return o.GetName() == key || HasOperation(s, key);
    });
}

std::vector<InputField*> FindInputFields(const World& world, std::string_view key) {
    const bool isPath = key.find('/') != std::string_view::npos;
    std::vector<InputField*> out;
    for (InputField* f : world.FindComponents<InputField>()) {
        const GameObject& o = f->GetGameObject();
        if (isPath ? PathEndsWith(o, key) : o.GetName() == key) out.push_back(f);
    }
    return out;
}

bool Click(Selectable& control) {
    if (auto* b = dynamic_cast<Button*>(&control)) return b->Click();
    if (auto* t = dynamic_cast<Toggle*>(&control)) return t->Click();
    return false;
}

std::vector<ShownText> LiveTexts(const World& world) {
    std::vector<ShownText> out;
    for (GameObject* o : world.Objects()) {
        if (!o->IsLive()) continue;
        for (const auto& c : o->Components()) {
            if (!c->IsEnabled()) continue;  // not drawn
            if (auto* t = dynamic_cast<Text*>(c.get()))
                out.push_back({o->Path(), t->GetVisibleText()});
            else if (auto* t3 = dynamic_cast<Text3D*>(c.get()))
                out.push_back({o->Path(), t3->GetVisibleText()});
        }
    }
    return out;
}

}  // namespace sl::UIQuery
