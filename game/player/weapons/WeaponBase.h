#pragma once
// Base of everything that fires or is fired as a weapon: who owns it, what its projectiles damage and
// ignore, and the barrel that spins while it fires.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class WeaponBase : public Engine::Component {
public:
    // The character that owns the gun; handed on to every projectile. Hides Component::Owner(): the
    // launcher reaches its own object as Engine::Component::Owner().
    Engine::Handle<Engine::GameObject> Owner;
    Engine::Handle<Engine::GameObject> Target;
    std::vector<std::string> TargetTag{"Enemy"};  // tags the projectiles damage
    std::vector<std::string> IgnoreTag;           // tags the projectiles pass by
    bool RigidbodyProjectile = false;             // projectiles are bodies pushed by ForceShoot
    Engine::Vec3 TorqueSpeedAxis{0.0f};           // degrees per second given to TorqueObject per shot
    Engine::Handle<Engine::GameObject> TorqueObject;
};
