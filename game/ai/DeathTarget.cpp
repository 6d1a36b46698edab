/*
 * Decides whether a remembered body or skeleton can still be gone to and which object marks the
 * spot, resolving the handles afresh at each call.
 */
#include "game/ai/DeathTarget.h"

#include "game/core/Health.h"

namespace App::AI {

bool DeathTarget::IsValid() const {
    Engine::GameObject* object = TargetObject.Get();
    if (!object || !object->ActiveInHierarchy()) return false;
    if (!HasHealth) return true;
    if (object->Parent() != nullptr) return false;
    Util::Health* health = Health.Get();
    return health && health->Dead();
}

Engine::GameObject* DeathTarget::WalkPoint() const {
    if (Engine::GameObject* point = TargetTransform.Get()) return point;
    return TargetObject.Get();
}

}  // namespace App::AI
