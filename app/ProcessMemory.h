#pragma once
// The game process's resident memory, for the headless run's memory report (`--memory-every N`).

namespace App::Main {

// Resident set size in KiB, or -1 where the system does not tell (only Linux's /proc is read).
long ResidentKiB();

}  // namespace App::Main
