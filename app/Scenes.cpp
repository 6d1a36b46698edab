#include "app/Scenes.h"

#include "content/testscene/TestScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

namespace App::Main {

void RegisterScenes() {
    Engine::SceneRegistry::Register(Content::TestSceneName, -1, Content::BuildTestScene);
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
