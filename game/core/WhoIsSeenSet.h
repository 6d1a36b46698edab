#pragma once
// Roots already resolved in the current query, owned by the caller and cleared when a new query begins
// (e.g. once per physics step), so an entity with many colliders is counted once.
#include "engine/core/GameObject.h"

#include <cstdint>
#include <unordered_set>

namespace App {

class WhoIsSeenSet {
public:
    bool Contains(const Engine::GameObject& o) const { return ids.contains(Key(o)); }
    bool Insert(const Engine::GameObject& o) { return ids.insert(Key(o)).second; }
    void Clear() { ids.clear(); }
    size_t Size() const { return ids.size(); }
    void Reserve(size_t n) { ids.reserve(n); }

private:
    static uint64_t Key(const Engine::GameObject& o) {
        const Engine::ObjectId id = o.Id();
        return (static_cast<uint64_t>(id.generation) << 32) | id.index;
    }
    std::unordered_set<uint64_t> ids;
};

}  // namespace App
