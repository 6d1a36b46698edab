#pragma once
// "SmallCity (Simple)" as the game plays it: the generated city, the hero at his start marker with the
// follow camera, and the on-screen controls.
namespace Engine {
class Scene;
}

namespace Content::Scenes {

// Registers the city scene (build position 2) with the hero and the controls in its builder.
void RegisterCityScene();
// The builder itself: the city, then the hero, then the controls.
void BuildPlayableCity(Engine::Scene& scene);

}  // namespace Content::Scenes
