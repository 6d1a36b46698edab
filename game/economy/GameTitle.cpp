/*
 * Converts editions to names and back through one table indexed by the enum's value, so Names must
 * keep the enum's order. Out-of-range values give an empty view; parsing is case-sensitive.
 */
#include "game/economy/GameTitle.h"

#include <array>

namespace App {
namespace {
constexpr std::array<std::string_view, 5> Names = {"Unspecified", "Varro", "Kelpie", "Tallow", "Brassik"};
}

std::string_view GameTitleName(GameTitle title) {
    const int v = static_cast<int>(title);
    return v >= 0 && v < static_cast<int>(Names.size()) ? Names[static_cast<size_t>(v)] : std::string_view{};
}

std::optional<GameTitle> ParseGameTitle(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<GameTitle>(i);
    return std::nullopt;
}

}  // namespace App
