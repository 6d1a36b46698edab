#pragma once
// Stores and restores the local poses of a group of scene objects by snapshot name or index, in a
// SnapAsset: SnapToIndex records the objects as they stand, ApplySnap puts them back. An authoring and
// restoring tool; nothing in play calls it on its own.
#include "game/population/snap/SnapAsset.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Hero::Respawning::Snap {

struct SnappedObject {
    SnappedObject() = default;
    SnappedObject(std::string objectTid, Engine::GameObject* sceneObject)
        : tid(std::move(objectTid)), object(sceneObject) {}

    std::string tid;
    Engine::Handle<Engine::GameObject> object;  // an empty slot is skipped

    // The cached hash of tid; recomputed when tid has changed since.
    uint32_t Hash() const;

private:
    mutable std::string hashedTid;
    mutable uint32_t hash = 0;
    mutable bool hashed = false;
};

class GroupSnapperScript : public Engine::Component {
public:
    std::shared_ptr<SnapAsset> snapData;
    std::vector<SnappedObject> snappedObjects = std::vector<SnappedObject>(1);

    // The snapshot of that name; logs "Snap '{0}' was not found." and changes nothing when it is missing.
    void ApplySnap(std::string_view snapName);
    // Every object with a group and an item of that index takes the item's local pose; the rest stay.
    void ApplySnap(int snapIndex);
    // Records every object's local pose as item `index` of its group, adding the group or the item when
    // missing. A negative index records nothing.
    void SnapToIndex(int index);
};

}  // namespace Hero::Respawning::Snap
