#pragma once
namespace Engine {

// `pref KEY int|float|string VALUE`: writes the process's preference store (committed with the frame).
// A save entity already loaded keeps its in-memory values; the next scene reads what was written.
void RegisterPlatformConsoleCommands();

}  // namespace Engine
