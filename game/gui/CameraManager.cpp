/*
 * Chooses which camera behaviour on its object is running. OnCreate gathers them and remembers the
 * starting placement; the Set methods then hand over any data and go through Only, which leaves at
 * most one enabled. A behaviour the object lacks is a null handle, and choosing it just turns the
 * others off.
 */
#include "game/gui/CameraManager.h"

#include "game/gui/CameraBehaviours.h"

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace App::GUI {

void CameraManager::OnCreate() {
    Engine::GameObject& o = Owner();
    vehicleCamera = o.GetComponent<VehicleCamera>();
    gunShopCamera = o.GetComponent<GunShopCamera>();
    clothesShopCamera = o.GetComponent<ClothesShopCamera>();
    helicopterCamera = o.GetComponent<HelicopterCamera>();
    followRigCamera = o.GetComponent<FollowRigCamera>();
    initialPosition = GetTransform().Position();
    initialRotation = GetTransform().Rotation();
}

// Disables the others before enabling `keep`, so that two behaviours do not drive the shared
// transform together. Choosing the current one again does not switch it off in between.
void CameraManager::Only(Engine::Component* keep) {
    Engine::Component* all[] = {vehicleCamera.Get(), gunShopCamera.Get(), clothesShopCamera.Get(),
                                helicopterCamera.Get(), followRigCamera.Get()};
    for (Engine::Component* c : all)
        if (c && c != keep) c->SetEnabled(false);
    if (keep) keep->SetEnabled(true);
}

void CameraManager::SetFollowRigCamera() { Only(followRigCamera.Get()); }

void CameraManager::SetVehicleCamera(const VehicleCameraSetup& setup) {
    // Configured before it is enabled, because VehicleCamera::OnEnable reads the target for its
    // starting angles.
    if (VehicleCamera* v = vehicleCamera.Get()) v->Configure(setup);
    Only(vehicleCamera.Get());
}

void CameraManager::SetHelicopterCamera(Engine::GameObject* cameraTarget) {
    if (HelicopterCamera* h = helicopterCamera.Get()) h->targetPosition = cameraTarget;
    Only(helicopterCamera.Get());
}

void CameraManager::SetGunShopCamera() { Only(gunShopCamera.Get()); }
void CameraManager::SetClothesShopCamera() { Only(clothesShopCamera.Get()); }

void CameraManager::SetMenuCamera() {
    // The behaviours go off before the placement is restored, or an enabled one would move the
    // camera away again.
    Only(nullptr);
    GetTransform().SetPositionAndRotation(initialPosition, initialRotation);
}

// The names are literals, so the returned view stays valid after the call.
std::string_view CameraManager::EnabledBehaviour() const {
    if (followRigCamera && followRigCamera->Enabled()) return "FollowRigCamera";
    if (vehicleCamera && vehicleCamera->Enabled()) return "VehicleCamera";
    if (helicopterCamera && helicopterCamera->Enabled()) return "HelicopterCamera";
    if (gunShopCamera && gunShopCamera->Enabled()) return "GunShopCamera";
    if (clothesShopCamera && clothesShopCamera->Enabled()) return "ClothesShopCamera";
    return "none";
}

}  // namespace App::GUI
