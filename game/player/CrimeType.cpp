/*
 * Converts crime types to their names and back, so that text such as a console argument can select
 * one.
 */
#include "game/player/CrimeType.h"

#include <charconv>

namespace App::Player {

const char* CrimeTypeName(CrimeType type) {
    switch (type) {
        case CrimeType::KillPerson: return "KillPerson";
        case CrimeType::PunchPerson: return "PunchPerson";
        case CrimeType::ShotPerson: return "ShotPerson";
        case CrimeType::HitPersonByVehicle: return "HitPersonByVehicle";
        case CrimeType::StealVehicle: return "StealVehicle";
        case CrimeType::KillPersonGanster: return "KillPersonGanster";
    }
    return "";
}

// Names are tried first, then the whole text as a number. On failure out keeps its earlier value.
bool ParseCrimeType(std::string_view text, CrimeType& out) {
    for (int i = 0; i < CrimeTypeCount; ++i)
        if (text == CrimeTypeName(static_cast<CrimeType>(i))) {
            out = static_cast<CrimeType>(i);
            return true;
        }
    int value = -1;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end rejects trailing characters: "3" gives StealthVehicle's neighbour
    // HitPersonByVehicle, while "3x" and "6" fail.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value >= CrimeTypeCount) return false;
    out = static_cast<CrimeType>(value);
    return true;
}

}  // namespace App::Player
