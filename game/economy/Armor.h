#pragma once
// The hero's armour vest. Absorbs damage before the Health sees it and lives in the player's save record:
// every change is saved (the player's own params only) and announced through the record's OnSave; a vest
// bought or picked up elsewhere arrives the same way.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/IDamageAbsorber.h"

namespace App::SaveSystem {
class PlayerSaveEntity;
class SaveEntities;
}  // namespace App::SaveSystem

namespace App::Player {

class Armor : public Engine::Component, public App::Util::IDamageAbsorber {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { onSave.Disconnect(); }
    void HashState(Engine::StateHasher& h) const override;

    float AbsorbDamage(float damage) override;

    float CurrentArmor() const { return currentArmor; }
    // 0..1; saved with the player record when one is bound.
    void SetCurrentArmor(float value);

    // Binds to a save record (done at creation from the scene's SaveEntities).
    void Bind(App::SaveSystem::PlayerSaveEntity* save);

    Engine::Handle<Engine::GameObject> armorMesh;
    float damageCapacity = 200.0f;                            // damage one full vest absorbs, > 0
    App::SaveSystem::PlayerSaveEntity* playerSave = nullptr;  // valid while savesOwner lives

private:
    App::SaveSystem::PlayerSaveEntity* Save() const;
    void ShowMesh(bool show);

    Engine::Handle<App::SaveSystem::SaveEntities> savesOwner;
    Engine::Connection onSave;
    float currentArmor = 0.0f;
};

}  // namespace App::Player
