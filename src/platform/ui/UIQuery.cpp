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

// Every button and toggle on an object not destroyed, in creation order. Scripts poll for
// controls every frame of a wait, and a scan of every component of the open world per poll cost
// more than the frame itself. Rebuilt when the world's structure version has moved since;
// liveness and listeners are read at each query, so they may change freely in between.
struct Clickable {
    GameObject* object;
    Selectable* control;
    const UIEvent<>* onClick;             // a button's
    const UIEvent<bool>* onValueChanged;  // a toggle's
};

struct ClickableIndex {
    bool built = false;
    uint64_t version = 0;
    std::vector<Clickable> entries;
};

const std::vector<Clickable>& ClickablesOf(const World& world) {
    // A cache of what the world holds, so a const world may keep it current.
    auto& index = const_cast<World&>(world).Static<ClickableIndex>();
    if (index.built && index.version == world.StructureVersion()) return index.entries;
    index.entries.clear();
    for (GameObject* o : world.Objects()) {
        if (o->IsDestroyed()) continue;
        for (const auto& c : o->Components()) {
            if (auto* b = dynamic_cast<Button*>(c.get()))
                index.entries.push_back({o, b, &b->onClick, nullptr});
            else if (auto* t = dynamic_cast<Toggle*>(c.get()))
                index.entries.push_back({o, t, nullptr, &t->onValueChanged});
        }
    }
    index.built = true;
    index.version = world.StructureVersion();
    return index.entries;
}

// Live clickables in creation order.
template <class Pred>
std::vector<Selectable*> Clickables(const World& world, Pred&& pred) {
    std::vector<Selectable*> out;
    for (const Clickable& e : ClickablesOf(world))
        if (e.object->IsLive() && pred(*e.object, e)) out.push_back(e.control);
    return out;
}

bool PathEndsWith(const GameObject& o, std::string_view path) {
    const std::string p = o.Path();
    if (p.size() < path.size() || p.compare(p.size() - path.size(), path.size(), path) != 0)
        return false;
    return p.size() == path.size() || p[p.size() - path.size() - 1] == '/';
}

bool HasOperation(const Clickable& e, std::string_view op) {
    return e.onClick ? e.onClick->HasOperation(op) : e.onValueChanged->HasOperation(op);
}

}  // namespace

std::vector<Selectable*> LiveClickables(const World& world) {
    return Clickables(world, [](const GameObject&, const Clickable&) { return true; });
}

std::vector<Selectable*> FindClickablesByName(const World& world, std::string_view name) {
    return Clickables(world,
                      [&](const GameObject& o, const Clickable&) { return o.GetName() == name; });
}

std::vector<Selectable*> FindClickablesByPath(const World& world, std::string_view path) {
    return Clickables(world,
                      [&](const GameObject& o, const Clickable&) { return PathEndsWith(o, path); });
}

std::vector<Selectable*> FindClickablesByOperation(const World& world, std::string_view op) {
    return Clickables(world,
                      [&](const GameObject&, const Clickable& c) { return HasOperation(c, op); });
}

std::vector<Selectable*> FindClickables(const World& world, std::string_view key) {
    const bool isPath = key.find('/') != std::string_view::npos;
    return Clickables(world, [&](const GameObject& o, const Clickable& c) {
        if (isPath) return PathEndsWith(o, key);
        return o.GetName() == key || HasOperation(c, key);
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
