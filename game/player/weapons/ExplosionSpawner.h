#pragma once
// The explosion of a prop: leaves its blast template (an Explosion, from the pool) at the prop and
// hides the prop's model when one is named.
#include "game/player/weapons/IExplosion.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace App::Weapons {

class ExplosionSpawner : public Engine::Component, public IExplosion {
public:
    void Explode() override;
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;

    Engine::TemplateRef blastTemplate;
    Engine::Vec3 offset{0.0f, 0.5f, 0.0f};           // m above the prop's origin
    Engine::Handle<Engine::GameObject> intactModel;  // hidden when it blows up
    Engine::Handle<Engine::GameObject> wreckModel;   // shown when it blows up
    int explosions = 0;
};

}  // namespace App::Weapons
