#pragma once
// The hero's guns kept in step with the saved inventory: at start every gun is filled from its save
// entry; the counts go back to the save at most every 2.4 s, only when they changed, and at once when a
// load is collected or a gun is first owned. Decides when the gun mode runs (a gun selected, no laser,
// no exclusive mode), cycles guns and throwables in the save's order, and collects gun loads that touch
// the hero's trigger volume. Gun types the hero has no weapon for (the flamethrower until it has one) are
// skipped by the cycle and by the sync.
#include "game/core/DurationTimer.h"
#include "game/core/GunType.h"
#include "game/player/GunLoad.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class AudioSource;
}
namespace App::SaveSystem {
class GunSaveEntity;
class PlayerSaveEntity;
}  // namespace App::SaveSystem
namespace App::Weapons {
class IWeapon;
}

namespace App::Player {

class ShotController;
class FightController;
class GrenadeThrowController;
namespace Definition {
class PlayerAnimatorHandler;
}
using Definition::PlayerAnimatorHandler;
class CharacterModesHandler;

class WeaponInventory : public Engine::Component {
public:
    static constexpr float SaveSynchronizeInterval = 2.4f;  // s

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnTriggerStay(Engine::Collider& other) override;

    // Ammunition for a gun already owned (to the reserve), or the gun itself with the load's counts.
    void AddLoad(const Weapons::GunLoad& gunLoad);
    void SwitchGun();
    void SwitchGrenade();
    // Copies the weapon's counts into a bought entry and saves it, when they differ.
    void SynchronizeGunSave(SaveSystem::GunSaveEntity& gunSave);

    Engine::Event<const Weapons::GunLoad&, Weapons::IWeapon*> OnCollectAmmo;
    Engine::Event<const Weapons::GunLoad&, Weapons::IWeapon*> OnCollectWeapon;

    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::AudioClipPtr pickUpClip;
    Engine::Handle<ShotController> shotController;
    Engine::Handle<FightController> fightController;
    Engine::Handle<GrenadeThrowController> grenadeThrowController;
    Engine::Handle<PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<CharacterModesHandler> characterModesHandler;
    SaveSystem::PlayerSaveEntity* playerSave = nullptr;  // owned by the scene's SaveEntities
    DurationTimer saveSynchronizeTimer;
    int collected = 0;  // loads collected since creation

private:
    void FillWeapon(SaveSystem::GunSaveEntity& entry);
    Weapons::IWeapon* WeaponOf(GunType type) const;
    GunType SelectedGun() const;
    void SelectGun(GunType type);
    std::vector<Engine::Connection> saveConnections;
};

}  // namespace App::Player
