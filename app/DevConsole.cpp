/*
 * Connects the console's commands to the code that runs them. InstallDeveloperConsole registers
 * the commands and sets up the state dump in a world, so it has to come before a line that uses
 * them. RunScriptCommands gives an input player a sink that sends the script's commands through
 * RunConsoleLine.
 */
#include "app/DevConsole.h"
#include "content/controls/TouchLayout.h"

#include "content/scenes/CityPeople.h"
#include "content/scenes/StreetTraffic.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/input/InputPlayer.h"
#include "engine/physics/PhysicsCommands.h"
#include "engine/platform/PlatformCommands.h"
#include "game/ai/AICommands.h"
#include "game/core/CoreCommands.h"
#include "game/core/ObjectsStateDump.h"
#include "game/economy/SaveCommands.h"
#include "game/gui/GuiCommands.h"
#include "game/gui/HudCommands.h"
#include "game/gui/rewards/RewardCommands.h"
#include "game/player/BodyCommands.h"
#include "game/player/CrimeCommands.h"
#include "game/player/PlayerCommands.h"
#include "game/population/PopulationCommands.h"
#include "game/population/RespawnCommands.h"
#include "game/publisher/PublisherCommands.h"

#include <fmt/format.h>

namespace App::Main {

namespace {

// Each area's commands; a new area adds its Register...Commands() call here.
void RegisterAllCommands() {
    Engine::RegisterCoreConsoleCommands();
    Engine::RegisterPlatformConsoleCommands();
    Engine::RegisterPhysicsConsoleCommands();
    App::RegisterCoreCommands();
    App::Player::RegisterPlayerCommands();
    App::Player::RegisterBodyCommands();
    App::Player::RegisterCrimeCommands();
    App::Spawn::RegisterRespawnCommands();
    App::SaveSystem::RegisterSaveCommands();
    Kovra::RegisterPublisherCommands();
    App::GUI::RegisterGuiCommands();
    App::Spawn::RegisterPopulationCommands();
    App::AI::RegisterAICommands();
    Content::Scenes::RegisterPeopleCommands();
    Content::Controls::RegisterTouchControlsDump();
    Kovra::RegisterRewardCommands();
    App::GUI::RegisterHudCommands();
    Content::Scenes::RegisterTrafficCommands();
}

}  // namespace

void InstallDeveloperConsole(Engine::World& world) {
    // A function-local static runs its initialiser once per process; the comma expression makes
    // the void call yield true. A later call, perhaps with another world, skips the registration
    // but still installs the dump below.
    static const bool registered = (RegisterAllCommands(), true);
    (void)registered;
    App::ObjectsStateDump::Install(world);
}

bool RunConsoleLine(Engine::World& world, std::string_view line, std::string_view origin) {
    bool ok = true;
    // Execute has finished the line before the results are looked at, so a failure found here
    // stops nothing. An empty list of results counts as success.
    for (const Engine::ConsoleResult& r : Engine::Console::Execute(world, line, origin)) ok = ok && r.ok;
    return ok;
}

void RunScriptCommands(Engine::InputPlayer& player, Engine::World& world) {
    // The sink refers to the world, which must outlive its use. The result is dropped, so a failed
    // command does not end the script here.
    player.SetCommandSink([&world](const Engine::InputScriptLine& line, const Engine::InputScript& script) {
        RunConsoleLine(world, line.name, fmt::format("{}:{}", script.source, line.sourceLine));
    });
}

}  // namespace App::Main
