/*
 * Maps each mode to a string literal, so the returned pointer stays valid for the whole run and
 * must not be freed.
 */
#include "game/player/CharacterMode.h"

namespace App::Player {

const char* CharacterModeName(CharacterMode mode) {
    switch (mode) {
        case CharacterMode::Default: return "Default";
        case CharacterMode::Uncontrolled: return "Uncontrolled";
        case CharacterMode::Fight: return "Fight";
        case CharacterMode::Gun: return "Gun";
        case CharacterMode::Grenade: return "Grenade";
        case CharacterMode::Car: return "Car";
        case CharacterMode::Bike: return "Bike";
        case CharacterMode::Bicycle: return "Bicycle";
        case CharacterMode::Gyroboard: return "Gyroboard";
        case CharacterMode::Helicopter: return "Helicopter";
        case CharacterMode::Climb: return "Climb";
        case CharacterMode::Rope: return "Rope";
        case CharacterMode::Fly: return "Fly";
    }
    // Reached only by a value outside the enumerators, such as 13 cast to the type. With no
    // default case, compilers can warn when a new mode is not handled.
    return "Unknown";
}

}  // namespace App::Player
