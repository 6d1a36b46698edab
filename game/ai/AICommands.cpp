#include "game/ai/AICommands.h"

#include "game/ai/AITransitions.h"
#include "game/ai/ShotAIModule.h"
#include "game/core/GunType.h"
#include "game/player/ShotController.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <algorithm>

namespace App::AI {

namespace {

AITransitions* PersonOf(Engine::ConsoleCall& c) {
    Engine::GameObject* o = c.Object(0);
    if (!o) return nullptr;
    auto* t = o->GetComponentInChildren<AITransitions>(true);
    if (!t) c.Fail(fmt::format("'{}' is not a person with a behaviour", o->Name()));
    return t;
}

}  // namespace

void RegisterAICommands() {
    Engine::Console::Register(
        {"person", "NAME temperament|burn|gun VALUE",
         "a person's temperament (Brave, Fearful, Policeman), burning (on|off) or gun (a GunType he carries, or "
         "Unknown)",
         [](Engine::ConsoleCall& c) {
             AITransitions* t = PersonOf(c);
             if (!t) return false;
             const std::string& what = c.Arg(1);
             const std::string& value = c.Arg(2);
             if (what == "temperament") {
                 const auto parsed = ParseAITemperament(value);
                 if (!parsed)
                     return c.Fail(fmt::format("unknown temperament '{}'; one of Brave, Fearful, Policeman", value));
                 t->temperament = *parsed;
             } else if (what == "burn") {
                 if (value != "on" && value != "off")
                     return c.Fail(fmt::format("burn takes on or off, not '{}'", value));
                 t->burning = value == "on";
             } else if (what == "gun") {
                 const auto gun = ParseGunType(value);
                 if (!gun) return c.Fail(fmt::format("unknown gun '{}'", value));
                 ShotAIModule* shot = t->shotAIModule.Get();
                 if (!shot) return c.Fail("he has no shooting module");
                 const Player::ShotController* guns = t->shotController.Get();
                 const bool carries = *gun == GunType::Unknown ||
                                      (guns && std::ranges::find(guns->GunTypes(), *gun) != guns->GunTypes().end());
                 if (!carries) return c.Fail(fmt::format("he carries no {}", value));
                 shot->gunType = *gun;
             } else {
                 return c.Fail(fmt::format("unknown setting '{}'; one of temperament, burn, gun", what));
             }
             c.Print(fmt::format("{} {} {}", t->ComponentsRoot().Name(), what, value));
             return true;
         }});
}

}  // namespace App::AI
