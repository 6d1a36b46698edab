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
    if (s->constraint) impl->world->removeConstraint(s->constraint.get());
    std::erase_if(impl->joints, [s](const std::unique_ptr<JointState>& p) { return p.get() == s; });
    j.state = nullptr;
    j.world = nullptr;
}

void PhysicsWorld::JointChanged(Joint& j) {
    if (!j.state) return;
    j.state->dirty = true;
    impl->structureDirty = true;
}

namespace {

// A frame whose `key` axis (0 = X, 2 = Z) points along `axis`.
btQuaternion FrameAlong(const Vec3& axis, int key) {
    Vec3 a = SafeNormalize(axis, Vec3(1, 0, 0));
    btVector3 from = key == 0 ? btVector3(1, 0, 0) : btVector3(0, 0, 1);
    btVector3 to = ToBt(a);
    if (from.dot(to) < -0.9999f) return btQuaternion(key == 0 ? btVector3(0, 1, 0) : btVector3(1, 0, 0), SIMD_PI);
    return shortestArcQuat(from, to);
}

}  // namespace

void PhysicsWorld::RebuildJoints() {
    WorldImpl& w = *impl;
    for (auto& jp : w.joints) {
        JointState& s = *jp;
        if (!s.dirty) continue;
        if (s.constraint) w.world->removeConstraint(s.constraint.get());
        s.constraint.reset();
        s.a = s.b = nullptr;
        Joint& j = *s.joint;
        Rigidbody* own = j.GetComponent<Rigidbody>();
        if (!own || !own->state || !own->state->body) continue;  // waits until the body is live
        s.a = own->state;
        Rigidbody* other = j.connectedBody.Get();
        if (j.connectedBody.IsSet()) {
            if (!other || !other->state || !other->state->body) {
                s.a = nullptr;
                continue;
            }
            s.b = other->state;
        }
        s.dirty = false;
        btRigidBody& ra = *s.a->body;
        const Transform& t = j.GetTransform();
        const Vec3 anchorWorld = t.TransformPoint(j.anchor);
        const Vec3 axisWorld = t.TransformDirection(j.axis);
        const btTransform& wa = ra.getWorldTransform();
        const int key = j.type == JointType::Hinge ? 2 : 0;
        btTransform frameWorld(FrameAlong(axisWorld, key), ToBt(anchorWorld));
        btTransform frameA = wa.inverse() * frameWorld;
        if (j.type == JointType::Hinge) {
            std::unique_ptr<btHingeConstraint> h;
            if (s.b) h = std::make_unique<btHingeConstraint>(ra, *s.b->body, frameA,
                                                             s.b->body->getWorldTransform().inverse() * frameWorld);
            else h = std::make_unique<btHingeConstraint>(ra, frameA);
            h->setLimit(std::min(j.lowerLimit, j.upperLimit) * Deg2Rad, std::max(j.lowerLimit, j.upperLimit) * Deg2Rad);
            s.constraint = std::move(h);
        } else {
            std::unique_ptr<btConeTwistConstraint> c;
            if (s.b) c = std::make_unique<btConeTwistConstraint>(ra, *s.b->body, frameA,
                                                                 s.b->body->getWorldTransform().inverse() * frameWorld);
            else c = std::make_unique<btConeTwistConstraint>(ra, frameA);
            c->setLimit(std::max(j.swing1Limit, 0.0f) * Deg2Rad, std::max(j.swing2Limit, 0.0f) * Deg2Rad,
                        std::max(j.twistLimit, 0.0f) * Deg2Rad);
            s.constraint = std::move(c);
        }
        w.world->addConstraint(s.constraint.get(), true);
    }
}

}  // namespace Engine
