/*
 * Turns scene definitions into load requests to the world, either immediately or through a queue
 * of operations. Each frame advances only the front operation: preparation first, then the request
 * to the world. The operation stays at the front until the world reports a loaded scene, which
 * finishes it and lets the next one start. Definitions are copied when a load is asked for, so
 * later registry changes do not reach it.
 */
#include "engine/platform/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {

namespace {
constexpr float PreparedProgress = 0.9f;  // where a load waits for activation
}

SceneLoader::SceneLoader(World& w) : world(&w) {}

SceneLoader& SceneLoader::Of(World& w) { return w.GetOrAddSystem<SceneLoader>(w); }

bool SceneLoader::Load(const SceneDefinition* def, const std::string& what) {
    if (!def) {
        Log::Error("Scene {} cannot be loaded: it is not in the scene list.", what);
        return false;
    }
    SceneDefinition copy = *def;  // the registry may change while the load runs
    for (auto& step : copy.preparation)
        if (step) step();
    world->LoadScene(copy.name, copy.buildIndex, copy.builder);
    return true;
}

bool SceneLoader::LoadScene(std::string_view name) {
    return Load(SceneRegistry::Find(name), fmt::format("'{}'", name));
}

bool SceneLoader::LoadScene(int buildIndex) {
    return Load(SceneRegistry::Find(buildIndex), fmt::format("at build position {}", buildIndex));
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(const SceneDefinition* def, const std::string& what) {
    if (!def) {
        Log::Error("Scene {} cannot be loaded: it is not in the scene list.", what);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->definition = *def;
    // The queue shares ownership with the caller, so the load goes on even if the returned handle
    // is dropped.
    queue.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
    return LoadAsync(SceneRegistry::Find(name), fmt::format("'{}'", name));
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
    return LoadAsync(SceneRegistry::Find(buildIndex), fmt::format("at build position {}", buildIndex));
}

const std::string& SceneLoader::ActiveSceneName() const { return world->ActiveScene().Name(); }
int SceneLoader::ActiveSceneBuildIndex() const { return world->ActiveScene().BuildIndex(); }

void SceneLoader::AfterFrame(float) {
    if (queue.empty()) return;
    SceneLoadOperation& op = *queue.front();
    if (op.activating) return;  // waiting for the end of the frame
    const size_t steps = op.definition.preparation.size();
    // There are at least as many frames as steps, so every step has had its turn before
    // activation, and never fewer than one, which keeps the division below valid. Three steps with
    // a minimum of 2 give 3 frames and progress 0.3, 0.6, 0.9; no steps give 0.45, 0.9.
    const int frames = std::max<int>(std::max(minimumFrames, 1), static_cast<int>(steps));
    if (op.framesDone < frames) {
        if (op.stepsDone < steps) {
            auto& step = op.definition.preparation[op.stepsDone++];
            if (step) step();
        }
        ++op.framesDone;
        op.progress = PreparedProgress * static_cast<float>(op.framesDone) / static_cast<float>(frames);
        return;  // activation comes in a later frame, so the bar shows the prepared state once
    }
    // A held operation stays at the front, so the loads queued behind it wait too.
    if (!op.allowSceneActivation) return;
    // Set before the request so that SceneLoaded() can match the scene to this operation and later
    // frames do not ask again.
    op.activating = true;
    world->LoadScene(op.definition.name, op.definition.buildIndex, op.definition.builder);
}

void SceneLoader::SceneLoaded(Scene& scene) {
    std::shared_ptr<SceneLoadOperation> finished;
    // A scene loaded while the front operation is still preparing leaves the queue alone. Once it
    // is activating, the next loaded scene completes it, even one with another name.
    if (!queue.empty() && queue.front()->activating) {
        finished = queue.front();
        queue.pop_front();
        if (finished->definition.name != scene.Name())
            Log::Warning("Loading scene '{}' was overtaken by a load of '{}'.", finished->definition.name,
                         scene.Name());
        finished->progress = 1.0f;
        finished->done = true;
        finished->activating = false;
    }
    // Handlers run after the operation is marked done and removed, so they see its final state and
    // can queue another load. The local pointer keeps the operation alive during the call.
    if (finished) finished->Completed.Invoke(scene);
    Loaded.Invoke(scene);
}

}  // namespace Engine
