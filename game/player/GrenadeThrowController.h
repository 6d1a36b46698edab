#pragma once
// Grenade and molotov throws, as they stand: CanThrow() is always false and ThrowActive() never true;
// HideGrenadeAndClear does nothing.
#include "game/core/GunType.h"
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"

namespace App::Player {

class GrenadeThrowController : public Engine::Component, public ICharacterModule {
public:
    void Run() override {}
    bool Running() const override { return throwActive; }
    void Stop() override { HideGrenadeAndClear(); }
    // No throw active, not ragdolled, and the selected grenade has ammunition.
    bool CanThrow() const { return false; }
    bool ThrowActive() const { return throwActive; }
    // Hides the grenade held in the hand and clears the throw.
    void HideGrenadeAndClear() { throwActive = false; }

    GunType gunType = GunType::Unknown;  // the selected throwable (Grenade, Molotov) or Unknown

private:
    bool throwActive = false;
};

}  // namespace App::Player
