/*
 * Forwards a component's requests to its owning object and that object's world, which runs the
 * routines and reacts to enabling. The getters dereference the owner unchecked, so they need a
 * component already added to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

#include <atomic>

namespace Engine {

uint32_t Detail::NewComponentTypeId() {
    static std::atomic<uint32_t> next{0};
    // Counts from 1, which leaves 0 to mean a component not yet added.
    return ++next;
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->GetTransform(); }
World& Component::GetWorld() const { return owner->GetWorld(); }
Scene& Component::GetScene() const { return owner->GetScene(); }
const Time& Component::GetTime() const { return owner->GetWorld().GetTime(); }
Random& Component::GetRandom() const { return owner->GetWorld().GetRandom(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Set before the world is told, so that it sees the new value.
    enabled = value;
    if (owner) owner->GetWorld().ComponentEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner || !owner->ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '{}' is inactive.",
                     owner ? owner->Name() : std::string("?"));
        return 0;
    }
    return owner->GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId routine) {
    if (owner) owner->GetWorld().StopRoutine(routine);
}

void Component::StopAllRoutines() {
    if (owner) owner->GetWorld().StopRoutinesOf(*this);
}

// typeid on the polymorphic object yields the most derived type.
std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

}  // namespace Engine
