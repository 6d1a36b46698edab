/*
 * Lets callers take and release template copies the same way with or without a pool.
 */
#include "game/core/TemplatePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace App::Spawn::Pooling {

Engine::GameObject* TemplatePool::Take(TemplatePool* pool, Engine::World& world, const Engine::TemplateRef& ref) {
    // Checked before the branch, so neither the pool nor the world is asked for an unset template.
    if (!ref.IsSet()) return nullptr;
    if (pool) return pool->Pop(ref);
    return world.Instantiate(ref.path);
}

void TemplatePool::Release(TemplatePool* pool, Engine::GameObject& copy, float delaySeconds) {
    if (pool) pool->PushAfter(copy, delaySeconds);
    else copy.GetWorld().Destroy(&copy, delaySeconds);
}

}  // namespace App::Spawn::Pooling
