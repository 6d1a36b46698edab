#pragma once
// How a person reacts to the hero: a Brave one fights back, a Fearful one runs away, a Policeman goes
// after a wanted hero as well. Values are stored in templates; they never change.
#include <optional>
#include <string_view>

namespace App::AI {

enum class AITemperament : int { Brave = 0, Fearful = 1, Policeman = 2 };

// "Brave", "Fearful", "Policeman"; "" for a value outside the enumeration.
std::string_view AITemperamentName(AITemperament temperament);
std::optional<AITemperament> ParseAITemperament(std::string_view name);

}  // namespace App::AI
