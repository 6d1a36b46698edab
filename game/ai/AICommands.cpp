/*
 * Registers the "person" console command, which changes one person's AI settings while the game
 * runs. The handler finds the person, checks the value and then mostly writes plain fields;
 * AITransitions reads those fields on its next frame and switches modules itself. Only "place"
 * acts at once, on the transform, the agent and the body.
 */
#include "game/ai/AICommands.h"

#include "game/ai/AITransitions.h"
#include "game/ai/ShotAIModule.h"
#include "game/core/GunType.h"
#include "game/player/ShotController.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>

namespace App::AI {

namespace {

// Null means the command must stop. A failed object lookup adds no message here, while an object
// without AITransitions gets its own.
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
        {"person", "NAME temperament|burn|gun|place VALUE...",
         "a person's temperament (Brave, Fearful, Policeman), burning (on|off), gun (a GunType he carries, or "
         "Unknown), or place X Y Z (m: puts him there, on the mesh, keeping what he does)",
         [](Engine::ConsoleCall& c) {
             AITransitions* t = PersonOf(c);
             if (!t) return false;
             const std::string& what = c.Arg(1);
             const std::string& value = c.Arg(2);
             if (what == "temperament") {
                 const auto parsed = ParseAITemperament(value);
                 if (!parsed)
                     return c.Fail(fmt::format("unknown temperament '{}'; one of Brave, Fearful, Policeman", value));
                 // No module is switched here: OnFrame passes the new temperament to Decide on its
                 // next run.
                 t->temperament = *parsed;
             } else if (what == "burn") {
                 if (value != "on" && value != "off")
                     return c.Fail(fmt::format("burn takes on or off, not '{}'", value));
                 // Only the flag changes. OnFrame starts or ends the burning module from it, and
                 // stops his drivers first if he is driving.
                 t->burning = value == "on";
             } else if (what == "gun") {
                 const auto gun = ParseGunType(value);
                 if (!gun) return c.Fail(fmt::format("unknown gun '{}'", value));
                 ShotAIModule* shot = t->shotAIModule.Get();
                 if (!shot) return c.Fail("he has no shooting module");
                 const Player::ShotController* guns = t->shotController.Get();
                 // Unknown needs no carried gun because it stands for being unarmed: he then
                 // fights with his fists and drops no loot. Without a ShotController it is the one
                 // value accepted.
                 const bool carries = *gun == GunType::Unknown ||
                                      (guns && std::ranges::find(guns->GunTypes(), *gun) != guns->GunTypes().end());
                 if (!carries) return c.Fail(fmt::format("he carries no {}", value));
                 shot->gunType = *gun;
             } else if (what == "place") {
                 Engine::Vec3 at(0.0f);
                 // All three numbers are read before anything moves, so a bad Z leaves him where
                 // he was.
                 if (!c.Float(2, "X", at.x) || !c.Float(3, "Y", at.y) || !c.Float(4, "Z", at.z)) return false;
                 Engine::GameObject& root = t->ComponentsRoot();
                 root.GetTransform().SetPosition(at);
                 if (Engine::NavMeshAgent* agent = t->agent.Get()) agent->Warp(at);
                 // Speed from before the jump would carry him off the new spot. Kinematic bodies
                 // are left alone.
                 if (auto* body = root.GetComponent<Engine::Rigidbody>(); body && !body->IsKinematic())
                     body->SetVelocity(Engine::Vec3(0.0f));
                 c.Print(fmt::format("{} at {:.2f} {:.2f} {:.2f}", root.Name(), at.x, at.y, at.z));
                 // Returns before the shared message below, whose single value would show just the
                 // X.
                 return true;
             } else {
                 return c.Fail(fmt::format("unknown setting '{}'; one of temperament, burn, gun, place", what));
             }
             c.Print(fmt::format("{} {} {}", t->ComponentsRoot().Name(), what, value));
             return true;
         }});
}

}  // namespace App::AI
