/*
 * Puts the hero's respawn within reach of the console and its count into the state dump. Both look
 * the respawner up when they run, so a scene without one makes the command fail and leaves the
 * dump entry out.
 */
#include "game/population/RespawnCommands.h"

#include "game/core/ServiceLocator.h"
#include "game/population/PlayerRespawner.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace App::Spawn {

void RegisterRespawnCommands() {
    Engine::Console::Register(
        {"respawn", "",
         "respawns the hero now: the police station while busted, else the hospital; time "
         "scale 1",
         [](Engine::ConsoleCall& c) {
             auto* respawner = ServiceLocator::Get<PlayerRespawner>(false);
             if (!respawner) return c.Fail("there is no PlayerRespawner in this scene");
             // Respawn leaves the time scale alone, so without this the game would stay frozen
             // after a panel had stopped it.
             c.world.GetTime().SetTimeScale(1.0f);
             respawner->Respawn();
             // With no hero the printed position stays at the origin.
             Engine::Vec3 at(0.0f);
             if (Engine::GameObject* hero = respawner->player.Get()) at = hero->GetTransform().Position();
             c.Print(fmt::format("respawn {} at ({:.1f}, {:.1f}, {:.1f})", respawner->respawnCount, at.x, at.y, at.z));
             return true;
         }});

    Engine::RegisterStateDump("hero/respawns", [](Engine::World&, Engine::StateDumpSink& out) {
        if (const auto* respawner = ServiceLocator::Get<PlayerRespawner>(false))
            out.Set("hero/respawns", respawner->respawnCount);
    });
}

}  // namespace App::Spawn
