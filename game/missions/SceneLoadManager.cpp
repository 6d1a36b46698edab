/*
 * Funnels every load request, by name or by build index, into the coroutine Run, which shows the
 * screen, starts the load and copies its progress to the bar once per frame. The loading flag lets
 * one load through at a time.
 */
#include "game/missions/SceneLoadManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"
#include "engine/ui/Slider.h"

#include <memory>

namespace App::Levels {

void SceneLoadManager::LoadMainMenu() { PlayLoading(std::string(MenuSceneName)); }
void SceneLoadManager::LoadGame() { PlayLoading(std::string(CitySceneName)); }
void SceneLoadManager::LoadGame(int index) { PlayLoading(index); }

void SceneLoadManager::PlayLoading(const std::string& NameLevel) { StartRoutine(Run(NameLevel, -1)); }
void SceneLoadManager::PlayLoading(int intLevel) { StartRoutine(Run({}, intLevel)); }

void SceneLoadManager::ShowScreen() {
    if (Engine::GameObject* screen = LoadingGO.Get()) screen->SetActive(true);
    else if (Engine::Slider* bar = loadingUI.Get()) bar->Owner().SetActive(true);
}

// The name is taken by value because the coroutine outlives the caller's string; an index of -1
// means that the name counts.
Engine::Routine SceneLoadManager::Run(std::string name, int index) {
    if (loading) co_return;  // a second press while loading changes nothing
    loading = true;
    ShowScreen();
    Engine::SceneLoader& loader = Engine::SceneLoader::Of(GetWorld());
    std::shared_ptr<Engine::SceneLoadOperation> op =
        index >= 0 ? loader.LoadSceneAsync(index) : loader.LoadSceneAsync(name);
    if (!op) {  // unknown scene (logged by the loader): stay where we are
        loading = false;
        co_return;
    }
    for (;;) {
        // loading stays true after success, so later requests to this object do nothing.
        if (op->IsDone()) {
            Engine::Log::Info("load done");
            co_return;
        }
        co_await Engine::WaitFrame{};
        progress = op->Progress();
        if (Engine::Slider* bar = loadingUI.Get()) bar->SetValue(progress);
    }
}

}  // namespace App::Levels
