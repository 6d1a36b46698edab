// Ragdoll joints: Bullet cone-twist and hinge constraints between two bodies (or a body and the world).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

void PhysicsWorld::Register(Joint& j) {
    // A second call keeps the existing state, so a joint has at most one entry in the list.
    if (j.state) return;
    auto s = std::make_unique<JointState>();
    s->joint = &j;
    j.state = s.get();
    j.world = this;
    impl->joints.push_back(std::move(s));
    impl->structureDirty = true;
}

void PhysicsWorld::Unregister(Joint& j) {
    JointState* s = j.state;
    if (!s) return;
    // The constraint must leave the Bullet world before the erase below, which frees the state
    // that owns it.
    if (s->constraint) impl->world->removeConstraint(s->constraint.get());
    std::erase_if(impl->joints, [s](const std::unique_ptr<JointState>& p) { return p.get() == s; });
    j.state = nullptr;
    j.world = nullptr;
}

// Only marks the work; RebuildJoints does it. Clearing framesSet makes it measure the rest pose
// again, otherwise the stored frames are reused.
void PhysicsWorld::JointChanged(Joint& j, bool newRestPose) {
    if (!j.state) return;
    j.state->dirty = true;
    if (newRestPose) j.state->framesSet = false;
    impl->structureDirty = true;
}

namespace {

constexpr int JointSolverIterations = 15;

// A frame whose `key` axis (0 = X, 2 = Z) points along `axis`.
btQuaternion FrameAlong(const Vec3& axis, int key) {
    Vec3 a = SafeNormalize(axis, Vec3(1, 0, 0));
    btVector3 from = key == 0 ? btVector3(1, 0, 0) : btVector3(0, 0, 1);
    btVector3 to = ToBt(a);
    // Opposite vectors have no single shortest arc, so a half turn about a perpendicular axis is
    // used: for key 0 and axis (-1, 0, 0), turning about Y takes X to -X.
    if (from.dot(to) < -0.9999f) return btQuaternion(key == 0 ? btVector3(0, 1, 0) : btVector3(1, 0, 0), SIMD_PI);
    return shortestArcQuat(from, to);
}

}  // namespace

// Builds the constraint of each dirty joint whose bodies are live. A joint that has to wait stays
// dirty and is tried again on the next call.
void PhysicsWorld::RebuildJoints() {
    WorldImpl& w = *impl;
    for (auto& jp : w.joints) {
        JointState& s = *jp;
        if (!s.dirty) continue;
        // Taken out of the world before reset frees it. The body pointers are cleared too, so a
        // waiting joint keeps no old ones.
        if (s.constraint) w.world->removeConstraint(s.constraint.get());
        s.constraint.reset();
        s.a = s.b = nullptr;
        Joint& j = *s.joint;
        Rigidbody* own = j.GetComponent<Rigidbody>();
        if (!own || !own->state || !own->state->body) continue;  // waits until the body is live
        s.a = own->state;
        Rigidbody* other = j.connectedBody.Get();
        // The stored frame B is relative to the old partner's body and means nothing for a new
        // one.
        if (s.framesSet && s.connectedId != j.connectedBody.Id()) s.framesSet = false;  // another partner
        s.connectedId = j.connectedBody.Id();
        if (j.connectedBody.IsSet()) {
            // A partner that is set but not live makes the joint wait; only an unset one leaves
            // s.b null, which ties the joint to the world.
            if (!other || !other->state || !other->state->body) {
                s.a = nullptr;
                continue;
            }
            s.b = other->state;
        }
        s.dirty = false;
        btRigidBody& ra = *s.a->body;
        if (!s.framesSet) {
            const Transform& t = j.GetTransform();
            const Vec3 anchorWorld = t.TransformPoint(j.anchor);
            const Vec3 axisWorld = t.TransformDirection(j.axis);
            // Bullet's hinge turns about the frame's Z axis, while the cone-twist constraint
            // twists about X.
            const int key = j.type == JointType::Hinge ? 2 : 0;
            const btTransform frameWorld(FrameAlong(axisWorld, key), ToBt(anchorWorld));
            // Both frames describe the same world frame, so the joint starts without error. An
            // unrotated body at (0, 2, 0) with the anchor at (0, 3, 0) gets posA (0, 1, 0). For
            // the world, the frame is used as it is.
            const btTransform fa = ra.getWorldTransform().inverse() * frameWorld;
            const btTransform fb = s.b ? s.b->body->getWorldTransform().inverse() * frameWorld : frameWorld;
            s.posA = ToVec(fa.getOrigin());
            s.rotA = ToQuat(fa.getRotation());
            s.posB = ToVec(fb.getOrigin());
            s.rotB = ToQuat(fb.getRotation());
            s.framesSet = true;
        }
        const btTransform frameA = ToBt(s.posA, s.rotA);
        const btTransform frameB = ToBt(s.posB, s.rotB);
        if (j.type == JointType::Hinge) {
            btRigidBody& rb = s.b ? *s.b->body : btTypedConstraint::getFixedBody();
            auto h = std::make_unique<btHingeConstraint>(ra, rb, frameA, frameB);
            // Limits given the wrong way round are sorted: 45 and -45 still allow -45 to 45
            // degrees.
            h->setLimit(std::min(j.lowerLimit, j.upperLimit) * Deg2Rad, std::max(j.lowerLimit, j.upperLimit) * Deg2Rad);
            s.constraint = std::move(h);
        } else {
            btRigidBody& rb = s.b ? *s.b->body : btTypedConstraint::getFixedBody();
            auto c = std::make_unique<btConeTwistConstraint>(ra, rb, frameA, frameB);
            // A negative limit counts as 0, which locks that direction.
            c->setLimit(std::max(j.swing1Limit, 0.0f) * Deg2Rad, std::max(j.swing2Limit, 0.0f) * Deg2Rad,
                        std::max(j.twistLimit, 0.0f) * Deg2Rad);
            s.constraint = std::move(c);
        }
        // Joint chains (ragdolls) pass through their stops under hard blows at the world's default
        // iteration count (10); 15 keeps a limb within a few degrees of its limit for all but a moment.
        s.constraint->setOverrideNumSolverIterations(JointSolverIterations);
        // The true argument turns off collisions between the two joined bodies.
        w.world->addConstraint(s.constraint.get(), true);
    }
}

}  // namespace Engine
