#pragma once
// The component on every gun object that fires: it keeps the magazine and the reserve, enforces the fire
// interval, reloads from the reserve and raises its shot and reload events, behind the game's gun
// interface. Projectiles, muzzle flashes, shells, sounds, aiming and lock-on come with the launcher's own
// work; until then a shot is only counted. Every field is set per gun template.
#include "game/core/GunType.h"
#include "game/player/IWeapon.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

class WeaponLauncher : public Engine::Component, public App::Weapons::IWeapon {
public:
    void OnStart() override;
    void OnFrame() override;
    void HashState(Engine::StateHasher& h) const override;

    Engine::GameObject* GetGunObject() override { return &Owner(); }
    App::GunType GetGunType() const override { return gunType; }
    bool IsAutomat() const override { return isAutomat; }
    void FocusMissileOuterTo(const Engine::Vec3& target) override;
    // Fires when the magazine holds a round (always with InfinityAmmo) and more than FireRate has passed
    // since nextFireTime; then nextFireTime = now + FireRate, so shots come at most every 2 x FireRate.
    void Shoot() override;
    Engine::GameObject* GetLeftHandPosition() override { return leftHandPosition.Get(); }
    Engine::Connection RegisterOnShot(Callback callback) override { return OnShot.Connect(std::move(callback)); }
    Engine::Connection RegisterOnReload(Callback callback) override { return OnReload.Connect(std::move(callback)); }
    int32_t GetAmmo() const override { return Ammo; }
    void SetAmmo(int32_t ammo) override { Ammo = ammo; }
    void SetAmmoReserve(int32_t ammoReserve) override { AmmoReserve = ammoReserve; }
    int32_t GetAmmoReserve() const override { return AmmoReserve; }
    int32_t GetAmmoCommonReserve() const override { return AmmoCommonReserve; }
    std::string GetGunName() const override { return gunName; }
    bool Shooting() const override { return false; }
    void SetOwner(Engine::GameObject* character) override { ownerObject.Set(character); }

    // The character that owns the gun (its root when not set at the first run). Named apart from the
    // component's own Owner(), the object it sits on.
    Engine::Handle<Engine::GameObject> ownerObject;
    std::string gunName;
    App::GunType gunType = App::GunType::Unknown;
    bool isAutomat = false;
    Engine::Handle<Engine::GameObject> leftHandPosition;
    bool OnActive = false;        // reloading runs only while set
    float FireRate = 0.1f;        // s; see Shoot
    int32_t AmmoCommonReserve = 20;
    int32_t AmmoReserve = 20;
    int32_t Ammo = 10;
    int32_t AmmoMax = 10;         // magazine capacity
    bool InfinityAmmo = false;
    float ReloadTime = 1.0f;      // s
    float nextFireTime = 0.0f;    // game time of the last accepted shot, + FireRate after it
    float reloadTimeTemp = 0.0f;  // game time the reload began
    bool Reloading = false;
    float ReloadingProcess = 0.0f;  // remaining share of the reload, 1 falling to 0

    Engine::Event<> OnShot;
    Engine::Event<> OnReload;
};
