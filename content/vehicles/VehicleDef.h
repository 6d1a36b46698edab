#pragma once
// What the vehicle catalogue's templates are made of: one definition per template (one file each, under
// content/vehicles/), built by one builder.
// Paths and ids are those of assets/catalogues/vehicle_templates.json; a test checks that every catalogue
// entry resolves to a template whose VehicleTemplateId carries the entry's tid.
//
// Today a vehicle is a plain body: a rigid body and its collider, its Health, its reset hook and its
// template id, drawn as boxes and wheels. Driving, entering and damage come with the vehicle work.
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
    std::string path;        // "Vehicles/Sedan"
    std::string tid;         // the catalogue's id; empty for bicycles and gyroboards (they have none)
    VehicleBodyKind kind = VehicleBodyKind::Car;
    Engine::Vec3 size{1.8f, 1.45f, 4.5f};  // m: width, height, length (along +Z)
    float mass = 1200.0f;    // kg
    float maxHealth = 1000.0f;
    Engine::Vec4 color{0.7f, 0.1f, 0.1f, 1.0f};
    Engine::Vec4 roofColor{0.0f};  // a light bar or sign on the roof when its alpha is above 0
};

// Fills `root` with the vehicle a definition describes (each template's builder).
void BuildVehicle(Engine::GameObject& root, const VehicleDef& def);

}  // namespace Content::Vehicles
