/*
 * Keeps each transform's local pose as the source and derives world values from it on demand.
 * Setters store local values and call MarkDirty; readers of world values pass through Clean, which
 * asks the parent for its values first, so a dirty chain is rebuilt from the top down. World-space
 * setters convert the target into the parent's space and store the result as a local value.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* p = owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    // Invariant: a dirty transform whose version is unread has only dirty, unread descendants (reading a
    // version flags the ancestors; cleaning a transform cleans its ancestors first).
    if (dirty && !versionRead) return;
    // Counts up even when already dirty, so a caller that read the last version sees this change
    // too.
    ++version;
    dirty = true;
    versionRead = false;
    for (GameObject* c : owner->Children()) c->GetTransform().MarkDirty();
}

void Transform::NoteVersionRead() const {
    for (const Transform* t = this; t && !t->versionRead; t = t->Parent()) t->versionRead = true;
}

void Transform::Clean() const {
    if (!dirty) return;
    Transform* p = Parent();
    Mat4 local =
        glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), localScale);
    if (p) {
        localToWorld = p->LocalToWorld() * local;
        // Built from rotations rather than taken from the matrix, which also holds scale.
        worldRotation = glm::normalize(p->Rotation() * localRotation);
        worldPosition = Vec3(localToWorld[3]);
    } else {
        localToWorld = local;
        worldRotation = localRotation;
        worldPosition = localPosition;
    }
    dirty = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale = s;
    MarkDirty();
}

Vec3 Transform::Position() const {
    Clean();
    return worldPosition;
}

Quat Transform::Rotation() const {
    Clean();
    return worldRotation;
}

const Mat4& Transform::LocalToWorld() const {
    Clean();
    return localToWorld;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetPosition(const Vec3& p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    Transform* parent = Parent();
    // Undoes the parent's turn first: under a parent at 90 degrees about Y, a target of 120 about
    // Y is stored as 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

// Writes both fields before one MarkDirty, so the subtree is walked once, not twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    Transform* parent = Parent();
    if (parent) {
        localPosition = parent->InverseTransformPoint(p);
        localRotation = glm::normalize(glm::inverse(parent->Rotation()) * q);
    } else {
        localPosition = p;
        localRotation = glm::normalize(q);
    }
    MarkDirty();
}

// Multiplies scales per axis up the chain and ignores rotation: 2 under a parent of 3 gives 6.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale;
    return s;
}

Vec3 Transform::Forward() const { return Rotation() * WorldForward(); }
Vec3 Transform::Right() const { return Rotation() * WorldRight(); }
Vec3 Transform::Up() const { return Rotation() * WorldUp(); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
// A w of 0 leaves out the translation that TransformPoint applies with a w of 1.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(WorldToLocal() * Vec4(v, 0.0f)); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - Position();
    // A target at this position gives no direction, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, up));
}

void Transform::Rotate(const Vec3& e, Space space) {
    Quat q = EulerToQuat(e);
    // On the right, q turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation * q);
    else SetRotation(q * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation * q);
    else SetRotation(q * Rotation());
}

void Transform::Translate(const Vec3& offset, Space space) {
    // The offset is turned but not scaled: (0, 0, 1) moves one world unit even at scale 2.
    if (space == Space::Self) SetPosition(Position() + TransformDirection(offset));
    else SetPosition(Position() + offset);
}

}  // namespace Engine
