/*
 * Copies local poses between scene objects and a shared snapshot asset, in both directions.
 * Recording walks the listed objects and writes each one's pose into the group with its tid,
 * creating the asset, group or item on demand. Restoring makes the same walk and writes the item
 * of the wanted index back to the transform. Recording adds no names, so restoring by name needs
 * the asset's name list filled separately.
 */
#include "game/population/snap/GroupSnapperScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Hero::Respawning::Snap {

uint32_t SnappedObject::Hash() const {
    // The flag covers the first call, when an empty tid would already equal the empty hashedTid
    // and the unset 0 would be returned.
    if (!hashed || hashedTid != tid) {
        hashedTid = tid;
        hash = TidHash(tid);
        hashed = true;
    }
    return hash;
}

void GroupSnapperScript::ApplySnap(std::string_view snapName) {
    const int index = snapData ? snapData->SnapIndex(snapName) : -1;
    if (index < 0) {
        Engine::Log::Error("Snap '{}' was not found.", snapName);
        return;
    }
    ApplySnap(index);
}

void GroupSnapperScript::ApplySnap(int snapIndex) {
    if (!snapData) return;
    for (const SnappedObject& s : snappedObjects) {
        Engine::GameObject* o = s.object.Get();
        if (!o) continue;
        const SnapGroup* group = snapData->FindGroup(s.tid, s.Hash());
        if (!group) continue;
        for (const SnapItem& item : group->snaps)
            if (item.index == snapIndex) {
                o->GetTransform().SetLocalPosition(item.position);
                o->GetTransform().SetLocalRotation(item.rotation);
                break;
            }
    }
}

void GroupSnapperScript::SnapToIndex(int index) {
    if (index < 0) return;
    if (!snapData) snapData = std::make_shared<SnapAsset>();
    for (const SnappedObject& s : snappedObjects) {
        Engine::GameObject* o = s.object.Get();
        if (!o) continue;
        SnapGroup* group = snapData->FindGroup(s.tid, s.Hash());
        if (!group) {
            snapData->groups.push_back(SnapGroup{});
            // The pointer is used only within this pass, because a later push_back may move the
            // groups.
            group = &snapData->groups.back();
            group->tid = s.tid;
        }
        const SnapItem now{index, o->GetTransform().LocalPosition(), o->GetTransform().LocalRotation()};
        bool overwritten = false;
        // Overwriting in place keeps one item per index, so recording index 2 twice leaves a
        // single item holding the later pose.
        for (SnapItem& item : group->snaps)
            if (item.index == index) {
                item = now;
                overwritten = true;
                break;
            }
        if (!overwritten) group->snaps.push_back(now);
    }
}

}  // namespace Hero::Respawning::Snap
