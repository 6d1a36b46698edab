/*
 * Watches the Health beside it each frame and sets off the first explosion component found on the
 * same object. Both are looked up once at creation.
 */
#include "game/player/weapons/Destroyer.h"

#include "game/core/Health.h"
#include "game/player/weapons/IExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace App::Weapons {

void Destroyer::OnCreate() {
    health.Set(GetComponent<Util::Health>());
    for (const auto& c : Owner().Components())
        if (dynamic_cast<IExplosion*>(c.get())) {
            explosion.Set(c.get());
            break;
        }
    if (!health.Get()) Engine::Log::Error("Destroyer on '{}' has no Health.", Owner().Name());
}

void Destroyer::OnFrame() {
    Util::Health* h = health.Get();
    if (exploded || !h || h->GetCurrentHealthNumeric() != 0.0f) return;
    // Set before the call, so a repeated check cannot fire again. It is also set when there is no
    // explosion to run.
    exploded = true;
    if (auto* e = dynamic_cast<IExplosion*>(explosion.Get())) e->Explode();
}

}  // namespace App::Weapons
