/*
 * Stores callbacks under increasing ids and runs them from a snapshot of those ids, looking each
 * one up again before its call.
 */
#include "engine/ui/ActionList.h"

#include <algorithm>

namespace Engine {

uint64_t ActionList::Add(Action action) {
    // 0 marks a refused empty function; real ids start at 1.
    if (!action) return 0;
    actions.emplace_back(nextId, std::move(action));
    return nextId++;
}

bool ActionList::Remove(uint64_t id) {
    return std::erase_if(actions, [&](const auto& a) { return a.first == id; }) > 0;
}

void ActionList::Invoke() {
    std::vector<uint64_t> ids;
    ids.reserve(actions.size());
    for (const auto& a : actions) ids.push_back(a.first);
    for (uint64_t id : ids) {
        auto it = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.first == id; });
        if (it == actions.end()) continue;
        Action fn = it->second;  // the list may change while it runs
        fn();
    }
}

}  // namespace Engine
