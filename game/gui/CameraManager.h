#pragma once
// The camera switchboard on the main camera: at most one of its five behaviours is enabled, chosen for
// the situation (follow rig on foot, vehicle camera, helicopter camera, the two shop cameras). With all
// five off the camera rests where it was when the scene started (the menu view).
#include "game/core/ICameraSwitch.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace App::GUI {

class FollowRigCamera;
class VehicleCamera;
class HelicopterCamera;
class GunShopCamera;
class ClothesShopCamera;

class CameraManager : public ICameraSwitch {
public:
    Engine::Handle<VehicleCamera> vehicleCamera;
    Engine::Handle<GunShopCamera> gunShopCamera;
    Engine::Handle<ClothesShopCamera> clothesShopCamera;
    Engine::Handle<HelicopterCamera> helicopterCamera;
    Engine::Handle<FollowRigCamera> followRigCamera;
    Engine::Vec3 initialPosition{0.0f};
    Engine::Quat initialRotation = Engine::QuatIdentity();

    void OnCreate() override;

    void SetPlayerCamera() override { SetFollowRigCamera(); }
    void SetFollowRigCamera();
    void SetVehicleCamera(const VehicleCameraSetup& setup) override;
    void SetHelicopterCamera(Engine::GameObject* cameraTarget) override;
    void SetGunShopCamera() override;
    void SetClothesShopCamera() override;
    void SetMenuCamera() override;
    std::string_view EnabledBehaviour() const override;

private:
    // Enables `keep` (may be null) and disables the other four.
    void Only(Engine::Component* keep);
};

}  // namespace App::GUI
