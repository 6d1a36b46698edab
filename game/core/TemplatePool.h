#pragma once
// The scene's template pool as the gameplay areas below the population see it: copies of a template
// handed out and taken back. SmartPooler is the one implementation. Take and Release also work without
// a pool (a fresh instance, a deferred destroy), so an effect never fails for lack of one.
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace App::Spawn::Pooling {

class TemplatePool : public Engine::Component {
public:
    // A copy in play with no parent, where it was left (the caller places it); nullptr for an unknown
    // template.
    virtual Engine::GameObject* Pop(const Engine::TemplateRef& templateRef) = 0;
    // Takes a copy back out of play `delaySeconds` of game time from now (0: now). A copy this pool did
    // not make is destroyed instead.
    virtual void PushAfter(Engine::GameObject& copy, float delaySeconds) = 0;

    // From the pool when there is one, else a new instance; nullptr for an unknown or unset template.
    static Engine::GameObject* Take(TemplatePool* pool, Engine::World& world, const Engine::TemplateRef& ref);
    // Back to the pool when there is one, else destroyed; after `delaySeconds` of game time.
    static void Release(TemplatePool* pool, Engine::GameObject& copy, float delaySeconds);
};

}  // namespace App::Spawn::Pooling
