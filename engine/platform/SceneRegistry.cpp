/*
 * Keeps the process-wide scene definitions in two maps, one from name to definition and one from
 * build position to name. A lookup by position goes through the name, so the definition is stored
 * once. Registering and unregistering update both maps together, which keeps each position with at
 * most one scene.
 */
#include "engine/platform/SceneRegistry.h"

#include "engine/core/Log.h"

#include <map>
#include <memory>

namespace Engine {

namespace {
// Definitions are held by pointer so that a Find() result stays valid while other scenes register.
std::map<std::string, std::shared_ptr<SceneDefinition>, std::less<>>& ByName() {
    // Created on first call, so registration works even during static initialisation. The
    // transparent comparison allows lookup by string_view without building a string.
    static std::map<std::string, std::shared_ptr<SceneDefinition>, std::less<>> scenes;
    return scenes;
}
std::map<int, std::string>& ByIndex() {
    static std::map<int, std::string> indices;
    return indices;
}
}  // namespace

void SceneRegistry::Register(SceneDefinition definition) {
    if (definition.name.empty()) {
        Log::Error("A scene without a name cannot be registered.");
        return;
    }
    // Drops an earlier scene of the same name along with its position: moving "Menu" from 3 to 5
    // frees 3.
    Unregister(definition.name);
    if (definition.buildIndex >= 0) {
        auto taken = ByIndex().find(definition.buildIndex);
        if (taken != ByIndex().end()) {
            Log::Warning("Scene '{}' takes build position {} from '{}'.", definition.name, definition.buildIndex,
                         taken->second);
            // The displaced scene can still be found by name but no longer claims the position.
            // This has to precede the overwrite below, which replaces the old name.
            if (auto old = ByName().find(taken->second); old != ByName().end()) old->second->buildIndex = -1;
        }
        ByIndex()[definition.buildIndex] = definition.name;
    }
    // Copied first because the move below empties the definition's own name.
    std::string name = definition.name;
    ByName()[name] = std::make_shared<SceneDefinition>(std::move(definition));
}

void SceneRegistry::Unregister(std::string_view name) {
    auto it = ByName().find(name);
    if (it == ByName().end()) return;
    if (it->second->buildIndex >= 0) {
        auto idx = ByIndex().find(it->second->buildIndex);
        if (idx != ByIndex().end() && idx->second == name) ByIndex().erase(idx);
    }
    ByName().erase(it);
}

// The pointer is valid until this name is unregistered or registered again, as the map holds the
// owning reference.
const SceneDefinition* SceneRegistry::Find(std::string_view name) {
    auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : it->second.get();
}

const SceneDefinition* SceneRegistry::Find(int buildIndex) {
    auto it = ByIndex().find(buildIndex);
    return it == ByIndex().end() ? nullptr : Find(it->second);
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [n, d] : ByName()) names.push_back(n);
    return names;
}

}  // namespace Engine
