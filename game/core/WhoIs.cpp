/*
 * Maps a game object to the entity it belongs to by testing its tags against one kind or an
 * ordered mask of kinds. Resolve may climb from a child collider to the tagged root, while
 * ResolveCollision tests only the object that was hit. Both finish in CreateResult, which applies
 * the optional seen-set. The kinds and masks come from the newest generation in a process-wide
 * list.
 */
#include "game/core/WhoIs.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <memory>
#include <vector>

namespace App {
namespace {

struct Generation {
    std::unique_ptr<WhoIsEntities> entities;
    std::unique_ptr<WhoIsMasks> masks;
};

struct Holders {
    // Growing the vector moves only the unique_ptrs, so the kinds keep their addresses and
    // pointers to them stay valid.
    std::vector<Generation> generations;  // the last one is current
};

Holders& H() {
    static Holders h;
    return h;
}

}  // namespace

void WhoIs::Initialize() {
    Generation g;
    g.entities = std::make_unique<WhoIsEntities>();
    // Entities must exist first, because the masks store pointers into them.
    g.masks = std::make_unique<WhoIsMasks>(*g.entities);
    H().generations.push_back(std::move(g));
}

const WhoIsEntities* WhoIs::Entities() {
    auto& gs = H().generations;
    return gs.empty() ? nullptr : gs.back().entities.get();
}

WhoIsMasks* WhoIs::Masks() {
    auto& gs = H().generations;
    return gs.empty() ? nullptr : gs.back().masks.get();
}

const WhoIsEntities& WhoIs::E() {
    if (!Entities()) Initialize();
    return *Entities();
}

WhoIsMasks& WhoIs::M() {
    if (!Masks()) Initialize();
    return *Masks();
}

// A root already seen gives a result with a null root, so IsEmpty and the Compare helpers treat it
// as no match, though its definition is still set.
WhoIsResult WhoIs::CreateResult(const Engine::GameObject& root, const WhoIsItemDefinition& kind, WhoIsSeenSet* seen) {
    if (seen) {
        if (seen->Contains(root)) return {nullptr, &kind, true};
        seen->Insert(root);
    }
    return {const_cast<Engine::GameObject*>(&root), &kind, false};
}

// For example, Bicycle has hasColliderOnRoot false: an object tagged "Bicycle" does not match by
// itself, but one tagged "BicycleCollider" below it does, and the result's root is the "Bicycle"
// ancestor.
WhoIsResult WhoIs::Resolve(const Engine::GameObject& o, const WhoIsItemDefinition& kind, WhoIsSeenSet* seen) {
    if (kind.hasColliderOnRoot && o.CompareTag(kind.rootTagId)) return CreateResult(o, kind, seen);
    if (kind.childTagIds.empty()) return {};
    bool child = false;
    for (const Engine::Tag& t : kind.childTagIds)
        if (o.CompareTag(t)) {
            child = true;
            break;
        }
    if (!child) return {};
    // The nearest ancestor with the root tag wins; a child-tagged object without one gives an
    // empty result.
    for (const Engine::GameObject* a = o.Parent(); a; a = a->Parent())
        if (a->CompareTag(kind.rootTagId)) return CreateResult(*a, kind, seen);
    return {};
}

WhoIsResult WhoIs::Resolve(const Engine::GameObject& o, const WhoIsMask& mask, WhoIsSeenSet* seen) {
    for (const WhoIsItemDefinition* kind : mask) {
        WhoIsResult r = Resolve(o, *kind, seen);
        // A skipped result is empty too, so the remaining kinds are still tried, and if none
        // matches the caller gets a result without the skipped flag.
        if (!r.IsEmpty()) return r;
    }
    return {};
}

WhoIsResult WhoIs::Resolve(const Engine::Collider& collider, const WhoIsItemDefinition& kind, WhoIsSeenSet* seen) {
    return Resolve(collider.Owner(), kind, seen);
}

WhoIsResult WhoIs::Resolve(const Engine::Collider& collider, const WhoIsMask& mask, WhoIsSeenSet* seen) {
    return Resolve(collider.Owner(), mask, seen);
}

const Engine::GameObject* WhoIs::HitObject(const Engine::Collision& contact) {
    // The rigid body comes first because its object may be an ancestor of the one holding the
    // collider, and only root tags are compared afterwards.
    if (contact.rigidbody) return &static_cast<const Engine::Component*>(contact.rigidbody)->Owner();
    if (contact.collider) return &static_cast<const Engine::Component*>(contact.collider)->Owner();
    return nullptr;
}

// hasColliderOnRoot is not consulted, so a hit object tagged "Bicycle" matches here although
// Resolve would reject it.
WhoIsResult WhoIs::ResolveCollision(const Engine::GameObject& o, const WhoIsItemDefinition& kind, WhoIsSeenSet* seen) {
    if (o.CompareTag(kind.rootTagId)) return CreateResult(o, kind, seen);
    return {};
}

WhoIsResult WhoIs::ResolveCollision(const Engine::GameObject& o, const WhoIsMask& mask, WhoIsSeenSet* seen) {
    for (const WhoIsItemDefinition* kind : mask)
        if (o.CompareTag(kind->rootTagId)) return CreateResult(o, *kind, seen);  // even when skipped
    return {};
}

WhoIsResult WhoIs::ResolveCollision(const Engine::Collision& contact, const WhoIsItemDefinition& kind,
                                    WhoIsSeenSet* seen) {
    const Engine::GameObject* o = HitObject(contact);
    return o ? ResolveCollision(*o, kind, seen) : WhoIsResult{};
}

WhoIsResult WhoIs::ResolveCollision(const Engine::Collision& contact, const WhoIsMask& mask, WhoIsSeenSet* seen) {
    const Engine::GameObject* o = HitObject(contact);
    return o ? ResolveCollision(*o, mask, seen) : WhoIsResult{};
}

}  // namespace App
