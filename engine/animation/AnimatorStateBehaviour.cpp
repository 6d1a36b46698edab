/*
 * Keeps one shared map from behaviour name to factory: Register adds or replaces an entry, and
 * Create runs the matching factory or returns null.
 */
#include "engine/animation/AnimatorStateBehaviour.h"

#include <map>

namespace Engine {

namespace {
// Built on first use, so registering from another file's static initialiser works.
std::map<std::string, AnimatorStateBehaviours::Factory, std::less<>>& Factories() {
    static std::map<std::string, AnimatorStateBehaviours::Factory, std::less<>> f;
    return f;
}
}  // namespace

void AnimatorStateBehaviours::Register(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<AnimatorStateBehaviour> AnimatorStateBehaviours::Create(std::string_view name) {
    auto& f = Factories();
    auto it = f.find(name);
    if (it == f.end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace Engine
