/*
 * Binds the collector to the hero's health and the player's save at creation.
 */
#include "game/player/ItemsCollector.h"

#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/SaveEntities.h"

namespace App::Player {

void ItemsCollector::OnCreate() {
    health.Set(CustomExtensions::GetComponentSafe<App::Util::Health>(*this));
    if (auto* saves = ServiceLocator::Get<App::SaveSystem::SaveEntities>()) {
        savesOwner.Set(saves);
        playerSave = &saves->PlayerSave();
    }
}

// The raw pointer cannot tell when its owner is destroyed, so the owner's handle is checked first.
App::SaveSystem::PlayerSaveEntity* ItemsCollector::PlayerSave() const { return savesOwner ? playerSave : nullptr; }

}  // namespace App::Player
