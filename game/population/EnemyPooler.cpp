/*
 * Routes characters between their users and three pools. Pop chooses the pool by type, while Push
 * asks the pools who owns the character, so whoever returns one need not know its type. A pool
 * handle that is not set acts like an empty pool for Pop and the Has queries.
 */
#include "game/population/EnemyPooler.h"

#include "engine/core/Log.h"

namespace App::Spawn::Pooling {

HumanPooler* EnemyPooler::For(EnemyType type) const {
    switch (type) {
        case EnemyType::Rescuer: return rescuerPooler.Get();
        case EnemyType::Police: return policePooler.Get();
        default: return civilPooler.Get();
    }
}

App::Spawn::Resetor* EnemyPooler::Pop(EnemyType type) {
    HumanPooler* pool = For(type);
    // The character pool resets what it hands out; a second reset here would run every reset twice.
    return pool ? pool->Pop() : nullptr;
}

void EnemyPooler::Push(App::Spawn::Resetor* resetor) {
    if (!resetor) return;
    HumanPooler* pool = nullptr;
    // Ownership is asked of police and rescuers only; the civil pool takes the rest without a
    // check.
    if (HumanPooler* p = policePooler.Get(); p && p->OwningItem(resetor)) pool = p;
    else if (HumanPooler* r = rescuerPooler.Get(); r && r->OwningItem(resetor)) pool = r;
    else pool = civilPooler.Get();
    // Without a civil pool the character is only reported and stays as it is.
    if (pool) pool->Push(resetor);
    else Engine::Log::Error("EnemyPooler on '{}' has no civil pool for '{}'.", Owner().Name(), resetor->Owner().Name());
}

bool EnemyPooler::HasCiviles() {
    HumanPooler* p = civilPooler.Get();
    return p && !p->IsEmpty();
}

bool EnemyPooler::HasPolices() {
    HumanPooler* p = policePooler.Get();
    return p && !p->IsEmpty();
}

bool EnemyPooler::HasRescuers() {
    HumanPooler* p = rescuerPooler.Get();
    return p && !p->IsEmpty();
}

}  // namespace App::Spawn::Pooling
