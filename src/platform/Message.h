#pragma once
// The optional argument of a message sent by method name.

#include <string>
#include <variant>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace sl {

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vec3, ObjectRef>;

template <class T>
const T* ArgAs(const MessageArg& a) {
    return std::get_if<T>(&a);
}

}  // namespace sl
