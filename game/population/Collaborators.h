#pragma once
// Looking up collaborators that a scene or a character may not carry yet (behaviour modules of other
// areas, optional services). A miss is quiet: the caller skips what it would have done, and the first
// miss of each kind writes one information line, so a missing piece shows in the log without flooding it.
#include <string_view>

namespace App::Spawn {

// Writes "<what> is not available: <consequence>" once per `what` for the process.
void NoteMissingOnce(std::string_view what, std::string_view consequence);

}  // namespace App::Spawn
