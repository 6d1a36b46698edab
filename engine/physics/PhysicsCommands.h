#pragma once
namespace Engine {

// `velocity NAME VX VY VZ`: sets the velocity (m/s, world axes) of the object's body, waking it.
void RegisterPhysicsConsoleCommands();

}  // namespace Engine
