#pragma once
// The cache of the current hero's components, shared by the whole game and re-pointed by the character
// selector. Most of the components belong to later subsystems; the model finds them on the hero by their
// type name and keeps handles, and callers read them typed:
//   model.ShotController<App::Player::ShotController>()
// A slot reads nullptr when the hero lacks the component or it has been destroyed.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <string_view>

namespace App::Player {

class PlayerModel {
public:
    enum class Slot {
        RagdollHelper,
        WeaponInventory,
        ShotController,
        GrenadeThrowController,
        RopeController,
        Rigidbody,
        ClothesManager,
        ColorManager,  // a PlayerColorManager
        ItemsCollector,
        PlayerMonitor,
        Count
    };
    static constexpr size_t SlotCount = static_cast<size_t>(Slot::Count);
    // The component type name looked for in each slot, and whether its absence is logged.
    static std::string_view SlotTypeName(Slot slot);
    static bool SlotRequired(Slot slot);

    // A root model keeps a previous model and raises OnSwitch; with an object it points itself at it.
    PlayerModel(Engine::GameObject* object, bool isRoot);

    // Points the model at a hero (nullptr clears it). A root model first loads previousModel with the old
    // hero, then raises OnSwitch(previousModel).
    void SetPlayer(Engine::GameObject* object);

    Engine::GameObject* HeroObject() const { return heroObject.Get(); }
    Engine::Transform* Transform() const {
        Engine::GameObject* o = heroObject.Get();
        return o ? &o->GetTransform() : nullptr;
    }
    Engine::GameObject* PelvisTransform() const { return pelvis.Get(); }
    Engine::Component* SlotComponent(Slot slot) const { return slots[static_cast<size_t>(slot)].Get(); }

    template <class T>
    T* Get(Slot slot) const {
        return Engine::ComponentAs<T>(SlotComponent(slot));
    }
    template <class T>
    T* RagdollHelper() const {
        return Get<T>(Slot::RagdollHelper);
    }
    template <class T>
    T* WeaponInventory() const {
        return Get<T>(Slot::WeaponInventory);
    }
    template <class T>
    T* ShotController() const {
        return Get<T>(Slot::ShotController);
    }
    template <class T>
    T* GrenadeThrowController() const {
        return Get<T>(Slot::GrenadeThrowController);
    }
    template <class T>
    T* RopeController() const {
        return Get<T>(Slot::RopeController);
    }
    template <class T>
    T* Rigidbody() const {
        return Get<T>(Slot::Rigidbody);
    }
    template <class T>
    T* ClothesManager() const {
        return Get<T>(Slot::ClothesManager);
    }
    template <class T>
    T* ColorManager() const {
        return Get<T>(Slot::ColorManager);
    }
    template <class T>
    T* ItemsCollector() const {
        return Get<T>(Slot::ItemsCollector);
    }
    template <class T>
    T* PlayerMonitor() const {
        return Get<T>(Slot::PlayerMonitor);
    }

    bool IsRoot() const { return isRoot; }
    // The model of the hero before the last switch (only on a root model; nullptr otherwise).
    PlayerModel* PreviousModel() const { return previousModel.get(); }

    Engine::Event<PlayerModel&> OnSwitch;  // argument: previousModel

private:
    std::unique_ptr<PlayerModel> previousModel;
    bool isRoot = false;
    Engine::Handle<Engine::GameObject> heroObject;
    Engine::Handle<Engine::GameObject> pelvis;
    std::array<Engine::Handle<Engine::Component>, SlotCount> slots;
};

}  // namespace App::Player
