#pragma once
namespace Content::Characters {

// Adds "hero/..." to the state dump: position, yaw, velocity (what the body really did over the last
// frame), grounded, mode, health, maxHealth, armor (0..1), energy (0..max), dead.
void RegisterHeroStateDump();

}  // namespace Content::Characters
