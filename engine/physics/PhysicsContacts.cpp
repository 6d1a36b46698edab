// Contacts of a step: collected from Bullet's manifolds after the step, delivered to the components
// afterwards (never from inside Bullet), in a fixed order.
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

// Turns Bullet's manifolds into one PairRecord per touching collider pair, then compares the
// sorted list with the last step's to find new and ended pairs. DeliverContacts later reads the
// result.
void PhysicsWorld::GatherContacts() {
    WorldImpl& w = *impl;
    // The swap keeps the last step's sorted records and reuses their storage. The pool is emptied,
    // so firstContact in the older records no longer points at valid contacts.
    w.previous.swap(w.current);
    w.current.clear();
    w.contactPool.clear();
    const int manifolds = w.dispatcher->getNumManifolds();
    struct PointRef {
        size_t pair;
        ContactRecord contact;
    };
    // Kept between calls to save allocations; it is cleared for each manifold that has points.
    static thread_local std::vector<PointRef> points;
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = w.dispatcher->getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        // Records from this index on belong to this manifold. There can be several, because the
        // children of a compound body map to different colliders.
        const size_t first = w.current.size();
        points.clear();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            ColliderState* c0 = ColliderOfHit(o0, pt.m_index0);
            ColliderState* c1 = ColliderOfHit(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Bullet keeps points that are still slightly apart. Solid pairs count up to a 0.01
            // gap, triggers only once they touch or overlap.
            if (pt.getDistance() > (trigger ? 0.0f : 0.01f)) continue;
            if (!Interacts(c0->layerBit, c0->mask, c1->layerBit, c1->mask)) continue;
            BodyState* b0 = c0->body;
            BodyState* b1 = c1->body;
            if (trigger) {
                // A trigger pair needs a body on at least one side, and a kinematic one is enough.
                // A solid pair needs at least one dynamic body.
                if (!b0 && !b1) continue;
            } else {
                const bool dyn0 = b0 && !b0->rb->IsKinematic();
                const bool dyn1 = b1 && !b1->rb->IsKinematic();
                if (!dyn0 && !dyn1) continue;
            }
            // Ordering by serial gives a pair the same key whichever way round Bullet reports it:
            // serials 7 and 3 become {3, 7} either way.
            const bool swap = c0->serial > c1->serial;
            ColliderState* lo = swap ? c1 : c0;
            ColliderState* hi = swap ? c0 : c1;
            PairKey key{lo->serial, hi->serial};
            size_t index = w.current.size();
            // Only this manifold's records are searched, because the grouping below hands out this
            // manifold's points alone.
            for (size_t i = first; i < w.current.size(); ++i)
                if (w.current[i].key == key) index = i;
            if (index == w.current.size()) {
                PairRecord r;
                r.key = key;
                r.loId = lo->collider->Id();
                r.hiId = hi->collider->Id();
                BodyState* lb = lo->body;
                BodyState* hb = hi->body;
                if (lb) r.loBodyId = lb->rb->Id();
                if (hb) r.hiBodyId = hb->rb->Id();
                r.trigger = trigger;
                // A side without a body counts as standing still. If lo moves at (5, 0, 0) into a
                // static wall, relVelLo is (-5, 0, 0).
                Vec3 lv = lb ? lb->preVelocity : Vec3(0.0f);
                Vec3 hv = hb ? hb->preVelocity : Vec3(0.0f);
                r.relVelLo = hv - lv;
                w.current.push_back(r);
            }
            PairRecord& rec = w.current[index];
            // Bullet's normal points from body 1 towards body 0.
            Vec3 n01 = ToVec(pt.m_normalWorldOnB);
            // With no swap lo is body 0, so Bullet's normal already points from hi to lo; after a
            // swap it must be turned round.
            Vec3 normalOnLo = swap ? -n01 : n01;
            // Summed over the points of the pair, so the receiver gets one total impulse. For
            // triggers it stays zero.
            if (!trigger) rec.impulseOnLo += normalOnLo * pt.getAppliedImpulse();
            ++rec.contactCount;
            ContactRecord cr;
            cr.point = (ToVec(pt.getPositionWorldOnA()) + ToVec(pt.getPositionWorldOnB())) * 0.5f;
            cr.normalOnLo = normalOnLo;
            cr.separation = pt.getDistance();
            points.push_back({index, cr});
        }
        // Contacts of this manifold's pairs, grouped by pair, into the pool.
        for (size_t i = first; i < w.current.size(); ++i) {
            // Each pair gets one unbroken run in the pool, addressed by firstContact and
            // contactCount. Points of pairs 4, 5, 4 are stored as 4, 4, 5, so with an empty pool
            // pair 4 starts at 0 and pair 5 at 2.
            PairRecord& rec = w.current[i];
            rec.firstContact = static_cast<uint32_t>(w.contactPool.size());
            for (const PointRef& p : points)
                if (p.pair == i) w.contactPool.push_back(p.contact);
        }
    }
    // The merge below needs both lists sorted, and delivery follows this order instead of Bullet's
    // manifold order. Sorting moves only the records, so their pool indices stay valid.
    std::sort(w.current.begin(), w.current.end(),
              [](const PairRecord& a, const PairRecord& b) { return a.key < b.key; });
    w.ended.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With previous {1-2, 1-5} and current {1-2, 2-3}, 1-2
    // matches and goes on, 1-5 is smaller than 2-3 and so has ended, and 2-3 is left for the loop
    // below to mark as new.
    while (i < w.previous.size()) {
        if (j >= w.current.size() || w.previous[i].key < w.current[j].key) {
            w.ended.push_back(w.previous[i]);
            ++i;
        } else if (w.current[j].key < w.previous[i].key) {
            w.current[j].isNew = true;
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    for (; j < w.current.size(); ++j) w.current[j].isNew = true;
    w.contactsReady = true;
}

namespace {

enum class Phase { Enter, Stay, Exit };

ComponentCall TriggerCall(Phase phase) {
    return phase == Phase::Enter  ? ComponentCall::TriggerEnter
           : phase == Phase::Stay ? ComponentCall::TriggerStay
                                  : ComponentCall::TriggerExit;
}

ComponentCall CollisionCall(Phase phase) {
    return phase == Phase::Enter  ? ComponentCall::CollisionEnter
           : phase == Phase::Stay ? ComponentCall::CollisionStay
                                  : ComponentCall::CollisionExit;
}

// Every component of the collider's object, then of its rigid body's object, whose type handles the call
// (enabled or not). Index loops: a receiver may add components. Inactive objects get nothing.
template <class F>
void ForReceivers(GameObject& object, GameObject* bodyObject, ComponentCall which, F&& call) {
    if (object.ActiveInHierarchy()) {
        for (size_t i = 0; i < object.Components().size(); ++i) {
            Component& c = *object.Components()[i];
            if (c.Handles(which)) call(c);
        }
    }
    // The body's object is skipped when it is also the collider's object, or its components would
    // be called twice.
    if (bodyObject && bodyObject != &object && bodyObject->ActiveInHierarchy()) {
        for (size_t i = 0; i < bodyObject->Components().size(); ++i) {
            Component& c = *bodyObject->Components()[i];
            if (c.Handles(which)) call(c);
        }
    }
}

// Tells one side of a pair about the other. Records are stored from lo's point of view, so vectors
// are negated when the receiver is hi.
void DeliverSide(WorldImpl& w, Phase phase, const PairRecord& rec, bool loSide, Collider& self, Collider& other,
                 Rigidbody* selfBody, Rigidbody* otherBody) {
    GameObject* bodyObject = selfBody ? &selfBody->Owner() : nullptr;
    if (rec.trigger) {
        ForReceivers(self.Owner(), bodyObject, TriggerCall(phase), [&](Component& c) {
            if (phase == Phase::Enter) c.OnTriggerEnter(other);
            else if (phase == Phase::Stay) c.OnTriggerStay(other);
            else c.OnTriggerExit(other);
        });
        return;
    }
    // One Collision reused for every call (its contact list keeps its capacity); receivers only read it
    // during the call.
    Collision& col = w.scratch;
    col.collider = &other;
    col.rigidbody = otherBody;
    col.thisCollider = &self;
    // This is the other side's velocity minus the receiver's, whichever side is called.
    col.relativeVelocity = loSide ? rec.relVelLo : -rec.relVelLo;
    col.impulse = Vec3(0.0f);
    col.contacts.clear();
    // An ended pair has no contacts in this step's pool, so an exit carries an empty list and zero
    // impulse; its relative velocity is from the last step the pair touched.
    if (phase != Phase::Exit) {
        col.impulse = loSide ? rec.impulseOnLo : -rec.impulseOnLo;
        for (uint32_t k = 0; k < rec.contactCount; ++k) {
            const ContactRecord& cr = w.contactPool[rec.firstContact + k];
            col.contacts.push_back({cr.point, loSide ? cr.normalOnLo : -cr.normalOnLo, cr.separation});
        }
    }
    ForReceivers(self.Owner(), bodyObject, CollisionCall(phase), [&](Component& c) {
        if (phase == Phase::Enter) c.OnCollisionEnter(col);
        else if (phase == Phase::Stay) c.OnCollisionStay(col);
        else c.OnCollisionExit(col);
    });
}

// The ids were taken from colliders and rigid bodies, and an id never names another object (generation
// check), so a live id is of the type it was taken from.
Collider* ResolveCollider(ObjectId id) { return static_cast<Collider*>(Object::Resolve(id)); }
Rigidbody* ResolveBody(ObjectId id) { return static_cast<Rigidbody*>(Object::Resolve(id)); }

// Calls lo's side first, then hi's. Both colliders must still resolve, but a missing body does not
// stop the delivery.
void DeliverPair(WorldImpl& w, Phase phase, const PairRecord& rec) {
    Collider* lo = ResolveCollider(rec.loId);
    Collider* hi = ResolveCollider(rec.hiId);
    if (!lo || !hi) return;  // one side is gone: nothing to name as "other"
    Rigidbody* lb = ResolveBody(rec.loBodyId);
    Rigidbody* hb = ResolveBody(rec.hiBodyId);
    DeliverSide(w, phase, rec, true, *lo, *hi, lb, hb);
    // Destroys are deferred, so both still exist; look them up again all the same.
    hi = ResolveCollider(rec.hiId);
    lo = ResolveCollider(rec.loId);
    lb = ResolveBody(rec.loBodyId);
    hb = ResolveBody(rec.hiBodyId);
    if (!lo || !hi) return;
    DeliverSide(w, phase, rec, false, *hi, *lo, hb, lb);
}

}  // namespace

// Hands out each gathered result once. The flag is cleared before any receiver runs, so a nested
// or repeated call returns at once until the next GatherContacts.
void PhysicsWorld::DeliverContacts() {
    WorldImpl& w = *impl;
    if (!w.contactsReady) return;
    w.contactsReady = false;
    // Only GatherContacts (inside Simulate) changes these lists, so receivers cannot disturb the loops.
    for (size_t i = 0; i < w.current.size(); ++i) {
        const PairRecord& rec = w.current[i];
        // A new pair gets Enter and then Stay in the same delivery.
        if (rec.isNew) DeliverPair(w, Phase::Enter, rec);
        DeliverPair(w, Phase::Stay, rec);
    }
    // Exits go out after every Enter and Stay, so a receiver moving from one collider to another
    // hears of the new contact before the old one ends.
    for (size_t i = 0; i < w.ended.size(); ++i) DeliverPair(w, Phase::Exit, w.ended[i]);
    w.ended.clear();
}

}  // namespace Engine
