#include "game/population/Collaborators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <set>
#include <string>

namespace App::Spawn {

void NoteMissingOnce(std::string_view what, std::string_view consequence) {
    static std::set<std::string, std::less<>> noted;
    if (noted.find(what) != noted.end()) return;
    noted.emplace(what);
    Engine::Log::Info("{} is not available: {}", what, consequence);
}

Engine::Component* FindComponentNamed(const Engine::GameObject& root, std::string_view typeName) {
    for (const auto& c : root.Components())
        if (c->TypeName() == typeName) return c.get();
    for (const Engine::GameObject* child : root.Children())
        if (Engine::Component* found = FindComponentNamed(*child, typeName)) return found;
    return nullptr;
}

}  // namespace App::Spawn
