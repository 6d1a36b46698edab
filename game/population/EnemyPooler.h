#pragma once
// Scene service owning the three character pools (set in the scene): civilians, police and rescuers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/population/EnemyType.h"
#include "game/population/HumanPooler.h"

namespace App::Spawn::Pooling {

class EnemyPooler : public Engine::Component {
public:
    // A reset character of the kind, or nullptr when that pool has none out of play. Values other than
    // Police and Rescuer draw from the civil pool.
    App::Spawn::Resetor* Pop(EnemyType type);
    // Back to the pool that owns the character: police, else rescuers, else civilians (also for a
    // character that belongs to no pool).
    void Push(App::Spawn::Resetor* resetor);
    bool HasCiviles();
    bool HasPolices();
    bool HasRescuers();

    Engine::Handle<HumanPooler> civilPooler;
    Engine::Handle<HumanPooler> policePooler;
    Engine::Handle<HumanPooler> rescuerPooler;

private:
    HumanPooler* For(EnemyType type) const;
};

}  // namespace App::Spawn::Pooling
