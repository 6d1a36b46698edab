#pragma once
// The short (unqualified) name of a type, as shown in the game's error texts: "PlayerController".
#include <string>
#include <typeinfo>

namespace Engine {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Engine
