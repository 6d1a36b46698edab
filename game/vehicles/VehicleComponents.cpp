/*
 * Seats hold character objects, so throwing someone out means searching that character's
 * components for the driver of the right kind and telling it to leave. The remaining methods
 * answer questions about the vehicle's speed and about who a collider stands for.
 */
#include "game/vehicles/VehicleComponents.h"

#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/IVehicleDriver.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace App::Vehicles {

// Returns the first matching component in the character's order, or null when none reports the
// wanted type.
IVehicleDriver* FindDriverOfKind(Engine::GameObject& character, VehicleType kind) {
    // Bicycles, gyroboards and bikes have their own drivers; every other kind is the helicopter's.
    const VehicleType wanted = kind == VehicleType::Car || kind == VehicleType::Bike || kind == VehicleType::Bicycle ||
                                       kind == VehicleType::Gyroboard
                                   ? kind
                                   : VehicleType::Helicopter;
    for (const auto& c : character.Components())
        if (auto* d = Engine::ComponentAs<IVehicleDriver>(c.get()); d && d->GetVehicleType() == wanted) return d;
    return nullptr;
}

void VehicleComponents::OnCreate() {
    Engine::GameObject& o = Owner();
    if (!doorReservator) doorReservator = o.GetComponent<DoorReservator>();
    if (!aiVehicle) aiVehicle = o.GetComponent<AIVehicle>();
    if (!carSounds) carSounds = o.GetComponent<Car::CarSounds>();
}

// Looked up on first use and cached in a mutable handle, so it does not depend on OnCreate having
// run. While no Rigidbody is found, each call searches again.
Engine::Rigidbody* VehicleComponents::Body() const {
    if (!body) body = Owner().GetComponent<Engine::Rigidbody>();
    return body.Get();
}

// Null can mean an empty seat or an occupant without a matching driver component. The driver
// handle is not cleared here.
IVehicleDriver* VehicleComponents::KickOffCurrentDriver(bool relocateCharacter) {
    Engine::GameObject* d = driver.Get();
    if (!d) return nullptr;
    IVehicleDriver* component = FindDriverOfKind(*d, type);
    if (component) component->HandleKickOutOffVehicle(relocateCharacter);
    return component;
}

IVehicleDriver* VehicleComponents::KickOffPassenger(bool relocateCharacter) {
    Engine::GameObject* p = passenger.Get();
    if (!p) return nullptr;
    IVehicleDriver* component = FindDriverOfKind(*p, VehicleType::Car);
    if (component) component->HandleKickOutOffVehicle(relocateCharacter);
    return component;
}

bool VehicleComponents::OpenableVelocity() const {
    const Engine::Rigidbody* b = Body();
    if (!b) return true;
    // The factor 3.6 turns m/s into km/h: 1 m/s gives 3.6 and passes, 1.2 m/s gives 4.32 and does
    // not. The full velocity counts, so sliding or falling also keeps the doors shut.
    return glm::length(b->Velocity()) * 3.6f < 4.0f;
}

Engine::GameObject* VehicleComponents::GetPersonByCollider(const Engine::Collider* collider) const {
    // The null test comes first because a null collider would otherwise equal an unset
    // driverCollider and return the driver.
    if (!collider || collider != driverCollider.Get()) return nullptr;
    return driver.Get();
}

}  // namespace App::Vehicles
