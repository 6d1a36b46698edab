#pragma once
// Replaces the current scene by another while a loading bar follows the progress. A service of the menu
// and city scenes; the play button loads the city, the pause menu's menu button the menu.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace Engine {
class GameObject;
class Slider;
}  // namespace Engine

namespace App::Levels {

class SceneLoadManager : public Engine::Component {
public:
    static constexpr const char* MenuSceneName = "Menu";
    static constexpr const char* CitySceneName = "SmallCity (Simple)";
    static constexpr int MenuBuildIndex = 1;
    static constexpr int CityBuildIndex = 2;

    Engine::Handle<Engine::Slider> loadingUI;      // the bar, 0..1
    Engine::Handle<Engine::GameObject> LoadingGO;  // the loading screen; optional

    void LoadMainMenu();
    void LoadGame();
    void LoadGame(int index);
    void PlayLoading(const std::string& NameLevel);
    void PlayLoading(int intLevel);

    bool Loading() const { return loading; }
    float Progress() const { return progress; }  // what the bar shows

private:
    Engine::Routine Run(std::string name, int index);
    void ShowScreen();
    bool loading = false;
    float progress = 0.0f;
};

}  // namespace App::Levels
