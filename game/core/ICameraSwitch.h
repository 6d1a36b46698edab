#pragma once
// The camera switchboard as gameplay sees it. The GUI's CameraManager implements it on the main camera;
// drivers, shops and the character selector reach it through the service registry
// (ServiceLocator::Get<ICameraSwitch>()) and never include GUI headers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace App {

// What the vehicle camera needs of a vehicle when the hero takes it.
struct VehicleCameraSetup {
    Engine::Handle<Engine::GameObject> target;                    // the vehicle's root
    int vehicleType = 0;                                          // Vehicles::VehicleType as a number
    Engine::Handle<Engine::GameObject> rotatedTarget;             // a camera mount on the vehicle, or none
    std::vector<Engine::Handle<Engine::GameObject>> cameraViews;  // the fixed points the C key cycles
    float distance = 5.0f;                                        // m
    float height = 1.0f;                                          // m
    float angle = 20.0f;                                          // degrees of pitch over the vehicle's
};

class ICameraSwitch : public Engine::Component {
public:
    // The follow rig on foot.
    virtual void SetPlayerCamera() = 0;
    virtual void SetVehicleCamera(const VehicleCameraSetup& setup) = 0;
    virtual void SetHelicopterCamera(Engine::GameObject* cameraTarget) = 0;
    virtual void SetGunShopCamera() = 0;
    virtual void SetClothesShopCamera() = 0;
    // All behaviours off, the camera back at its starting placement.
    virtual void SetMenuCamera() = 0;
    // "FollowRigCamera", "VehicleCamera", ...; "none" with all five off.
    virtual std::string_view EnabledBehaviour() const = 0;
};

}  // namespace App
