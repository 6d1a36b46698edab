#pragma once
// The crimes a person's aggression tracker reports, each with its own weight in the crime manager.
#include <cstdint>
#include <string_view>

namespace App::Player {

enum class CrimeType : int32_t {
    KillPerson = 0,
    PunchPerson = 1,
    ShotPerson = 2,
    HitPersonByVehicle = 3,
    StealVehicle = 4,
    KillPersonGanster = 5,
};
inline constexpr int CrimeTypeCount = 6;

// "KillPerson", ...; "" for a value outside the enumeration.
const char* CrimeTypeName(CrimeType type);
// By name (case-sensitive) or by number 0..5; false for anything else.
bool ParseCrimeType(std::string_view text, CrimeType& out);

}  // namespace App::Player
