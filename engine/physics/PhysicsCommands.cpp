/*
 * Registers a console command that finds an object by its first argument, reads three numbers and
 * sets them as the velocity of its body.
 */
#include "engine/physics/PhysicsCommands.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

namespace Engine {

void RegisterPhysicsConsoleCommands() {
    Console::Register({"velocity", "NAME VX VY VZ", "sets the velocity of an object's body (m/s)", [](ConsoleCall& c) {
                           GameObject* o = c.Object(0);
                           if (!o) return false;
                           Vec3 v(0.0f);
                           // All three components must parse before the body is touched, so a bad
                           // VZ changes nothing.
                           if (!c.Float(1, "VX", v.x) || !c.Float(2, "VY", v.y) || !c.Float(3, "VZ", v.z)) return false;
                           auto* body = o->GetComponent<Rigidbody>();
                           if (!body) return c.Fail(fmt::format("'{}' has no body", o->Name()));
                           // A kinematic body is driven by its pose, not by a velocity, so the
                           // command reports a failure instead.
                           if (body->IsKinematic()) return c.Fail(fmt::format("'{}' has a kinematic body", o->Name()));
                           body->WakeUp();
                           body->SetVelocity(v);
                           return true;
                       }});
}

}  // namespace Engine
