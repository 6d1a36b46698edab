#pragma once
// The developer console's wiring: every area's commands and state-dump entries, registered once, and
// the three places that run commands (the window's overlay, `cmd` lines of input scripts, --exec).
#include <string_view>

namespace Engine {
class InputPlayer;
class World;
}  // namespace Engine

namespace App::Main {

// Registers every area's console commands (idempotent) and installs the state dump's watchers in the
// world. Call before the scene loads.
void InstallDeveloperConsole(Engine::World& world);
// Runs a line of commands ("a; b") from `origin`; false when any of them failed.
bool RunConsoleLine(Engine::World& world, std::string_view line, std::string_view origin);
// Runs the script's `cmd` lines in the console, reported as "<script>:<line>".
void RunScriptCommands(Engine::InputPlayer& player, Engine::World& world);

}  // namespace App::Main
