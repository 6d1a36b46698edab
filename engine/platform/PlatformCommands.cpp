/*
 * Registers a console command that reads its VALUE as the named kind and buffers it in the
 * process-wide preference store, where reads see it at once and a later commit writes it to disk.
 */
#include "engine/platform/PlatformCommands.h"

#include "engine/core/Console.h"
#include "engine/platform/PreferenceStore.h"

#include <fmt/format.h>

namespace Engine {

void RegisterPlatformConsoleCommands() {
    Console::Register(
        {"pref", "KEY int|float|string VALUE", "writes one entry of the preference store", [](ConsoleCall& c) {
             PreferenceStore& store = PreferenceStore::Instance();
             const std::string& key = c.Arg(0);
             const std::string& kind = c.Arg(1);
             if (key.empty()) return c.Fail("the key is empty");
             if (kind == "int") {
                 int v = 0;
                 // Leaving here, before the setter, means a rejected VALUE changes nothing in the
                 // store.
                 if (!c.Int(2, "VALUE", v)) return false;
                 store.SetInt(key, v);
             } else if (kind == "float") {
                 float v = 0.0f;
                 if (!c.Float(2, "VALUE", v)) return false;
                 store.SetFloat(key, v);
             } else if (kind == "string") {
                 store.SetString(key, c.Arg(2));
             } else {
                 return c.Fail(fmt::format("unknown kind '{}'; one of int, float, string", kind));
             }
             // Echoes the argument text as typed, not a value read back from the store.
             c.Print(fmt::format("{} {} = {}", kind, key, c.Arg(2)));
             return true;
         }});
}

}  // namespace Engine
