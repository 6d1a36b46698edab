#pragma once
// The bundle on a drivable vehicle's root: its named points (handles, doors, seats), who sits where, and
// the vehicle's other behaviour components. Drivers read it to get in and out; the vehicle's own parts
// and the AI use it to throw the occupants out.
#include "game/vehicles/VehicleType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace App::Vehicles {

class AIVehicle;
class DoorReservator;
class IVehicleDriver;
namespace Car {
class CarSounds;
}

class VehicleComponents : public Engine::Component {
public:
    struct CameraViewSetting {
        std::vector<Engine::Handle<Engine::GameObject>> cameraViews;  // the switchable viewpoints
        float distance = 5.0f;                                        // m
        float height = 1.0f;                                          // m
        float angle = 20.0f;                                          // degrees
    };

    VehicleType type = VehicleType::Car;
    Engine::Handle<Engine::GameObject> handleTrigger;           // the driver's handle, left side
    Engine::Handle<Engine::GameObject> rightHandleTrigger;      // two-wheelers' mirror handle
    Engine::Handle<Engine::GameObject> passengerHandleTrigger;  // cars
    Engine::Handle<Engine::GameObject> door;
    Engine::Handle<Engine::GameObject> passengerDoor;
    Engine::Handle<Engine::GameObject> sitPoint;
    Engine::Handle<Engine::GameObject> passengerSitPoint;
    Engine::Handle<Engine::GameObject> driver;  // seated now; none when empty
    Engine::Handle<Engine::GameObject> passenger;
    Engine::Handle<Engine::Collider> driverCollider;  // stands for the driver's body
    Engine::Handle<DoorReservator> doorReservator;
    Engine::Handle<DoorReservator> passengerDoorReservator;
    Engine::Handle<AIVehicle> aiVehicle;
    Engine::Handle<Car::CarSounds> carSounds;
    Engine::Handle<Engine::GameObject> cameraTarget;                                    // the helicopter camera's mount
    Engine::Handle<Engine::GameObject> leftHandle, rightHandle, leftPedal, rightPedal;  // IK goals
    float sittingBlend = 0.0f;
    CameraViewSetting cameraViewSetting;

    // The seated driver's driver component of this vehicle's kind is told it is thrown out; returns it,
    // or none when the seat is empty.
    IVehicleDriver* KickOffCurrentDriver(bool relocateCharacter);
    // The same for the passenger (always a car driver).
    IVehicleDriver* KickOffPassenger(bool relocateCharacter);
    // Below 4 km/h.
    bool OpenableVelocity() const;
    // The driver's object when `collider` is driverCollider and a driver sits.
    Engine::GameObject* GetPersonByCollider(const Engine::Collider* collider) const;
    Engine::Rigidbody* Body() const;

    void OnCreate() override;

private:
    mutable Engine::Handle<Engine::Rigidbody> body;
};

// The driver component of `kind` on a character, or none.
IVehicleDriver* FindDriverOfKind(Engine::GameObject& character, VehicleType kind);

}  // namespace App::Vehicles
