#include "content/scenes/CityScene.h"

#include "content/characters/HeroTemplate.h"
#include "content/scenes/CityServices.h"
#include "content/scenes/ScenePanels.h"
#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"
#include "content/scenes/CrossHair.h"

#include "engine/core/Scene.h"
#include "engine/platform/SceneRegistry.h"

namespace Content::Scenes {

void BuildPlayableCity(Engine::Scene& scene) {
    BuildCityServices(scene);
    City::BuildCityScene(scene);
    PlaceCrossHair(scene);
    Characters::PlaceHero(scene);
    Controls::BuildTouchControls(scene);
    BuildCityPanels(scene);
}

void RegisterCityScene() {
    // The bare city's definition brings the preparation steps (generation, navmesh) of an async load.
    City::RegisterCityScene();
    const Engine::SceneDefinition* city = Engine::SceneRegistry::Find(City::CitySceneName);
    Engine::SceneDefinition playable = *city;
    playable.builder = BuildPlayableCity;
    Engine::SceneRegistry::Register(std::move(playable));
}

}  // namespace Content::Scenes
