#pragma once
// What the vehicle catalogue's templates are made of: one definition per template (one file each, under
// content/vehicles/), built by one builder.
// Paths and ids are those of assets/catalogues/vehicle_templates.json; a test checks that every catalogue
// entry resolves to a template whose VehicleTemplateId carries the entry's tid.
//
// Every vehicle is a rigid body with its collider, its Health, its reset hook and its template id, drawn as
// boxes and wheels. A car is also drivable: four wheel colliders under the wheeled-car controller, the
// VehicleComponents bundle (hinged doors "LeftDoor"/"RightDoor", sit points, handle triggers tagged
// "HandleTrigger", a driver collider, a camera target, one door reservator per door), an AIVehicle that
// starts EmptyOff (a parked car counts as empty), the player's car control, the stopper that parks it
// when nobody drives, the skid effect, engine and door sounds (synthesised placeholders) and, for the
// emergency kinds, a light bar. Two-wheelers and gyroboards stay plain bodies until their drivers come.
#include "engine/core/MathUtil.h"

#include <string>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Content::Vehicles {

enum class VehicleBodyKind {
    Car,        // root tagged "Vehicle", four wheels, a cabin
    Motorbike,  // root tagged "Vehicle", two wheels
    Bicycle,    // root tagged "Bicycle", its collider on a child tagged "BicycleCollider"
    Gyroboard,  // root tagged "Gyroboard", its collider on a child tagged "GyroboardCollider"
};

struct VehicleDef {
    std::string path;  // "Vehicles/Sedan"
    std::string tid;   // the catalogue's id; empty for bicycles and gyroboards (they have none)
    VehicleBodyKind kind = VehicleBodyKind::Car;
    Engine::Vec3 size{1.8f, 1.45f, 4.5f};  // m: width, height, length (along +Z)
    float mass = 1200.0f;                  // kg
    float maxHealth = 1000.0f;
    Engine::Vec4 color{0.7f, 0.1f, 0.1f, 1.0f};
    Engine::Vec4 roofColor{0.0f};  // a light bar or sign on the roof when its alpha is above 0
    bool lightBar = false;         // the roof piece is a flashing light bar (police, ambulance, fire truck)
    // Cars only. Tuned on the city's flat streets: a full throttle reaches topSpeed on a long straight,
    // a full foot brake stops from it in about 40 m, and the handbrake turns it without rolling over (the
    // centre of mass sits just above the axles).
    float topSpeed = 100.0f;         // km/h
    float torquePerTonne = 1600.0f;  // N·m over all wheels per 1000 kg
    float maxSteerAngle = 30.0f;     // degrees
    float wheelDiameter = 0.0f;      // m; 0: from the height (0.45 × height, at most 0.75)
};

// Fills `root` with the vehicle a definition describes (each template's builder).
void BuildVehicle(Engine::GameObject& root, const VehicleDef& def);

}  // namespace Content::Vehicles
