/*
 * Registers three console commands and the save part of the state dump, all working on the live
 * entities held by the scene's SaveEntities. A command first resolves what it needs through
 * ConsolePlayerSave and ConsoleGunSave; both record the failure on the call and return nullptr, so
 * the command only has to return false. Changes go into the in-memory field first and are then
 * written with Save(true), which is why a dump taken right after a command shows the new value.
 */
#include "game/economy/SaveCommands.h"

#include "game/core/GunType.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/SaveEntities.h"

#include "engine/core/Console.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace App::SaveSystem {

PlayerSaveEntity* ConsolePlayerSave(Engine::ConsoleCall& c) {
    auto* saves = ServiceLocator::Get<SaveEntities>(false);
    if (!saves) {
        c.Fail("there is no SaveEntities in this scene");
        return nullptr;
    }
    return &saves->PlayerSave();
}

GunSaveEntity* ConsoleGunSave(Engine::ConsoleCall& c, PlayerSaveEntity& player, size_t i, bool grenade) {
    std::optional<GunType> type = ParseGunType(c.Arg(i));
    // The kind has to match as well as the name: with `grenade` set a Pistol is refused, and
    // without it a Molotov is. Unknown is tested separately because it has no save entry to
    // return.
    if (!type || *type == GunType::Unknown || IsGrenadeKind(*type) != grenade) {
        std::string names;
        if (grenade) {
            for (GunType g : PlayerSaveEntity::GrenadeTypes)
                names += (names.empty() ? "" : ", ") + std::string(GunTypeName(g));
        } else {
            for (GunType g : PlayerSaveEntity::GunTypes)
                names += (names.empty() ? "" : ", ") + std::string(GunTypeName(g));
        }
        c.Fail(fmt::format("unknown {} '{}'; one of {}", grenade ? "throwable" : "gun", c.Arg(i), names));
        return nullptr;
    }
    return player.GetGunSave(*type);
}

namespace {

void RegisterSaveStateDump() {
    // Looks in the world being dumped and adds nothing when that has no SaveEntities. PlayerSave()
    // runs Init if needed, so the dump itself can be what loads the save.
    Engine::RegisterStateDump("save", [](Engine::World& world, Engine::StateDumpSink& out) {
        auto* saves = world.FindObjectOfType<SaveEntities>();
        if (!saves) return;
        const PlayerSaveEntity& p = saves->PlayerSave();
        out.Set("save/score", p.score);
        out.Set("save/armor", p.armor);
        out.Set("save/characterIndex", p.characterIndex);
        out.Set("save/colorIndex", p.colorIndex);
        for (const auto& [type, gun] : p.Guns()) {
            const std::string base = fmt::format("save/guns/{}/", GunTypeName(type));
            out.Set(base + "buyed", gun->buyed);
            out.Set(base + "ammo", gun->ammo);
            out.Set(base + "ammoReserve", gun->ammoReserve);
        }
    });
}

}  // namespace

void RegisterSaveCommands() {
    RegisterSaveStateDump();

    Engine::Console::Register(
        {"give money", "N", "adds N dollars to the player's save and saves it", [](Engine::ConsoleCall& c) {
             int n = 0;
             if (!c.Int(0, "N", n)) return false;
             PlayerSaveEntity* p = ConsolePlayerSave(c);
             if (!p) return false;
             // Added in 64 bits so the sum cannot overflow before it is clamped: 100 with N = -250
             // gives -150 and is stored as 0, while INT_MAX with N = 5 stays at INT_MAX.
             const long long sum = static_cast<long long>(p->score) + n;
             p->score = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
             p->Save(true);
             c.Print(fmt::format("money {}", p->score));
             return true;
         }});

    Engine::Console::Register(
        {"give grenade", "TYPE N", "adds N throwables (Grenade or Molotov) and saves them", [](Engine::ConsoleCall& c) {
             PlayerSaveEntity* p = ConsolePlayerSave(c);
             if (!p) return false;
             GunSaveEntity* gun = ConsoleGunSave(c, *p, 0, true);
             int n = 0;
             // The null test comes first, so a bad type is reported without also parsing N. Both
             // arguments are settled before the ammo changes.
             if (!gun || !c.Int(1, "N", n)) return false;
             const long long sum = static_cast<long long>(gun->ammo) + n;
             gun->ammo = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
             gun->Save(true);
             c.Print(fmt::format("{} carried {}", GunTypeName(gun->GunType), gun->ammo));
             return true;
         }});

    Engine::Console::Register(
        {"save", "", "saves the player and the settings and commits the store", [](Engine::ConsoleCall& c) {
             auto* saves = ServiceLocator::Get<SaveEntities>(false);
             if (!saves) return c.Fail("there is no SaveEntities in this scene");
             saves->PlayerSave().Save(true);
             saves->SettingsSave().Save(true);
             // Makes the same choice of store as SaveEntities::Init. The commit has to follow both
             // Save calls, or it would not cover what they write.
             Engine::PreferenceStore& store = saves->store ? *saves->store : Engine::PreferenceStore::Instance();
             store.Commit();
             c.Print(fmt::format("saved to '{}'", store.IsOpen() ? store.Path() : "memory"));
             return true;
         }});
}

}  // namespace App::SaveSystem
