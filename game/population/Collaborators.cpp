/*
 * Remembers each reported `what` for the whole process, so repeats cost a lookup and no log line.
 */
#include "game/population/Collaborators.h"

#include "engine/core/Log.h"

#include <set>
#include <string>

namespace App::Spawn {

void NoteMissingOnce(std::string_view what, std::string_view consequence) {
    static std::set<std::string, std::less<>> noted;
    // Only `what` is the key: a later call with another consequence logs nothing.
    if (noted.find(what) != noted.end()) return;
    noted.emplace(what);
    Engine::Log::Info("{} is not available: {}", what, consequence);
}

}  // namespace App::Spawn
