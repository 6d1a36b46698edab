#include "app/Scenes.h"

#include "content/testscene/TestScene.h"
#if defined(HAVE_SC_CONTENT_CITY) && defined(HAVE_SC_CONTENT_HERO)
#include "content/city/CitySceneBuilder.h"
#include "content/hero/HeroTemplate.h"
#define SC_APP_CITY 1
#endif
#if defined(SC_APP_CITY) && defined(HAVE_SC_CONTENT_CONTROLS)
#include "content/controls/TouchLayout.h"
#define SC_APP_TOUCH 1
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

namespace App::Main {

void RegisterScenes() {
    Engine::SceneRegistry::Register(Content::TestSceneName, -1, Content::BuildTestScene);
#ifdef SC_APP_CITY
    Content::Hero::RegisterHero();
    // The city as generated, with the hero at his start marker and the follow camera.
    Content::City::RegisterCityScene();
    if (const Engine::SceneDefinition* city = Engine::SceneRegistry::Find(Content::City::CitySceneName)) {
        Engine::SceneDefinition withHero = *city;
        Engine::SceneBuilder buildCity = city->builder;
        withHero.builder = [buildCity](Engine::Scene& scene) {
            if (buildCity) buildCity(scene);
            Content::Hero::PlaceHero(scene);
#ifdef SC_APP_TOUCH
            Content::Controls::BuildTouchControls(scene);
#endif
        };
        Engine::SceneRegistry::Register(std::move(withHero));
    }
#endif
}

std::string DefaultScene() {
    // The city when it is built in, else the small test scene.
    if (Engine::SceneRegistry::Find("SmallCity (Simple)")) return "SmallCity (Simple)";
    return Content::TestSceneName;
}

bool LoadSceneByName(Engine::World& world, const std::string& name) {
    if (!Engine::SceneRegistry::Find(name)) {
        std::string names;
        for (const std::string& n : Engine::SceneRegistry::Names()) names += (names.empty() ? "" : ", ") + n;
        Engine::Log::Error("Unknown scene '{}'; known scenes: {}.", name, names);
        return false;
    }
    return Engine::SceneLoader::Of(world).LoadScene(name);
}

}  // namespace App::Main
