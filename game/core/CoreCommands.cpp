/*
 * Registers the console's name for the hero and three commands that act on an object's Health.
 * Each command finds its Health first through HealthOf, then reads its other arguments, and
 * changes the health only once they are all good. A failed step ends the command with false; a
 * successful one prints the resulting health.
 */
#include "game/core/CoreCommands.h"

#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <utility>

namespace App {

namespace {

constexpr std::array<std::pair<const char*, int>, 5> DamageKindNames = {{
    {"Punch", DamageTypes::Punch},
    {"Shot", DamageTypes::Shot},
    {"HitByVehicle", DamageTypes::HitByVehicle},
    {"Laser", DamageTypes::Laser},
    {"Burn", DamageTypes::Burn},
}};

// Tries the names first, case-sensitively, then a number: "Shot" and "2" both give 2. `out` is
// written only on success.
bool DamageKind(Engine::ConsoleCall& c, size_t i, int& out) {
    const std::string& s = c.Arg(i);
    for (const auto& [name, value] : DamageKindNames)
        if (s == name) {
            out = value;
            return true;
        }
    int v = -1;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end-pointer test rejects trailing text, so "2x" fails although from_chars reads a 2; "6"
    // and "-1" fail the range. Kind 0 has no name and can be given only as a number.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0 && v <= DamageTypes::Burn) {
        out = v;
        return true;
    }
    return c.Fail(fmt::format("unknown damage kind '{}'; one of Punch, Shot, HitByVehicle, Laser, Burn, 0..5", s));
}

// Null tells the caller to stop and return false; a missing Health has already been reported here.
Util::Health* HealthOf(Engine::ConsoleCall& c, size_t i) {
    Engine::GameObject* o = c.Object(i);
    if (!o) return nullptr;
    auto* health = o->GetComponent<Util::Health>();
    if (!health) c.Fail(fmt::format("'{}' has no Health", o->Name()));
    return health;
}

std::string HealthText(Util::Health& h) {
    return fmt::format("'{}' health {}/{}{}", h.Owner().Name(), h.GetCurrentHealthNumeric(), h.maxHealth,
                       h.Dead() ? " (dead)" : "");
}

}  // namespace

void RegisterCoreCommands() {
    // The tag is searched inside the lambda, so the name follows whichever object carries the tag
    // at that moment.
    Engine::Console::RegisterName("hero", [](Engine::World& world) { return world.FindWithTag(Tags::Player); });

    Engine::Console::Register(
        {"damage", "NAME AMOUNT KIND", "hurts an object through its Health (armour first)", [](Engine::ConsoleCall& c) {
             Util::Health* h = HealthOf(c, 0);
             float amount = 0.0f;
             int kind = 0;
             // The || chain stops at the first bad argument, so later ones are not read.
             if (!h || !c.Float(1, "AMOUNT", amount) || !DamageKind(c, 2, kind)) return false;
             if (amount < 0.0f) return c.Fail("AMOUNT must be >= 0");
             h->ApplyDamage(amount, kind);
             c.Print(HealthText(*h));
             return true;
         }});
    Engine::Console::Register(
        {"heal", "NAME AMOUNT", "adds health up to the maximum (never revives)", [](Engine::ConsoleCall& c) {
             Util::Health* h = HealthOf(c, 0);
             float amount = 0.0f;
             if (!h || !c.Float(1, "AMOUNT", amount)) return false;
             if (amount < 0.0f) return c.Fail("AMOUNT must be >= 0");
             // Heal leaves a dead object at 0; the command still succeeds and prints "(dead)".
             h->Heal(amount);
             c.Print(HealthText(*h));
             return true;
         }});
    Engine::Console::Register({"kill", "NAME", "kills an object through its Health", [](Engine::ConsoleCall& c) {
                                   Util::Health* h = HealthOf(c, 0);
                                   if (!h) return false;
                                   h->Kill();
                                   c.Print(HealthText(*h));
                                   return true;
                               }});
}

}  // namespace App
