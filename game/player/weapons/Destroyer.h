#pragma once
// On a destructible prop: once its Health reaches 0 the prop's explosion goes off, once (a prop left at 0
// health does not explode again every frame; ResetStates arms it again for a pooled prop).
#include "game/core/IResetable.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Util {
class Health;
}

namespace App::Weapons {

class Destroyer : public Engine::Component, public App::Spawn::IResetable {
public:
    void OnCreate() override;
    void OnFrame() override;
    void ResetStates() override { exploded = false; }

    bool Exploded() const { return exploded; }

    Engine::Handle<App::Util::Health> health;
    Engine::Handle<Engine::Component> explosion;  // an IExplosion on this object

private:
    bool exploded = false;
};

}  // namespace App::Weapons
