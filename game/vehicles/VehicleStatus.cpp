/*
 * Names are string literals, so a returned view stays valid for the whole run of the program.
 */
#include "game/vehicles/VehicleStatus.h"

std::string_view VehicleStatusName(VehicleStatus status) {
    switch (status) {
        case VehicleStatus::EmptyOff: return "EmptyOff";
        case VehicleStatus::EmptyOn: return "EmptyOn";
        case VehicleStatus::AI: return "AI";
        case VehicleStatus::Player: return "Player";
    }
    return "";
}
