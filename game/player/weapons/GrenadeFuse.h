#pragma once
// The hand grenade's fuse: `fuseTime` seconds of game time after the grenade comes into play (thrown, or
// taken again from its pool) it leaves its blast (an Explosion, from the pool) where it lies and goes back
// to its pool. The blast names the thrower as the attacker.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace App::Weapons {

class GrenadeFuse : public Engine::Component {
public:
    float fuseTime = 3.0f;  // s
    Engine::TemplateRef blastTemplate;
    Engine::Handle<Engine::GameObject> thrower;  // the attacker of the blast; none: the grenade itself

    bool Exploded() const { return exploded; }
    void Explode();

    void OnEnable() override;
    void OnFrame() override;

private:
    double armedAt = 0.0;
    bool exploded = false;
};

}  // namespace App::Weapons
