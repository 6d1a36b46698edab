#pragma once
// The one value that travels with a message broadcast by name (and with an animation event).
#include <glm/vec3.hpp>

#include <string>
#include <variant>

namespace Engine {

class GameObject;

using MessageValue = std::variant<std::monostate, bool, int, float, std::string, glm::vec3, GameObject*>;

// Typed reads with a default on a mismatch; ints and floats convert to each other.
float MessageFloat(const MessageValue& v, float fallback = 0.0f);
int MessageInt(const MessageValue& v, int fallback = 0);
bool MessageBool(const MessageValue& v, bool fallback = false);
std::string MessageString(const MessageValue& v, const std::string& fallback = {});

}  // namespace Engine
