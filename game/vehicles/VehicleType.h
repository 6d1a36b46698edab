#pragma once
#include <string_view>

namespace App::Vehicles {

enum class VehicleType { Car = 0, Bike = 1, Helicopter = 2, Bicycle = 3, Gyroboard = 4 };

// "Car", "Bike", ...; "" for a value outside the enumeration.
std::string_view VehicleTypeName(VehicleType type);

}  // namespace App::Vehicles
