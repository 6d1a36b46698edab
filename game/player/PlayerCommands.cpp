/*
 * Registers the hero's console commands, with a handler for each that parses its arguments, acts
 * on the world or the save and prints the outcome. "give gun" finds the gun's save record, takes
 * the cartridge counts from the call or from TemplateLoad, and only then marks the gun as owned
 * and saves it. "teleport" places the hero and stops his body. A handler returns false as soon as
 * an argument or lookup fails, before it changes the gun record or moves the hero.
 */
#include "game/player/PlayerCommands.h"

#include "game/core/GunType.h"
#include "game/core/InactiveInstantiate.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/GunSaveEntity.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveCommands.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/IWeapon.h"
#include "game/player/weapons/WeaponCommands.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

namespace App::Player {

namespace {

// The cartridges of a full gun and the reserve that comes with it, read from the launcher template of
// the catalogue the way the gun shop prices a purchase: a copy is built inactive (none of its logic
// runs), read and thrown away.
bool TemplateLoad(Engine::ConsoleCall& c, GunType type, int& ammo, int& reserve) {
    // The catalogue is optional in a scene. Each check up to the template's registration comes
    // before any object is created, so those failures leave nothing to clean up.
    auto* container = ServiceLocator::Get<TemplatesContainer>(false);
    const GunTemplatesAsset* guns = container ? container->GunTemplates() : nullptr;
    if (!guns) return c.Fail("there is no gun catalogue in this scene; give AMMO and RESERVE");
    const auto& launchers = guns->GetSortedWeaponLauncherTemplates();
    auto it = launchers.find(type);
    if (it == launchers.end())
        return c.Fail(fmt::format("the gun catalogue has no launcher for {}", GunTypeName(type)));
    if (!c.world.Templates().Has(it->second.path))
        return c.Fail(fmt::format("launcher template '{}' is not registered", it->second.path));
    // A temporary object to carry the InactiveInstantiate component; it is destroyed below whether
    // or not a gun is found.
    Engine::GameObject& maker = c.world.ActiveScene().CreateObject("~ConsoleTemplateReader~");
    auto& inactive = maker.AddComponent<Util::InactiveInstantiate>();
    Engine::GameObject* copy = inactive.InstantiateInactive(it->second.path);
    Weapons::IWeapon* weapon = nullptr;
    // Takes the first component that implements IWeapon; weapon stays null if there is no copy or
    // none of its components does.
    if (copy)
        for (const auto& comp : copy->Components())
            if ((weapon = dynamic_cast<Weapons::IWeapon*>(comp.get()))) break;
    // The numbers must be copied out before the copy is destroyed. After that, weapon only tells
    // whether a gun was found and must not be dereferenced.
    if (weapon) {
        ammo = weapon->GetAmmo();
        reserve = weapon->GetAmmoCommonReserve();
    }
    // Between frames nothing runs on these objects, so they can go at once.
    if (Engine::GameObject* holder = inactive.inactiveParent.Get()) c.world.DestroyImmediate(holder);
    if (copy) c.world.DestroyImmediate(copy);
    c.world.DestroyImmediate(&maker);
    if (!weapon) return c.Fail(fmt::format("launcher template '{}' carries no gun", it->second.path));
    return true;
}

}  // namespace

void RegisterPlayerCommands() {
    RegisterWeaponCommands();
    Engine::Console::Register(
        {"give gun", "TYPE [AMMO RESERVE]", "owns a gun as a purchase would, free; cartridges from its template",
         [](Engine::ConsoleCall& c) {
             SaveSystem::PlayerSaveEntity* p = SaveSystem::ConsolePlayerSave(c);
             if (!p) return false;
             SaveSystem::GunSaveEntity* gun = SaveSystem::ConsoleGunSave(c, *p, 0, false);
             if (!gun) return false;
             int ammo = 0, reserve = 0;
             // AMMO and RESERVE come as a pair: "give gun TYPE 30" fails, while "give gun TYPE 30
             // 90" skips the catalogue and so works in scenes without one.
             if (c.Has(1)) {
                 if (!c.Int(1, "AMMO", ammo)) return false;
                 if (!c.Has(2)) return c.Fail("give AMMO and RESERVE together");
                 if (!c.Int(2, "RESERVE", reserve)) return false;
                 if (ammo < 0 || reserve < 0) return c.Fail("AMMO and RESERVE must be >= 0");
             } else if (!TemplateLoad(c, gun->GunType, ammo, reserve)) {
                 return false;
             }
             // All arguments have been checked by now, so a rejected call leaves these fields as
             // they were.
             gun->buyed = true;
             gun->ammo = ammo;
             gun->ammoReserve = reserve;
             gun->Save(true);
             c.Print(fmt::format("{} owned, ammo {}, reserve {}", GunTypeName(gun->GunType), ammo, reserve));
             return true;
         }});

    Engine::Console::Register(
        {"teleport", "X Y Z [YAW]", "puts the hero at a point, at rest, facing YAW degrees",
         [](Engine::ConsoleCall& c) {
             Engine::Vec3 p(0.0f);
             if (!c.Float(0, "X", p.x) || !c.Float(1, "Y", p.y) || !c.Float(2, "Z", p.z)) return false;
             Engine::GameObject* hero = c.world.FindWithTag(Tags::Player);
             if (!hero) return c.Fail("there is no hero in this scene");
             // Read before the optional argument so that leaving YAW out keeps the current
             // heading. Pitch and roll are set to 0 either way.
             float yaw = hero->GetTransform().EulerAngles().y;
             if (c.Has(3) && !c.Float(3, "YAW", yaw)) return false;
             // Moving the transform moves the body before the next step.
             hero->GetTransform().SetPositionAndRotation(p, Engine::EulerToQuat(Engine::Vec3(0.0f, yaw, 0.0f)));
             // Without this a hero teleported in mid-fall would keep falling at his old speed. A
             // kinematic body is not moved by its velocity, so it is skipped.
             if (auto* body = hero->GetComponent<Engine::Rigidbody>(); body && !body->IsKinematic()) {
                 body->SetVelocity(Engine::Vec3(0.0f));
                 body->SetAngularVelocity(Engine::Vec3(0.0f));
             }
             c.Print(fmt::format("hero at ({}, {}, {}), yaw {}", p.x, p.y, p.z, yaw));
             return true;
         }});
}

}  // namespace App::Player
