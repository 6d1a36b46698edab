#pragma once
// Who drives a vehicle. Occupied means AI or Player; every reader of "switched on" tests for a status
// other than EmptyOff.
#include <string_view>

enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

// "EmptyOff", "EmptyOn", "AI", "Player"; "" outside the enumeration.
std::string_view VehicleStatusName(VehicleStatus status);
inline bool VehicleOccupied(VehicleStatus s) { return s == VehicleStatus::AI || s == VehicleStatus::Player; }
