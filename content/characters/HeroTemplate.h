#pragma once
// The hero ("Characters/Hero"): a humanoid character body (CharacterDef's defaults) with the controller,
// the mode components, the drivers, the navigator, the ragdoll and the loader, tagged "Player" on the
// Player layer; and, at placement, the follow camera and the tilt lever that go with him.
namespace Engine {
class GameObject;
class Scene;
class TemplateRegistry;
}  // namespace Engine

namespace Content::Characters {

inline constexpr const char* HeroTemplatePath = "Characters/Hero";

// Registers "Characters/Hero".
void RegisterHero(Engine::TemplateRegistry& templates);
// Fills `root` with the hero (the template's builder).
void BuildHero(Engine::GameObject& root);
// Places the hero at the "PlayerInitPosition" marker (the origin when there is none, with a warning),
// with the follow camera and the tilt lever; returns the hero, or nullptr (logged) when the world has no
// hero template.
Engine::GameObject* PlaceHero(Engine::Scene& scene);

}  // namespace Content::Characters
