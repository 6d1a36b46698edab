#pragma once
// Loads scenes of the SceneRegistry into a world, at once or spread over frames.
//
//   auto& loader = Engine::SceneLoader::Of(world);
//   auto op = loader.LoadSceneAsync("Menu");
//   while (op && !op->IsDone()) { bar.value = op->Progress(); co_await Engine::WaitFrame{}; }
//
// An asynchronous load advances once per frame in phase 4b (after the routines): one preparation step
// per frame (at least `minimumFrames` frames in all), progress rising to 0.9; then, once activation is
// allowed, the scene replaces the active one at the end of that frame, progress becomes 1, the operation
// is done and Loaded is raised. Objects moved to the persistent scene (World::DontDestroyOnLoad)
// survive. Loads run one after another in the order they were asked for.
#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/SceneRegistry.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Scene;
class World;

class SceneLoadOperation {
public:
    float Progress() const { return progress; }  // 0..1; 1 only once done
    bool IsDone() const { return done; }
    const std::string& SceneName() const { return definition.name; }
    int BuildIndex() const { return definition.buildIndex; }
    // While false, the load stops at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;
    // Raised once when the scene has replaced the active one (after its creation calls).
    Event<Scene&> Completed;

private:
    friend class SceneLoader;
    SceneDefinition definition;
    size_t stepsDone = 0;
    int framesDone = 0;
    float progress = 0.0f;
    bool activating = false;
    bool done = false;
};

class SceneLoader : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::SceneLoading;
    explicit SceneLoader(World& world);
    // The world's loader, added on first use.
    static SceneLoader& Of(World& world);

    int minimumFrames = 2;  // frames an asynchronous load takes at least, so that a bar can move

    // Synchronous: runs the preparation at once and replaces the active scene now (between frames) or
    // at the end of the current frame (inside one). False (logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Asynchronous; nullptr (logged) for an unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    const std::string& ActiveSceneName() const;
    int ActiveSceneBuildIndex() const;
    bool Loading() const { return !queue.empty(); }

    // "Scene loaded": raised after every scene load of the world (through this loader or not), after the
    // new scene's creation calls.
    Event<Scene&> Loaded;

    void AfterFrame(float deltaTime) override;
    void SceneLoaded(Scene& scene) override;

private:
    bool Load(const SceneDefinition* def, const std::string& what);
    std::shared_ptr<SceneLoadOperation> LoadAsync(const SceneDefinition* def, const std::string& what);

    World* world;
    std::deque<std::shared_ptr<SceneLoadOperation>> queue;
};

}  // namespace Engine
