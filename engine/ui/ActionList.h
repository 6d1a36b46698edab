#pragma once
// The click actions of a button: add (returns an id), remove by id, clear, invoke in the order added.
// An action may add, remove or clear actions while the list runs: removed ones not yet called are
// skipped, added ones run from the next invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class ActionList {
public:
    using Action = std::function<void()>;

    uint64_t Add(Action action);
    bool Remove(uint64_t id);
    void Clear() { actions.clear(); }
    size_t Count() const { return actions.size(); }
    void Invoke();

private:
    std::vector<std::pair<uint64_t, Action>> actions;
    uint64_t nextId = 1;
};

}  // namespace Engine
