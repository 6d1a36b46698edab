#pragma once
// The hero: the humanoid rig and animator, a capsule body, the controller, locomotion, animation handler
// and every mode component, tagged "Player" on the Player layer; and the follow camera that goes with
// him.
#include <string>

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Content::Hero {

inline constexpr const char* HeroTemplatePath = "Characters/Hero";

// Registers the hero template and the hero's state-dump contributor.
void RegisterHero();
// Fills `root` with the hero (the template's builder).
void BuildHero(Engine::GameObject& root);
// Places the hero at the "PlayerInitPosition" marker (the origin when there is none, with a warning),
// with the follow camera and the tilt lever; returns the hero.
Engine::GameObject* PlaceHero(Engine::Scene& scene);

}  // namespace Content::Hero
