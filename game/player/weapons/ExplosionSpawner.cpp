/*
 * Swaps the intact model for the wreck, then takes a blast from the pool, places it at the prop
 * and detonates it. An "Explode" message does the same as a direct call.
 */
#include "game/player/weapons/ExplosionSpawner.h"

#include "game/core/ServiceLocator.h"
#include "game/core/TemplatePool.h"
#include "game/player/weapons/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace App::Weapons {

void ExplosionSpawner::Explode() {
    ++explosions;
    if (Engine::GameObject* m = intactModel.Get()) m->SetActive(false);
    if (Engine::GameObject* m = wreckModel.Get()) m->SetActive(true);
    auto* pool = GetWorld().FindObjectOfType<Spawn::Pooling::TemplatePool>();
    Engine::GameObject* blast = Spawn::Pooling::TemplatePool::Take(pool, GetWorld(), blastTemplate);
    // The models are already swapped here, so the prop looks wrecked even without a blast.
    if (!blast) return;
    blast->GetTransform().SetPositionAndRotation(GetTransform().Position() + offset, Engine::QuatIdentity());
    if (auto* e = blast->GetComponent<Explosion>()) {
        // Pool and attacker go in before Detonate, which reads both.
        e->smartPooler.Set(pool);
        e->Owner.Set(&Owner());
        e->Detonate();
    }
}

void ExplosionSpawner::OnMessage(std::string_view name, const Engine::MessageValue&) {
    if (name == "Explode") Explode();
}

}  // namespace App::Weapons
