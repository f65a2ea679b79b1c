/*
 * Walks the world's live objects, lets each component record its absent references in a collector,
 * and logs and counts what was recorded.
 */
#include "platform/ReferenceCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sl {

namespace {

// The class's own name, without its namespaces: "GameplayManager" for sl::GameplayManager.
std::string ClassName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with free; if demangling fails,
    // the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace

// The header's templates all end here. The field is copied into a string because RequireEach
// passes a temporary such as "field[3]".
void ReferenceCheck::Require(bool present, std::string_view field) {
    if (!present) missing_.emplace_back(field);
}

int CheckSceneReferences(World& world, std::string_view scene) {
    int missing = 0;
    for (const GameObject* o : world.Objects()) {
        if (o->IsDestroyed()) continue;
        for (const auto& component : o->Components()) {
            // A fresh collector per component keeps one component's missing fields from being
            // logged under the next one's class.
            ReferenceCheck check;
            component->CheckReferences(check);
            if (check.Missing().empty()) continue;
            const std::string owner = ClassName(*component);
            for (const std::string& field : check.Missing()) {
                world.GetLog().Write(std::string(scene) + ": missing reference " + owner + "." + field);
                ++missing;
            }
        }
    }
    return missing;
}

}  // namespace sl
