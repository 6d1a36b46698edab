/*
 * Stores which scene to load, then lets Begin show the page and start a routine that waits for the
 * load and hides the page again. The routine reads IsID and the matching id or name, so both
 * overloads set them before Begin. Begin returns the loading flag as the routine left it.
 */
#include "game/publisher/SceneComponent.h"

#include "engine/core/World.h"
#include "engine/platform/SceneLoader.h"

#include <memory>

namespace Kovra {

bool SceneComponent::LoadSceneAsync(int32_t id) {
    IsID = true;
    sceneID = id;
    return Begin();
}

bool SceneComponent::LoadSceneAsync(std::string_view name) {
    IsID = false;
    sceneName = std::string(name);
    return Begin();
}

bool SceneComponent::Begin() {
    if (Engine::GameObject* page = pag_Advise.Get()) page->SetActive(true);
    if (Engine::GameObject* keep = mysdk.Get(); keep && keep->Parent() == nullptr) GetWorld().DontDestroyOnLoad(*keep);
    // Set before the routine starts: without an operation the routine runs through without waiting
    // and clears the flag, and that false is what Begin returns.
    loading = true;
    StartRoutine(LoadRoutine());
    return loading;
}

Engine::Routine SceneComponent::LoadRoutine() {
    Engine::SceneLoader& loader = Engine::SceneLoader::Of(GetWorld());
    std::shared_ptr<Engine::SceneLoadOperation> op =
        IsID ? loader.LoadSceneAsync(sceneID) : loader.LoadSceneAsync(sceneName);
    if (op) {
        Engine::WaitUntil done{[op] { return op->IsDone(); }};
        co_await std::move(done);
    }
    // Looked up again after the wait, as the page may have gone with the old scene.
    if (Engine::GameObject* page = pag_Advise.Get()) page->SetActive(false);
    loading = false;
}

}  // namespace Kovra
