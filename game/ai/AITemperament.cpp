/*
 * Converts temperaments to names and back through one table.
 */
#include "game/ai/AITemperament.h"

#include <array>

namespace App::AI {

namespace {
// The index is the enum value: "Fearful" at 1 is AITemperament::Fearful. Reordering would break
// both directions. Parsing is case-sensitive.
constexpr std::array<std::string_view, 3> Names = {"Brave", "Fearful", "Policeman"};
}

std::string_view AITemperamentName(AITemperament temperament) {
    const int v = static_cast<int>(temperament);
    if (v < 0 || v >= static_cast<int>(Names.size())) return {};
    return Names[static_cast<size_t>(v)];
}

std::optional<AITemperament> ParseAITemperament(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<AITemperament>(i);
    return std::nullopt;
}

}  // namespace App::AI
