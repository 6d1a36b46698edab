#include "game/core/HipsBone.h"

namespace App {

Engine::GameObject* FindHipsBone(const Engine::GameObject& character) {
    bool animated = false;
    for (const auto& c : character.Components())
        if (c->TypeName() == "Animator") {
            animated = true;
            break;
        }
    if (!animated) return nullptr;
    return character.FindDescendant("Hips");
}

}  // namespace App
