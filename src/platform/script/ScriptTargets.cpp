#include "platform/script/ScriptTargets.h"

#include "platform/World.h"

namespace sl {

bool ScriptTargets::NameMatches(const GameObject& obj, std::string_view name) {
    if (obj.GetName() == name) return true;
    // "/Root/Child" is anchored at a root; "Root/Child" may start anywhere.
    const bool anchored = !name.empty() && name.front() == '/';
    std::string_view rest = anchored ? name.substr(1) : name;
    // Walk the path from the last component up, so no path string is built per object.
    const GameObject* o = &obj;
    while (o) {
        const size_t slash = rest.rfind('/');
        const std::string_view part =
            slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        if (o->GetName() != part) return false;
        if (slash == std::string_view::npos) return !anchored || !o->GetParent();
        rest = rest.substr(0, slash);
        o = o->GetParent();
    }
    return false;
}

std::vector<GameObject*> ScriptTargets::Find(const World& world, std::string_view name) {
    std::vector<GameObject*> out;
    if (name.empty()) return out;
    for (GameObject* o : world.Objects())
        if (o->IsLive() && NameMatches(*o, name)) out.push_back(o);
    if (out.empty()) out = ByOperation(world, name);
    return out;
}

GameObject* ScriptTargets::FindOne(const World& world, std::string_view name, std::string& error) {
    const auto found = Find(world, name);
    if (found.size() == 1) return found.front();
    if (found.empty())
        error = DescribeNotLive(world, name);
    else
        error = "'" + std::string(name) + "' is ambiguous: " + Paths(found);
    return nullptr;
}

std::string ScriptTargets::DescribeNotLive(const World& world, std::string_view name) {
    std::string out;
    for (const GameObject* o : world.Objects()) {
        if (o->IsDestroyed() || o->IsLive() || !NameMatches(*o, name)) continue;
        std::string why = o->Path() + " is hidden";
        if (o->IsActiveSelf()) {
            const GameObject* p = o->GetParent();
            while (p && p->IsActiveSelf()) p = p->GetParent();
            if (p) why += " (by its parent " + p->Path() + ")";
        }
        out += (out.empty() ? "" : "; ") + why;
    }
    return out.empty() ? "nothing live is called '" + std::string(name) + "'" : out;
}

std::string ScriptTargets::Paths(const std::vector<GameObject*>& objects) {
    std::string out;
    for (const GameObject* o : objects) out += (out.empty() ? "" : ", ") + o->Path();
    return out;
}

}  // namespace sl
