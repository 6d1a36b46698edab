/*
 * Registers two console commands whose handlers run at each later call and take their target
 * object from argument 0. One switches the object's RagdollHelper; the other applies an impulse to
 * a Rigidbody, chosen by that helper's state. Bad arguments or a missing component end a call
 * before anything is changed, and true is returned only once the action is done and printed.
 */
#include "game/player/BodyCommands.h"

#include "game/player/RagdollHelper.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

namespace App::Player {

void RegisterBodyCommands() {
    Engine::Console::Register({"ragdoll", "NAME on|off", "turns a character's ragdoll on (falls) or off (stands up)",
                               [](Engine::ConsoleCall& c) {
                                   Engine::GameObject* o = c.Object(0);
                                   if (!o) return false;
                                   auto* helper = o->GetComponent<RagdollHelper>();
                                   if (!helper) return c.Fail(fmt::format("'{}' has no ragdoll", o->Name()));
                                   const std::string& mode = c.Arg(1);
                                   // The match is exact and case-sensitive, so "On" is refused
                                   // instead of being taken as off.
                                   if (mode != "on" && mode != "off")
                                       return c.Fail(fmt::format("'{}' is neither on nor off", mode));
                                   helper->SetRagdolled(mode == "on");
                                   // The state is read back after the call, so the line shows what
                                   // the helper reports, not the word typed.
                                   c.Print(fmt::format("{}: {}", o->Name(), RagdollStateName(helper->state)));
                                   return true;
                               }});

    Engine::Console::Register(
        {"push", "NAME X Y Z", "an impulse (N s) on an object's body; a lying ragdoll's hips",
         [](Engine::ConsoleCall& c) {
             Engine::GameObject* o = c.Object(0);
             if (!o) return false;
             Engine::Vec3 impulse(0.0f);
             if (!c.Float(1, "X", impulse.x) || !c.Float(2, "Y", impulse.y) || !c.Float(3, "Z", impulse.z))
                 return false;
             Engine::Rigidbody* body = o->GetComponent<Engine::Rigidbody>();
             // Only the ragdolled state redirects the push. An empty pelvis handle leaves the
             // object's own body as the target, while hips without a Rigidbody make it null, which
             // the next check reports.
             if (auto* helper = o->GetComponent<RagdollHelper>(); helper && helper->state == RagdollState::ragdolled) {
                 if (Engine::GameObject* hips = helper->pelvis.Get()) body = hips->GetComponent<Engine::Rigidbody>();
             }
             if (!body) return c.Fail(fmt::format("'{}' has no rigid body", o->Name()));
             // Forces do not move a kinematic body, so without this check the command would report
             // a push that had no effect.
             if (body->IsKinematic())
                 return c.Fail(fmt::format("'{}' is moved by its animation or script, not pushed", o->Name()));
             // As an impulse the change of speed is impulse / mass: 150 N s on a 75 kg body adds 2
             // m/s.
             body->AddForce(impulse, Engine::ForceMode::Impulse);
             c.Print(fmt::format("{} pushed by ({}, {}, {}) N s", o->Name(), impulse.x, impulse.y, impulse.z));
             return true;
         }});
}

}  // namespace App::Player
