/*
 * Registers the content's scenes and loads one by name. The name is looked up in the registry
 * first, so an unknown one ends in an error message and not in a load; RegisterScenes therefore
 * has to run before LoadSceneByName.
 */
#include "app/Scenes.h"

#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"
#include "content/scenes/ScenePanels.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

namespace App::Main {

void RegisterScenes(Engine::World& world) { Content::RegisterAllContent(world); }

std::string DefaultScene(bool windowed) {
    return windowed ? Content::Scenes::MenuSceneName : Content::City::CitySceneName;
}

bool LoadSceneByName(Engine::World& world, const std::string& name) {
    if (!Engine::SceneRegistry::Find(name)) {
        std::string names;
        // Puts the separator before each name but the first: "a, b, c".
        for (const std::string& n : Engine::SceneRegistry::Names()) names += (names.empty() ? "" : ", ") + n;
        Engine::Log::Error("Unknown scene '{}'; known scenes: {}.", name, names);
        return false;
    }
    return Engine::SceneLoader::Of(world).LoadScene(name);
}

}  // namespace App::Main
