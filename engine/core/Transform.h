#pragma once
// Placement of a scene object relative to its parent. World values are cached and recomputed lazily;
// Version() changes whenever the world pose of this transform may have changed (its own or an ancestor's
// change), which lets the physics layer see that game code moved an object.
//
// Marking a change walks down the hierarchy but stops at a transform that is already dirty and whose
// Version() nobody has read since it became dirty: everything below it is then dirty and unread too, so
// there is nothing to tell. Reading the version of a dirty transform flags it and its ancestors as read,
// which makes the next change walk down to it again. A skeleton whose bones are written one after the
// other is thus walked once per frame, not once per bone.
#include "engine/core/MathUtil.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace Engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& object) : owner(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return *owner; }
    Transform* Parent() const;

    const Vec3& LocalPosition() const { return localPosition; }
    const Quat& LocalRotation() const { return localRotation; }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    Vec3 TransformPoint(const Vec3& p) const;         // local point -> world
    Vec3 InverseTransformPoint(const Vec3& p) const;  // world point -> local
    Vec3 TransformDirection(const Vec3& d) const;     // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale
    Vec3 InverseTransformVector(const Vec3& v) const;

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = WorldUp());
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vec3& offset, Space space = Space::Self);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;

    uint64_t Version() const {
        if (dirty && !versionRead) NoteVersionRead();
        return version;
    }

private:
    friend class GameObject;
    void MarkDirty();
    void Clean() const;
    void NoteVersionRead() const;

    GameObject* owner;
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    mutable bool dirty = true;
    // Version() was read while dirty (here or below) since the last change reached this transform.
    mutable bool versionRead = false;
    mutable Vec3 worldPosition{0.0f};
    mutable Quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Mat4 localToWorld{1.0f};
    uint64_t version = 0;
};

}  // namespace Engine
