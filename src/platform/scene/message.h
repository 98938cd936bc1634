#pragma once

#include <string>
#include <variant>

#include "platform/math.h"
#include "platform/scene/object.h"

namespace platform {

class GameObject;

/// The optional argument of a message or timed call sent by method name.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Vec3, Ref<GameObject>>;

}  // namespace platform
