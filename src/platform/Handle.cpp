/*
 * Resolves weak object references through their World; a null object gives an empty reference.
 */
#include "platform/Handle.h"

#include "platform/World.h"

namespace sl {

ObjectRef::ObjectRef(GameObject* obj)
    : world_(obj ? &obj->GetWorld() : nullptr), handle_(obj ? obj->Handle() : ObjectHandle{}) {}

GameObject* ObjectRef::Get() const { return world_ ? world_->Get(handle_) : nullptr; }

}  // namespace sl
