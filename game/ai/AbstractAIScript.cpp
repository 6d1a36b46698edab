/*
 * Resolves the body's object lazily: only a cached handle that yields nothing is looked up again,
 * so re-parenting alone changes nothing.
 */
#include "game/ai/AbstractAIScript.h"

#include "engine/core/GameObject.h"

namespace App::AI {

Engine::GameObject& AbstractAIScript::ComponentsRoot() const {
    if (Engine::GameObject* root = componentsRoot.Get()) return *root;
    Engine::GameObject& self = Owner();
    Engine::GameObject* root = self.Parent() ? self.Parent() : &self;
    componentsRoot.Set(root);
    return *root;
}

}  // namespace App::AI
