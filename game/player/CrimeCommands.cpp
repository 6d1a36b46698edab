/*
 * Puts the crime manager within reach of the developer console and the state dump. Each command
 * checks its argument first, then looks up the manager, changes it through its public methods and
 * prints the resulting status. The manager is looked up anew on each call, so the commands can be
 * registered without one and keep no pointer to it.
 */
#include "game/player/CrimeCommands.h"

#include "game/core/ServiceLocator.h"
#include "game/player/CrimeManager.h"

#include "engine/core/Console.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <string>

namespace App::Player {

namespace {

// Reports the failure itself when there is no manager, so callers only need to return false on
// nullptr.
CrimeManager* Crime(Engine::ConsoleCall& c) {
    CrimeManager* crime = ServiceLocator::Get<CrimeManager>(false);
    if (!crime) c.Fail("there is no CrimeManager in this scene");
    return crime;
}

// For example "criminality 110.0, 1 star", with ", busted" added during an arrest.
std::string Status(const CrimeManager& crime) {
    return fmt::format("criminality {:.1f}, {} star{}{}", crime.criminalityValue, crime.StarCount(),
                       crime.StarCount() == 1 ? "" : "s", crime.Busted() ? ", busted" : "");
}

}  // namespace

void RegisterCrimeCommands() {
    Engine::Console::Register(
        {"crime", "TYPE",
         "reports a crime: KillPerson, PunchPerson, ShotPerson, HitPersonByVehicle, "
         "StealVehicle, KillPersonGanster or 0..5",
         [](Engine::ConsoleCall& c) {
             CrimeType type = CrimeType::KillPerson;
             if (!ParseCrimeType(c.Arg(0), type)) {
                 // Built from the enumeration's own names, so the list in the message can't drift
                 // from what ParseCrimeType accepts by name.
                 std::string names;
                 for (int i = 0; i < CrimeTypeCount; ++i)
                     names += fmt::format("{}{}", i ? ", " : "", CrimeTypeName(static_cast<CrimeType>(i)));
                 return c.Fail(fmt::format("unknown crime '{}'; one of: {}", c.Arg(0), names));
             }
             CrimeManager* crime = Crime(c);
             if (!crime) return false;
             crime->MarkCrime(type);
             // The figure in brackets is the crime's full weight, not the actual change: at the
             // cap it still shows +110 for a killing while the criminality stays put.
             c.Print(fmt::format("{} (+{}): {}", CrimeTypeName(type), crime->Weight(type), Status(*crime)));
             return true;
         }});

    Engine::Console::Register(
        {"wanted", "N", "sets the criminality inside the band of N stars (0..4)", [](Engine::ConsoleCall& c) {
             int stars = 0;
             if (!c.Int(0, "N", stars)) return false;
             // Rejected here because CriminalityForStars would quietly clamp, turning 7 into 4
             // stars.
             if (stars < 0 || stars > CrimeManager::ThresholdCount)
                 return c.Fail(fmt::format("{} stars is outside 0..{}", stars, CrimeManager::ThresholdCount));
             CrimeManager* crime = Crime(c);
             if (!crime) return false;
             // Goes through SetCrime, so the stars printed next are already recounted from the new
             // value.
             crime->SetCrime(crime->CriminalityForStars(stars));
             c.Print(Status(*crime));
             return true;
         }});

    Engine::Console::Register({"bust", "",
                               "arrests the hero: the Busted panel, time scale 0, the respawn at the police station",
                               [](Engine::ConsoleCall& c) {
                                   CrimeManager* crime = Crime(c);
                                   if (!crime) return false;
                                   // Takes the same path as an arrest, so game time stands still
                                   // once this returns.
                                   crime->SetBusted(true);
                                   c.Print(Status(*crime));
                                   return true;
                               }});

    // Without a manager the dump has no crime entries at all, rather than zeros.
    Engine::RegisterStateDump("crime", [](Engine::World&, Engine::StateDumpSink& out) {
        const CrimeManager* crime = ServiceLocator::Get<CrimeManager>(false);
        if (!crime) return;
        out.Set("crime/value", crime->criminalityValue);
        out.Set("crime/stars", crime->StarCount());
        out.Set("crime/busted", crime->Busted());
    });
}

}  // namespace App::Player
