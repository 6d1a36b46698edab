#pragma once
// The hero's melee and rope parts: the attack zone in front of him and the point it moves to for a kick,
// the drawn rope and its reach, and the hit and rope sounds.
namespace Engine {
class GameObject;
}

namespace Content::Characters {

// Call on a hero root that already carries FightController and RopeController.
void AddFightAndRopeParts(Engine::GameObject& hero);

// Adds "hero/fight/stance" and "hero/rope/{active,target,speed}" to the state dump.
void RegisterFightAndRopeStateDump();

}  // namespace Content::Characters
