#pragma once
// The firing part of every gun: magazine and reserve, the fire interval, muzzles used in turn, spread,
// pooled projectiles, muzzle flashes and shell cases, sounds, the automatic reload, the aim ray and the
// seeker's lock-on. The game talks to it only through IWeapon.
//
// Timing: a shot is accepted only once the game time is later than the last shot + 2 x FireRate (the
// shot time is stored, then FireRate is added to it). Reload: when the magazine is empty and the reserve
// holds a round, ReloadTime seconds later min(reserve, AmmoMax) rounds move into the magazine.
// Rounds put into the magazine by SetAmmo during a reload (a load, the shop, the save) are kept: the
// reload adds to them up to AmmoMax instead of overwriting them.
//
// Cost: one ray per physics step while OnActive (the aim); a shot costs NumBullet pool takes.
#include "game/core/DurationTimer.h"
#include "game/core/GunType.h"
#include "game/player/IWeapon.h"
#include "game/player/weapons/WeaponBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Templates.h"

#include <cstdint>
#include <string>
#include <vector>

namespace App::Spawn::Pooling {
class TemplatePool;
}
namespace Engine {
class AudioSource;
}

class WeaponLauncher : public WeaponBase, public App::Weapons::IWeapon {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    // IWeapon.
    Engine::GameObject* GetGunObject() override { return &Engine::Component::Owner(); }
    App::GunType GetGunType() const override { return gunType; }
    bool IsAutomat() const override { return isAutomat; }
    void FocusMissileOuterTo(const Engine::Vec3& target) override;
    void Shoot() override;
    Engine::GameObject* GetLeftHandPosition() override { return leftHandPosition.Get(); }
    [[nodiscard]] Engine::Connection RegisterOnShot(Callback callback) override;
    [[nodiscard]] Engine::Connection RegisterOnReload(Callback callback) override;
    int32_t GetAmmo() const override { return Ammo; }
    void SetAmmo(int32_t ammo) override;
    void SetAmmoReserve(int32_t ammoReserve) override;
    int32_t GetAmmoReserve() const override { return AmmoReserve; }
    int32_t GetAmmoCommonReserve() const override { return AmmoCommonReserve; }
    std::string GetGunName() const override { return gunName; }
    bool Shooting() const override { return false; }
    void SetOwner(Engine::GameObject* character) override { Owner.Set(character); }

    // The muzzle of the next shot (the launcher itself when it has none).
    Engine::GameObject& CurrentOuter();

    std::string gunName;
    App::GunType gunType = App::GunType::Unknown;
    bool isAutomat = false;
    Engine::Handle<Engine::GameObject> leftHandPosition;
    bool OnActive = false;        // aiming, spin, lock-on and reloading run only while set
    bool OnScreenAiming = false;  // aim along the main camera's view instead of the muzzle
    std::vector<Engine::Handle<Engine::GameObject>> MissileOuter;  // muzzles, used in turn
    Engine::TemplateRef Missile;  // projectile: a hit-scan RayShoot or a physical projectile
    float FireRate = 0.1f;        // s; see the timing note above
    float Spread = 1.0f;          // hundredths of a unit per axis of the direction
    float ForceShoot = 8000.0f;   // push of a physical projectile (a force over one step)
    int32_t NumBullet = 1;        // projectiles per shot, >= 0
    int32_t AmmoCommonReserve = 20;
    int32_t AmmoReserve = 20;
    int32_t Ammo = 10;
    int32_t AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1.0f;  // s, > 0 (clamped to 0.001)
    bool ShowHUD = true;
    int32_t MaxAimRange = 10000;  // m
    bool ShowCrosshair = false;
    float DistanceLock = 200.0f;  // m
    float TimeToLock = 2.0f;      // s a target must stay in view
    float AimDirection = 0.8f;    // minimum cosine between the forward and a lock target
    bool Seeker = false;
    Engine::TemplateRef Shell;
    float ShellLifeTime = 4.0f;
    std::vector<Engine::Handle<Engine::GameObject>> ShellOuter;
    int32_t ShellOutForce = 300;
    Engine::TemplateRef Muzzle;
    float MuzzleLifeTime = 2.0f;
    std::vector<Engine::AudioClipPtr> SoundGun;
    Engine::AudioClipPtr SoundReloading;
    Engine::AudioClipPtr SoundReloaded;

    float timetolockcount = 0.0f;
    float nextFireTime = 0.0f;
    Engine::Handle<Engine::GameObject> target;
    Engine::Vec3 torqueTemp{0.0f};
    float reloadTimeTemp = 0.0f;
    Engine::Handle<Engine::AudioSource> audioSource;
    bool Reloading = false;
    float ReloadingProcess = 0.0f;  // remaining share of the reload, 1 falling to 0
    Engine::Handle<App::Spawn::Pooling::TemplatePool> smartPooler;
    Engine::Vec3 AimPoint{0.0f};
    Engine::Handle<Engine::GameObject> AimObject;
    Engine::Handle<Engine::GameObject> CurrentCamera;
    int32_t currentOuter = 0;

    Engine::Event<> OnShot;
    Engine::Event<> OnReload;

private:
    void Aim();
    void Seek();
    void UpdateReload(float now);
    void PlayOnce(const Engine::AudioClipPtr& clip);
    App::Spawn::Pooling::TemplatePool* Pool() const;
};
