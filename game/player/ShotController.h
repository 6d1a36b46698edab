#pragma once
// The guns a character carries (the hero and armed pedestrians): the one of `gunType` is shown, aimed at
// the crosshair's target and fired on the attack button, and the upper-body gun layer blends in and out
// over layerBlendDuration. While the layer shows and the gun has a left-hand marker, the hands are
// placed on the gun (the right hand at the hand-placement mapping's marker, the left on the gun's
// marker).
//
// Phase: Control runs in the controller's frame call; the blend in this component's own frame call;
// the hands in the animator's IK pass (through a relay on the animator's object).
#include "game/core/DurationTimer.h"
#include "game/core/GunType.h"
#include "game/player/GunIKMappingsAsset.h"
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}
namespace App::Weapons {
class IWeapon;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
using Definition::PlayerAnimatorHandler;

class ShotController : public Engine::Component, public ICharacterModule {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void Run() override;
    bool Running() const override { return running; }
    void Stop() override;
    bool HasGuns() const;
    // The first weapon of that type, or nullptr.
    Weapons::IWeapon* GetWeapon(GunType type) const;
    Weapons::IWeapon* GetWeapon() const { return GetWeapon(gunType); }
    std::vector<Weapons::IWeapon*> GetAllWeapons() const;
    // Once per frame: the attack button held, and pressed this frame.
    void Control(bool attackPressed, bool attackDownPressed);
    // The IK pass of the character's animator.
    void PlaceHands(Engine::Animator& animator);

    const std::vector<GunType>& GunTypes() const { return gunTypes; }
    bool Debugging = false;

    std::vector<std::string> targetTags{"Enemy"};
    float layerBlendDuration = 0.25f;  // s
    GunType gunType = GunType::Unknown;
    bool aimOnVirtualTarget = true;
    std::shared_ptr<const Definition::GunIKMappingsAsset> ikMappings;
    Engine::Handle<Engine::GameObject> rightHandIkTarget;
    std::vector<Engine::Handle<Engine::Component>> weapons;  // each an IWeapon
    Engine::Handle<PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Engine::GameObject> virtualTarget;
    DurationTimer layerBlendTimer;
    Definition::GunIKMapping gunIKMapping;
    bool isPlayer = false;

    int shots = 0;  // shots heard from this character's guns

private:
    void OnWeaponShot();
    void OnWeaponReload();
    void SetWeaponsShown(bool anyShown);

    bool running = false;
    std::vector<GunType> gunTypes;
    std::vector<Engine::Connection> connections;
};

}  // namespace App::Player
