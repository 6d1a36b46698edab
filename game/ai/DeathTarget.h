#pragma once
// Something the city's services come for: a dead person's body or a skeleton left by a fire. Copied by
// value; an empty record (all none) is never valid. Every use re-validates it, since the body may be
// revived, picked up, pooled or destroyed between two frames.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace App::Util {
class Health;
}

namespace App::AI {

struct DeathTarget {
    bool HasHealth = false;                              // a person's body (true) or a skeleton (false)
    Engine::Handle<Util::Health> Health;                 // the body's health; none for a skeleton
    Engine::Handle<Engine::GameObject> TargetObject;     // the body's root object, or the skeleton
    Engine::Handle<Engine::GameObject> TargetTransform;  // where to walk: the body's target bone, or the skeleton

    // The object exists and is active in the scene; a body also has no parent (nobody carries or seats
    // it) and its health is dead. A revived body is invalid from that moment on.
    bool IsValid() const;
    // Empty: no object at all (what a search that found nothing answers).
    bool Empty() const { return TargetObject.Get() == nullptr; }
    // Where to walk (the walk point's object, else the target object; nullptr when gone).
    Engine::GameObject* WalkPoint() const;
};

}  // namespace App::AI
