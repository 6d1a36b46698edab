#pragma once
namespace Content::Hero {

// Adds "hero" to the headless state dump: position, velocity, grounded, mode.
void RegisterHeroStateDump();

}  // namespace Content::Hero
