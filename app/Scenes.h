#pragma once
// The scenes the app can start, by name.
#include <string>

namespace Engine {
class World;
}

namespace App::Main {

void RegisterScenes();
std::string DefaultScene();
// Logs an error listing the known scenes when the name is unknown.
bool LoadSceneByName(Engine::World& world, const std::string& name);

}  // namespace App::Main
