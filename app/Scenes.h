#pragma once
// The scenes the app can start, by name.
#include <string>

namespace Engine {
class World;
}

namespace App::Main {

// Registers every template and scene of the content with the world (once, before the first load).
void RegisterScenes(Engine::World& world);
// The scene a run starts in without --scene: the menu in a window, the city headless.
std::string DefaultScene(bool windowed);
// Logs an error listing the known scenes when the name is unknown.
bool LoadSceneByName(Engine::World& world, const std::string& name);

}  // namespace App::Main
