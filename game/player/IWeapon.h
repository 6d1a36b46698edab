#pragma once
// The one interface through which the game talks to a gun (launchers of every firearm and the
// flamethrower). The gun decides whether a requested shot happens.
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "game/core/GunType.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class GameObject;
}

namespace App::Weapons {

class IWeapon {
public:
    using Callback = std::function<void()>;

    virtual ~IWeapon() = default;

    // The gun's scene object (shown or hidden by the shot controller).
    virtual Engine::GameObject* GetGunObject() = 0;
    virtual GunType GetGunType() const = 0;
    // True: fires while the button is held; false: one shot per press.
    virtual bool IsAutomat() const = 0;
    // Turns the muzzle or muzzles to aim at a world point.
    virtual void FocusMissileOuterTo(const Engine::Vec3& target) = 0;
    // Requests one shot: fires only with a non-empty magazine once the fire interval has passed, takes one
    // cartridge per shot and raises the shot event.
    virtual void Shoot() = 0;
    // Child marker where the left hand holds the gun, or nullptr.
    virtual Engine::GameObject* GetLeftHandPosition() = 0;
    // The returned connection detaches the callback when it is destroyed or passed to Unregister.
    [[nodiscard]] virtual Engine::Connection RegisterOnShot(Callback callback) = 0;
    virtual void UnregisterOnShot(Engine::Connection& connection) { connection.Disconnect(); }
    [[nodiscard]] virtual Engine::Connection RegisterOnReload(Callback callback) = 0;
    virtual void UnregisterOnReload(Engine::Connection& connection) { connection.Disconnect(); }
    virtual int32_t GetAmmo() const = 0;
    virtual void SetAmmo(int32_t ammo) = 0;
    virtual void SetAmmoReserve(int32_t ammoReserve) = 0;
    virtual int32_t GetAmmoReserve() const = 0;
    // The reserve one load of this gun carries (dropped loads, a gun bought in the shop).
    virtual int32_t GetAmmoCommonReserve() const = 0;
    virtual std::string GetGunName() const = 0;
    // True while a continuous gun fires (drives the looping fire animation); launchers answer false.
    virtual bool Shooting() const = 0;
    // The character that owns the gun, handed on to its projectiles.
    virtual void SetOwner(Engine::GameObject* owner) = 0;
};

}  // namespace App::Weapons
