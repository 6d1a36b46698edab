/*
 * Keeps the armour fraction in step with the player's save record and spends it on incoming
 * damage. OnCreate chooses the record and Bind copies its value and listens for saves; changes
 * made here go out through SetCurrentArmor, and changes made elsewhere come in through the OnSave
 * handler.
 */
#include "game/economy/Armor.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/SaveEntities.h"

namespace App::Player {
namespace {

// NaN fails the first comparison and becomes 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace

void Armor::OnCreate() {
    // A record set beforehand leaves savesOwner empty, so Save() returns it without a lifetime
    // check and whoever set it must keep it alive.
    if (!playerSave) {
        if (auto* saves = ServiceLocator::Get<App::SaveSystem::SaveEntities>()) {
            savesOwner.Set(saves);
            Bind(&saves->PlayerSave());
        }
    } else {
        Bind(playerSave);
    }
}

void Armor::Bind(App::SaveSystem::PlayerSaveEntity* save) {
    playerSave = save;
    onSave.Disconnect();
    if (!save) return;
    currentArmor = Clamp01(save->armor);
    onSave = save->OnSave.Connect([this](App::SaveSystem::AbstractSaveEntity&) {
        App::SaveSystem::PlayerSaveEntity* s = Save();
        // SetCurrentArmor updates both values before saving, so the event raised by our own save
        // stops here.
        if (!s || s->armor == currentArmor) return;
        currentArmor = Clamp01(s->armor);
        ShowMesh(currentArmor > 0.0f);
    });
}

App::SaveSystem::PlayerSaveEntity* Armor::Save() const {
    // A record owned by a scene service is only valid while that service lives.
    if (savesOwner.IsSet() && !savesOwner.Get()) return nullptr;
    return playerSave;
}

void Armor::OnStart() { ShowMesh(currentArmor > 0.0f); }

void Armor::ShowMesh(bool show) {
    if (Engine::GameObject* mesh = armorMesh.Get()) mesh->SetActive(show);
}

void Armor::SetCurrentArmor(float value) {
    currentArmor = Clamp01(value);
    if (App::SaveSystem::PlayerSaveEntity* s = Save()) {
        s->armor = currentArmor;
        s->Save(false);
    }
}

float Armor::AbsorbDamage(float damage) {
    // The negated test also catches a NaN capacity, and keeps the division below away from zero.
    if (currentArmor == 0.0f || !(damageCapacity > 0.0f)) return damage;
    // Damage as a fraction of a full vest. With capacity 200 and armour 0.25, damage 80 gives 0.4:
    // the vest empties and 200 * (0.4 - 0.25) = 30 passes through. Damage 20 gives 0.1, leaving
    // 0.15 and passing nothing.
    const float d = damage / damageCapacity;
    if (currentArmor <= d) {
        const float previous = currentArmor;
        SetCurrentArmor(0.0f);
        // Hidden explicitly, since SetCurrentArmor does not touch the mesh and the save handler
        // sees no difference.
        ShowMesh(false);
        return damageCapacity * (d - previous);
    }
    SetCurrentArmor(currentArmor - d);
    return 0.0f;
}

void Armor::HashState(Engine::StateHasher& h) const { h.Add(currentArmor); }

}  // namespace App::Player
