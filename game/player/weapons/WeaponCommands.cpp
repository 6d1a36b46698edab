/*
 * Registers a console command that fires the hero's gun and two state dumps that report on the gun
 * and the grenades. Each callback finds the hero by tag when it runs and keeps nothing between
 * calls, so a hero created or replaced later is picked up. The command moves the shared virtual
 * target and then goes through ShotController::Control rather than calling the weapon, so the
 * controller still decides whether a shot happens.
 */
#include "game/player/weapons/WeaponCommands.h"

#include "game/core/GunType.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/IWeapon.h"
#include "game/player/ShotController.h"
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

namespace App::Player {

namespace {

ShotController* HeroShots(Engine::World& world) {
    Engine::GameObject* hero = world.FindWithTag(Tags::Player);
    return hero ? hero->GetComponent<ShotController>() : nullptr;
}

}  // namespace

void RegisterWeaponCommands() {
    Engine::Console::Register({"fire", "[AT...]",
                               "pulls the trigger of the hero's drawn gun once, at the crosshair's target, an object "
                               "(NAME) or a point (X Y Z)",
                               [](Engine::ConsoleCall& c) {
                                   ShotController* shots = HeroShots(c.world);
                                   if (!shots) return c.Fail("there is no hero with guns in this scene");
                                   Weapons::IWeapon* weapon = shots->GetWeapon();
                                   // These checks run from the general to the particular, and all
                                   // of them come before the target is moved, so a refused command
                                   // leaves the aim as it was.
                                   if (shots->gunType == GunType::Unknown || !weapon)
                                       return c.Fail("the hero holds no gun (the switch-weapon button selects one)");
                                   if (!shots->Running())
                                       return c.Fail(fmt::format("the hero's {} is not drawn", weapon->GetGunName()));
                                   // Leaves 0, 1 or 3 arguments: the current aim, an object name,
                                   // or a point.
                                   if (c.Count() == 2 || c.Count() > 3) return c.Fail("give NAME or X Y Z");
                                   Engine::GameObject* target = shots->virtualTarget.Get();
                                   // Without arguments a missing target is no error here, since
                                   // nothing has to be moved.
                                   if (c.Count() > 0 && !target)
                                       return c.Fail("there is no virtual target to aim with in this scene");
                                   if (c.Count() == 1) {
                                       Engine::GameObject* o = c.Object(0);
                                       if (!o) return false;
                                       // An object's origin is often at its feet, so the default
                                       // aim is one up vector above it. When its Health names a
                                       // target bone other than the object itself, the bone's
                                       // position replaces that point.
                                       Engine::Vec3 at = o->GetTransform().Position() + Engine::WorldUp();
                                       if (auto* health = o->GetComponent<Util::Health>())
                                           if (Engine::GameObject* bone = health->GetTargetBone(); bone && bone != o)
                                               at = bone->GetTransform().Position();
                                       target->GetTransform().SetPosition(at);
                                   } else if (c.Count() == 3) {
                                       Engine::Vec3 p(0.0f);
                                       // All three numbers are read into a local first, so a bad Z
                                       // does not leave the target half moved.
                                       if (!c.Float(0, "X", p.x) || !c.Float(1, "Y", p.y) || !c.Float(2, "Z", p.z))
                                           return false;
                                       // The target stays at this point after the command; nothing
                                       // here puts it back.
                                       target->GetTransform().SetPosition(p);
                                   }
                                   // The outcome is read from the controller's counter: 7 before
                                   // and 8 after prints "fired", 7 and 7 prints "did not fire".
                                   const int before = shots->shots;
                                   // A press this frame: a semi-automatic gun fires too.
                                   shots->Control(true, true);
                                   const bool fired = shots->shots != before;
                                   c.Print(fmt::format("{} {}, ammo {}, reserve {}", weapon->GetGunName(),
                                                       fired ? "fired" : "did not fire", weapon->GetAmmo(),
                                                       weapon->GetAmmoReserve()));
                                   // A shot that did not happen still counts as a successful
                                   // command; the printed text tells the two apart.
                                   return true;
                               }});

    Engine::RegisterStateDump("hero/weapon", [](Engine::World& world, Engine::StateDumpSink& out) {
        ShotController* shots = HeroShots(world);
        // Without a hero no entry is written at all, while a hero without a weapon gets ammo and
        // reserve as 0.
        if (!shots) return;
        out.Set("hero/weapon/type", GunTypeName(shots->gunType));
        Weapons::IWeapon* weapon = shots->GetWeapon();
        out.Set("hero/weapon/ammo", weapon ? weapon->GetAmmo() : 0);
        out.Set("hero/weapon/reserve", weapon ? weapon->GetAmmoReserve() : 0);
        // The cast gives null both for no weapon and for an IWeapon that is not a WeaponLauncher;
        // either one is reported as not reloading.
        auto* launcher = dynamic_cast<WeaponLauncher*>(weapon);
        out.Set("hero/weapon/reloading", launcher != nullptr && launcher->Reloading);
        out.Set("hero/weapon/drawn", shots->Running());
        out.Set("hero/weapon/shots", shots->shots);
    });
    Engine::RegisterStateDump("hero/grenade", [](Engine::World& world, Engine::StateDumpSink& out) {
        Engine::GameObject* hero = world.FindWithTag(Tags::Player);
        auto* grenades = hero ? hero->GetComponent<GrenadeThrowController>() : nullptr;
        if (!grenades) return;
        out.Set("hero/grenade/type", GunTypeName(grenades->gunType));
        out.Set("hero/grenade/throwing", grenades->Running());
        out.Set("hero/grenade/throws", grenades->Throws());
        // The last thrown object can be inactive by now, so the three `thrown` entries exist only
        // while it is active in the scene.
        if (Engine::GameObject* thrown = grenades->LastThrown(); thrown && thrown->ActiveInHierarchy()) {
            out.Set("hero/grenade/thrown/template", thrown->TemplatePath());
            out.Set("hero/grenade/thrown/position", thrown->GetTransform().Position());
            auto* body = thrown->GetComponent<Engine::Rigidbody>();
            // A grenade without a body still gets the entry, as zero velocity.
            out.Set("hero/grenade/thrown/velocity", body ? body->Velocity() : Engine::Vec3(0.0f));
        }
    });
}

}  // namespace App::Player
