#pragma once
// Base of a person's AI components. They sit on a child object ("AI") of the person; the body's
// components (health, ragdoll, drivers, navigation agent, guns) are on the root above it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace App::AI {

class AbstractAIScript : public Engine::Component {
public:
    // The person's root: the parent of this component's object, found on first use and kept. An AI
    // object placed without a parent is its own root.
    Engine::GameObject& ComponentsRoot() const;

    mutable Engine::Handle<Engine::GameObject> componentsRoot;
};

}  // namespace App::AI
