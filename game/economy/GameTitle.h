#pragma once
// Which edition of the game a build is. The value picks the root key of the player's save.
#include <optional>
#include <string_view>

namespace App {

enum class GameTitle : int { Unspecified = 0, Varro = 1, Kelpie = 2, Tallow = 3, Brassik = 4 };

std::string_view GameTitleName(GameTitle title);
std::optional<GameTitle> ParseGameTitle(std::string_view name);

}  // namespace App
