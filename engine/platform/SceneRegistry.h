#pragma once
// The game's scene list: scenes by name and by build position. Builders (and optional preparation steps,
// each run in a frame of its own during an asynchronous load) are registered by content at start-up.
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SceneDefinition {
    std::string name;
    int buildIndex = -1;  // position in the build list; -1: loadable by name only
    SceneBuilder builder;
    // Work done before the builder runs (loading data, baking), one step per frame when loading
    // asynchronously, all at once when loading synchronously.
    std::vector<std::function<void()>> preparation;
};

class SceneRegistry {
public:
    // Replaces an earlier scene of the same name. A second scene at a taken build position takes the
    // position over (logged).
    static void Register(SceneDefinition definition);
    static void Register(std::string name, int buildIndex, SceneBuilder builder) {
        Register(SceneDefinition{std::move(name), buildIndex, std::move(builder), {}});
    }
    static void Unregister(std::string_view name);
    static const SceneDefinition* Find(std::string_view name);
    static const SceneDefinition* Find(int buildIndex);
    static std::vector<std::string> Names();  // in byte order
};

}  // namespace Engine
