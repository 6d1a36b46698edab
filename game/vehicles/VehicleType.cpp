/*
 * The switch has no default; a value outside the enumeration, such as 5 cast to VehicleType, falls
 * through to the empty name.
 */
#include "game/vehicles/VehicleType.h"

namespace App::Vehicles {

std::string_view VehicleTypeName(VehicleType type) {
    switch (type) {
        case VehicleType::Car: return "Car";
        case VehicleType::Bike: return "Bike";
        case VehicleType::Helicopter: return "Helicopter";
        case VehicleType::Bicycle: return "Bicycle";
        case VehicleType::Gyroboard: return "Gyroboard";
    }
    return "";
}

}  // namespace App::Vehicles
