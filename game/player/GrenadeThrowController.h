#pragma once
// Grenade and molotov throws. A throw shows the throwable in the hero's hand, plays the throw on the
// grenade torso layer and, at the release key frame ("OnThrowGrenade"), takes one from the saved stock
// and launches a pooled copy of its template along the camera's view.
#include "game/core/GunType.h"
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace App::SaveSystem {
class GunSaveEntity;
class PlayerSaveEntity;
}  // namespace App::SaveSystem

namespace App::Spawn::Pooling {
class TemplatePool;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class RagdollHelper;

// On each throwable model in the hero's hand.
class GrenadeMesh : public Engine::Component {
public:
    GunType grenadeType = GunType::Grenade;
};

class GrenadeThrowController : public Engine::Component, public ICharacterModule {
public:
    static constexpr float LayerWeightSpeed = 7.0f;  // grenade layer weight per second, in and out

    GunType gunType = GunType::Unknown;  // the selected throwable (Grenade, Molotov) or Unknown
    float throwForce = 100.0f;           // N on the thrown body over one physics step
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<RagdollHelper> ragdollHelper;
    std::vector<Engine::Handle<GrenadeMesh>> grenadeMeshes;  // the models in the hand
    Engine::Handle<Spawn::Pooling::TemplatePool> smartPooler;
    Engine::Handle<Engine::GameObject> cameraTransform;

    // Runnable: no throw in progress, the hero neither ragdolled nor standing up, and the selected kind
    // holds at least one.
    bool Runnable() const;
    bool CanThrow() const { return Runnable(); }
    void Run() override;
    bool Running() const override { return active; }
    void Stop() override { HideGrenadeAndClear(); }
    bool ThrowActive() const { return active; }
    GunType ThrownGrenadeType() const { return thrownGrenadeType; }
    // Hides the model in the hand and clears the throw.
    void HideGrenadeAndClear();
    // The save entry of the selected kind, or nullptr when none is selected (or there is no save).
    SaveSystem::GunSaveEntity* GetGrenadeSave() const;
    // The release: called by the throw animation's key frame.
    void OnThrowGrenade();
    // Throws launched since the hero was made.
    int Throws() const { return throws; }
    // The copy thrown last (none before the first throw, or once its pool took it back).
    Engine::GameObject* LastThrown() const { return lastThrown.Get(); }

    void OnCreate() override;
    void OnFrame() override;
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;

private:
    // The last grenade kind of the save holding at least one (Molotov before Grenade), or Unknown.
    GunType LastHeldKind() const;
    void TurnToCamera();
    // Takes a copy of the kind's template from the pool and sends it along the camera's view.
    void Launch(GunType type);
    GrenadeMesh* MeshOf(GunType type) const;

    SaveSystem::PlayerSaveEntity* playerSave = nullptr;
    Engine::Handle<GrenadeMesh> activeGrenadeMesh;
    bool active = false;
    GunType thrownGrenadeType = GunType::Unknown;
    int throws = 0;
    Engine::Handle<Engine::GameObject> lastThrown;
};

}  // namespace App::Player
