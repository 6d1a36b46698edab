#pragma once
namespace Content::Characters {

// Adds "hero" to the headless state dump: position, velocity, grounded, mode.
void RegisterHeroStateDump();

}  // namespace Content::Characters
