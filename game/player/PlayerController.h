#pragma once
// The only component that reads the on-screen controls for the hero on foot. Each frame it reads the
// buttons and the joystick, decides which mode may start or must stop (19 ordered steps, see OnFrame),
// and hands each mode component its share of the input; each physics step it feeds the movement vector
// to the locomotion. The running mode is recomputed from the mode components whenever it is needed.
#include "game/player/CharacterMode.h"
#include "game/player/CharacterModules.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <array>
#include <string_view>
#include <vector>

namespace Engine {
class TouchControls;
class GameObject;
}  // namespace Engine

namespace App::Util {
class Health;
}

namespace App::Vehicles {
class VehicleSensor;
}

namespace App::Player {

class CharacterControl;
class CharacterModesHandler;
class PlayerNavigator;
class WeaponInventory;
class RagdollHelper;

class PlayerController : public Engine::Component, private CharacterModules {
public:
    bool kickEnabled = true;
    CharacterMode runningMode = CharacterMode::Default;
    bool controlled = true;

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // Asks the five drivers in turn to start; true when one did.
    bool TryRunVehicle(bool useTargetTrigger);
    // Controlled, not dead, and not ragdolled.
    bool EffectiveControl() const;

    bool JumpLatched() const { return jump; }
    const Engine::Vec3& Move() const { return move; }
    const Engine::Vec3& LocalMove() const { return localMove; }
    const Engine::Vec3& CameraForward() const { return cameraForward; }
    bool Crouch() const { return crouch; }

private:
    CharacterMode Mode();
    void ComputeMove(float horizontal, float vertical);
    void BeforeVehicleControllerStart();
    void HandleRagdolled(bool ragdolled);
    float Axis(std::string_view name) const;
    bool Pressed(std::string_view name) const;
    bool Held(std::string_view name) const;

    Engine::Handle<CharacterControl> characterController;
    Engine::Handle<CharacterModesHandler> characterModesHandler;
    Engine::Handle<Util::Health> health;
    Engine::Handle<PlayerNavigator> playerNavigator;
    Engine::Handle<Vehicles::VehicleSensor> vehicleSensor;  // among the hero's children; may be missing
    Engine::Handle<WeaponInventory> weaponInvetory;
    Engine::Handle<RagdollHelper> ragdollHelper;
    Engine::Handle<Engine::GameObject> cameraTransform;

    Engine::Vec3 cameraForward{0.0f};
    Engine::Vec3 move{0.0f};
    Engine::Vec3 localMove{0.0f};  // move in the hero's own frame, from the frame step
    bool jump = false;
    bool crouch = false;

    Engine::TouchControls* controls = nullptr;  // the world's kit; lives as long as the world
    std::vector<Engine::Connection> connections;
};

}  // namespace App::Player
