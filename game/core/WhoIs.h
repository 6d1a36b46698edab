#pragma once
// Classification of what a physics query or contact reached: the root object of the owning entity and its
// kind, decided by object tags and the parent chain alone. Resolving compares tag ids and allocates
// nothing beyond what the caller's seen-set needs.
//
// Entities() and Masks() are null until the first Initialize (each scene's WhoIsInitializer calls it at
// creation; Resolve also initialises on first use). Every Initialize builds new holders; the older ones
// stay alive (never compared equal to the new kinds), so a stale kind pointer never dangles.
#include "game/core/WhoIsEntities.h"
#include "game/core/WhoIsMasks.h"
#include "game/core/WhoIsResult.h"
#include "game/core/WhoIsSeenSet.h"

namespace Engine {
class Collider;
struct Collision;
class GameObject;
}  // namespace Engine

namespace App {

class WhoIs {
public:
    static void Initialize();
    static const WhoIsEntities* Entities();
    static WhoIsMasks* Masks();
    // Initializes when needed.
    static const WhoIsEntities& E();
    static WhoIsMasks& M();

    // By the collider's own object and its ancestors.
    static WhoIsResult Resolve(const Engine::GameObject& colliderObject, const WhoIsItemDefinition& kind,
                               WhoIsSeenSet* seen = nullptr);
    static WhoIsResult Resolve(const Engine::GameObject& colliderObject, const WhoIsMask& mask,
                               WhoIsSeenSet* seen = nullptr);
    static WhoIsResult Resolve(const Engine::Collider& collider, const WhoIsItemDefinition& kind,
                               WhoIsSeenSet* seen = nullptr);
    static WhoIsResult Resolve(const Engine::Collider& collider, const WhoIsMask& mask, WhoIsSeenSet* seen = nullptr);
    static bool Compare(const Engine::Collider& collider, const WhoIsItemDefinition& kind,
                        WhoIsSeenSet* seen = nullptr) {
        return !Resolve(collider, kind, seen).IsEmpty();
    }
    static bool Compare(const Engine::Collider& collider, const WhoIsMask& mask, WhoIsSeenSet* seen = nullptr) {
        return !Resolve(collider, mask, seen).IsEmpty();
    }

    // By the object the contact reports as hit (the other rigid body's object, else the other collider's),
    // with root tags only.
    static WhoIsResult ResolveCollision(const Engine::GameObject& hitObject, const WhoIsItemDefinition& kind,
                                        WhoIsSeenSet* seen = nullptr);
    static WhoIsResult ResolveCollision(const Engine::GameObject& hitObject, const WhoIsMask& mask,
                                        WhoIsSeenSet* seen = nullptr);
    static WhoIsResult ResolveCollision(const Engine::Collision& contact, const WhoIsItemDefinition& kind,
                                        WhoIsSeenSet* seen = nullptr);
    static WhoIsResult ResolveCollision(const Engine::Collision& contact, const WhoIsMask& mask,
                                        WhoIsSeenSet* seen = nullptr);
    static bool CompareCollision(const Engine::Collision& contact, const WhoIsItemDefinition& kind,
                                 WhoIsSeenSet* seen = nullptr) {
        return !ResolveCollision(contact, kind, seen).IsEmpty();
    }
    static bool CompareCollision(const Engine::Collision& contact, const WhoIsMask& mask,
                                 WhoIsSeenSet* seen = nullptr) {
        return !ResolveCollision(contact, mask, seen).IsEmpty();
    }
    // The object a contact reports as hit; nullptr for a contact without a collider.
    static const Engine::GameObject* HitObject(const Engine::Collision& contact);

    static WhoIsResult CreateResult(const Engine::GameObject& root, const WhoIsItemDefinition& kind,
                                    WhoIsSeenSet* seen);
};

}  // namespace App
