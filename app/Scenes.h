#pragma once
// The scenes the app can start, by name.
#include <string>

namespace Engine {
class World;
}

namespace App::Main {

// Registers every template and scene of the content with the world (once, before the first load).
void RegisterScenes(Engine::World& world);
std::string DefaultScene();
// Logs an error listing the known scenes when the name is unknown.
bool LoadSceneByName(Engine::World& world, const std::string& name);

}  // namespace App::Main
