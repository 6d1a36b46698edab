#pragma once
namespace App::Vehicles {

enum class VehicleType { Car = 0, Bike = 1, Helicopter = 2, Bicycle = 3, Gyroboard = 4 };

}  // namespace App::Vehicles
