#pragma once
// On a launcher a pedestrian or a vehicle carries: every AimLate seconds the first muzzle turns to the
// hero's chest (1 m above his origin), and the launcher's spread is widened by 4 so the hero is not hit
// every time. On the hero's own guns it switches itself off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WeaponLauncher;

namespace App::Weapons {

class AimShot : public Engine::Component {
public:
    void OnStart() override;
    void OnFrame() override;

    Engine::Handle<Engine::GameObject> ProjectileOuter;
    Engine::Handle<Engine::GameObject> Player;
    float AimLate = 0.3f;  // s between aims
    float countdown = 0.0f;
    bool running = false;
};

}  // namespace App::Weapons
