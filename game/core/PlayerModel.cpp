/*
 * Fills a fixed array of component handles by matching the hero's component type names against a
 * table. SetPlayer does all the work, for the constructor too: it saves the old hero, clears,
 * refills and then notifies.
 */
#include "game/core/PlayerModel.h"

#include "engine/core/Log.h"
#include "game/core/HipsBone.h"

namespace App::Player {
namespace {

struct SlotInfo {
    std::string_view typeName;
    bool required;
};

// Indexed by Slot, so the rows must keep the enum's order.
constexpr std::array<SlotInfo, PlayerModel::SlotCount> Slots = {{
    {"RagdollHelper", true},
    {"WeaponInventory", true},
    {"ShotController", true},
    {"GrenadeThrowController", true},
    {"RopeController", false},
    {"Rigidbody", true},
    {"ClothesManager", false},
    {"PlayerColorManager", false},
    {"ItemsCollector", true},
    {"PlayerMonitor", true},
}};

}  // namespace

std::string_view PlayerModel::SlotTypeName(Slot slot) { return Slots[static_cast<size_t>(slot)].typeName; }
bool PlayerModel::SlotRequired(Slot slot) { return Slots[static_cast<size_t>(slot)].required; }

PlayerModel::PlayerModel(Engine::GameObject* object, bool root) : isRoot(root) {
    // The inner model is not a root, which ends the recursion and limits the history to one hero.
    if (isRoot) previousModel = std::make_unique<PlayerModel>(nullptr, false);
    if (object) SetPlayer(object);
}

void PlayerModel::SetPlayer(Engine::GameObject* object) {
    // Must run before heroObject changes. If the old hero is already gone, previousModel keeps
    // what it had.
    if (isRoot && heroObject.Get()) previousModel->SetPlayer(heroObject.Get());
    heroObject.Set(object);
    pelvis.Reset();
    for (auto& s : slots) s.Reset();
    if (object) {
        // Type names are compared once per switch; switches are rare (character selection).
        for (const auto& c : object->Components()) {
            const std::string name = c->TypeName();
            // The first component of a type wins; later duplicates are ignored.
            for (size_t i = 0; i < SlotCount; ++i)
                if (!slots[i].IsSet() && Slots[i].typeName == name) slots[i].Set(c.get());
        }
        for (size_t i = 0; i < SlotCount; ++i)
            if (Slots[i].required && !slots[i].IsSet())
                Engine::Log::Error("Component '{}' not found on game object with name '{}'.", Slots[i].typeName,
                                   object->Name());
        pelvis.Set(FindHipsBone(*object));
    }
    // Also raised when the model is cleared with nullptr.
    if (isRoot) OnSwitch.Invoke(*previousModel);
}

}  // namespace App::Player
