#include "platform/script/ScriptTargets.h"

#include <string>
#include <unordered_map>

#include "platform/World.h"

namespace sl {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Every object not destroyed, under its own name, in creation order. A script polls its names
// every frame of a wait; over the open world's thousands of objects a scan per poll was most of
// a headless run. Rebuilt when the world's structure version has moved since.
struct ObjectNameIndex {
    bool built = false;
    uint64_t version = 0;
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName;
    const std::vector<GameObject*> none{};

    const std::vector<GameObject*>& Named(std::string_view name) const {
        const auto it = byName.find(name);
        return it == byName.end() ? none : it->second;
    }
};

const ObjectNameIndex& NameIndexOf(const World& world) {
    // A cache of what the world holds, so a const world may keep it current.
    auto& index = const_cast<World&>(world).Static<ObjectNameIndex>();
    if (index.built && index.version == world.StructureVersion()) return index;
    for (auto& [name, objects] : index.byName) objects.clear();
    for (GameObject* o : world.Objects())
        if (!o->IsDestroyed()) index.byName[o->GetName()].push_back(o);
    std::erase_if(index.byName, [](const auto& entry) { return entry.second.empty(); });
    index.built = true;
    index.version = world.StructureVersion();
    return index;
}

// Calls fn, in creation order, on every object NAME could denote: a match either carries the
// whole of NAME as its own name or is named after NAME's last path component.
template <class F>
void ForEachCandidate(const World& world, std::string_view name, F&& fn) {
    const ObjectNameIndex& index = NameIndexOf(world);
    const size_t slash = name.rfind('/');
    const std::vector<GameObject*>& whole = index.Named(name);
    const std::vector<GameObject*>& last =
        slash == std::string_view::npos ? index.none : index.Named(name.substr(slash + 1));
    size_t a = 0, b = 0;
    while (a < whole.size() || b < last.size()) {
        if (b == last.size() || (a < whole.size() && whole[a]->Serial() < last[b]->Serial()))
            fn(*whole[a++]);
        else
            fn(*last[b++]);
    }
}

}  // namespace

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
    ForEachCandidate(world, name, [&](GameObject& o) {
        if (o.IsLive() && NameMatches(o, name)) out.push_back(&o);
    });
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
    ForEachCandidate(world, name, [&](const GameObject& o) {
        if (o.IsLive() || !NameMatches(o, name)) return;
        std::string why = o.Path() + " is hidden";
        if (o.IsActiveSelf()) {
            const GameObject* p = o.GetParent();
            while (p && p->IsActiveSelf()) p = p->GetParent();
            if (p) why += " (by its parent " + p->Path() + ")";
        }
        out += (out.empty() ? "" : "; ") + why;
    });
    return out.empty() ? "nothing live is called '" + std::string(name) + "'" : out;
}

std::string ScriptTargets::Paths(const std::vector<GameObject*>& objects) {
    std::string out;
    for (const GameObject* o : objects) out += (out.empty() ? "" : ", ") + o->Path();
    return out;
}

}  // namespace sl
