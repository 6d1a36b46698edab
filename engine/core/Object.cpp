/*
 * Gives every Object a slot in one shared table, so an id resolves by an index lookup and a
 * generation comparison; destruction frees the slot for a later constructor to reuse.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 means none
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

Table& Objects() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = Objects();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    objectId = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = Objects();
    Slot& s = t.slots[objectId.index];
    s.object = nullptr;
    // Ids handed out earlier stop matching even after the slot is reused: {5, 1} fails once slot 5
    // is at generation 2.
    ++s.generation;
    // After wrapping, skips 0, the generation of a default ObjectId.
    if (s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(objectId.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    Table& t = Objects();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() { return Objects().live; }

}  // namespace Engine
