#include "app/Scenes.h"

#include "content/testscene/TestScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <map>

namespace App::Main {
namespace {

struct Entry {
    int buildIndex;
    Engine::SceneBuilder builder;
};

std::map<std::string, Entry>& Known() {
    static std::map<std::string, Entry> known;
    return known;
}

}  // namespace

void RegisterScenes() {
    Known()[Content::TestSceneName] = {-1, Content::BuildTestScene};
}

std::string DefaultScene() { return Content::TestSceneName; }

bool LoadSceneByName(Engine::World& world, const std::string& name) {
    auto it = Known().find(name);
    if (it == Known().end()) {
        std::string names;
        for (auto& [n, e] : Known()) names += (names.empty() ? "" : ", ") + n;
        Engine::Log::Error("Unknown scene '{}'; known scenes: {}.", name, names);
        return false;
    }
    world.LoadScene(name, it->second.buildIndex, it->second.builder);
    return true;
}

}  // namespace App::Main
