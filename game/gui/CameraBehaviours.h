#pragma once
// The five camera behaviours the CameraManager switches between, and the follow rig's anchor and input
// source. All sit on the main camera's object except the anchor (an object of its own).
#include "game/core/DurationTimer.h"
#include "game/core/ICameraSwitch.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class PhysicsWorld;
class TouchControls;
}  // namespace Engine

namespace App::GUI {

class SimpleFollowCamera;

// The point the follow rig looks at: Target + Offset, placed every frame, physics step and late step.
class CameraAnchor : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> Target;
    Engine::Vec3 Offset{0.0f};
    void Place();
    void OnFrame() override { Place(); }
    void OnPhysicsStep() override { Place(); }
    void OnLate() override { Place(); }
};

// The view input the rig asks for: the view pad's axes times the saved sensitivity; no movement, no keys.
class FollowRigInputSource : public Engine::Component {
public:
    bool IsEnabled = true;
    float InputFromCameraAngle = 0.0f;
    float InputFromAvatarAngle = 0.0f;
    float sensitivityX = 1.0f, sensitivityY = 1.0f;  // the settings record's screenSensitivyX / Y
    float ViewX() const;
    float ViewY() const;
    bool IsViewingActivated() const { return true; }
    float MovementX() const { return 0.0f; }
    float MovementY() const { return 0.0f; }
    float MovementSqr() const { return 0.0f; }
    void OnCreate() override;

private:
    Engine::TouchControls* controls = nullptr;
};

// On foot: drives the third-person rig (SimpleFollowCamera: follow, wall pull-in, hero fade) and keeps the
// anchor on the hero's root (1 m up), the rope's body centre, or the ragdoll's pelvis.
class FollowRigCamera : public Engine::Component {
public:
    Engine::Handle<SimpleFollowCamera> cameraController;
    Engine::Handle<CameraAnchor> anchor;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override { UpdateAnchor(); }
    void UpdateAnchor();
};

// In ground vehicles: a camera mount when the vehicle has one; else the C key's fixed points; else the
// orbit behind the vehicle, pulled in by a line-of-sight ray against lineOfSightMask.
class VehicleCamera : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> target;
    int vehicleType = 0;  // Vehicles::VehicleType
    Engine::Handle<Engine::GameObject> rotatedTarget;
    float smooth = 0.3f;    // s
    float distance = 5.0f;  // m
    float height = 1.0f;    // m
    float Angle = 20.0f;    // degrees
    uint32_t lineOfSightMask = 0;
    std::vector<Engine::Handle<Engine::GameObject>> cameraSwitchView;
    int Switch = 0;  // 0 orbit, n the n-th fixed point
    float yVelocity = 0.0f, xVelocity = 0.0f;
    float pitch = 0.0f, yaw = 0.0f;

    void Configure(const VehicleCameraSetup& setup);
    void OnCreate() override;
    void OnEnable() override;
    void OnLate() override;
    // One step of dt seconds (the late step calls it).
    void Step(float dt, bool switchPressed);

private:
    Engine::TouchControls* controls = nullptr;
    Engine::PhysicsWorld* physics = nullptr;
};

class HelicopterCamera : public Engine::Component {
public:
    float smooth = 10.0f;  // per second
    Engine::Handle<Engine::GameObject> targetPosition;
    void OnLate() override;
};

// What the gun-shop camera asks of the gun slider.
class IGunShopCameraTarget : public Engine::Component {
public:
    virtual Engine::Vec3 TargetCameraPosition() const = 0;
    virtual Engine::Quat TargetCameraRotation() const = 0;
};

class GunShopCamera : public Engine::Component {
public:
    float speed = 5.0f;           // m/s
    float rotationSpeed = 20.0f;  // deg/s
    Engine::Handle<Engine::GameObject> initPosition;
    void OnEnable() override;
    void OnFrame() override;
};

// What the clothes-shop camera asks of the shop: the two camera points and whether a head kind is edited.
class IClothesShopCameraTarget : public Engine::Component {
public:
    virtual Engine::GameObject* WholeBodyCameraPosition() const = 0;
    virtual Engine::GameObject* HeadCameraPosition() const = 0;
    virtual bool EditingHeadClothes() const = 0;
};

class ClothesShopCamera : public Engine::Component {
public:
    float speed = 5.0f;            // m/s
    float rotationSpeed = 100.0f;  // deg/s
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::GameObject* Point() const;
};

// Moves `t` toward a placement at the given speeds.
void MoveToward(Engine::Transform& t, const Engine::Vec3& p, const Engine::Quat& q, float metres, float degrees);

}  // namespace App::GUI
