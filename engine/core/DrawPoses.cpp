/*
 * Computes where and how opaque objects are drawn without touching their simulated transforms.
 * Physics records motions, and other code sets placements and opacities, all stored by object id.
 * Once per drawn frame Prepare turns these records into two maps keyed by object pointer, one of
 * world-space offsets and one of opacities, by walking the subtree below each recorded object.
 * DrawnMatrix and DrawnOpacity only look things up in those maps, so they must come after Prepare
 * and before the maps are cleared.
 */
#include "engine/core/DrawPoses.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {
namespace {

// Every id kept here was taken from a game object, and a live id never names another object.
const GameObject* ResolveObject(ObjectId id) { return static_cast<const GameObject*>(Object::Resolve(id)); }

// The tolerance absorbs rounding, so a transform that was written and read back still counts as
// unmoved.
bool Same(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }
// A quaternion and its negative describe the same rotation, hence the absolute value. The limit
// corresponds to a difference of about 0.16 degrees.
bool Same(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

Mat4 PoseMatrix(const Vec3& p, const Quat& r) {
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(glm::normalize(r));
}

// Position and rotation only: a body's scale is not interpolated.
Mat4 RigidWorld(const Transform& t) { return PoseMatrix(t.Position(), t.Rotation()); }

}  // namespace

DrawPoses& DrawPoses::Of(World& world) { return world.GetOrAddSystem<DrawPoses>(world); }

void DrawPoses::AddMotion(const GameObject& object, const Vec3& beforePosition, const Quat& beforeRotation,
                          const Vec3& afterPosition, const Quat& afterRotation) {
    // Motion holds both positions first and then both rotations, unlike the parameter order.
    // Duplicates are not merged and FindMotion returns the first entry, so add an object once per
    // step.
    motions.push_back({object.Id(), beforePosition, afterPosition, beforeRotation, afterRotation});
}

void DrawPoses::SetDrawnPlacement(const GameObject& object, const Vec3& position, const Quat& rotation) {
    for (Placement& p : placements)
        if (p.id == object.Id()) {
            p.position = position;
            p.rotation = rotation;
            return;
        }
    // Entries of destroyed objects are dropped only here, when a new one is added, so the list
    // does not grow with objects that are gone.
    std::erase_if(placements, [](const Placement& p) { return Object::Resolve(p.id) == nullptr; });
    placements.push_back({object.Id(), position, rotation});
}

void DrawPoses::ClearDrawnPlacement(const GameObject& object) {
    std::erase_if(placements, [&](const Placement& p) { return p.id == object.Id(); });
}

void DrawPoses::SetDrawnOpacity(const GameObject& object, float opacity) {
    // Every comparison with NaN is false, so the negated test catches it where `opacity < 0` would
    // not.
    if (!(opacity >= 0.0f)) opacity = 0.0f;  // NaN too
    // The old entry is removed first and a new one is added only below 1, so full opacity is
    // stored as no entry at all.
    std::erase_if(fades, [&](const Fade& f) { return f.id == object.Id() || Object::Resolve(f.id) == nullptr; });
    if (opacity < 1.0f) fades.push_back({object.Id(), opacity});
}

float DrawPoses::DrawnOpacityOf(const GameObject& object) const {
    for (const Fade& f : fades)
        if (f.id == object.Id()) return f.opacity;
    return 1.0f;
}

const DrawPoses::Motion* DrawPoses::FindMotion(ObjectId id) const {
    for (const Motion& m : motions)
        if (m.id == id) return &m;
    return nullptr;
}

const DrawPoses::Placement* DrawPoses::FindPlacement(ObjectId id) const {
    for (const Placement& p : placements)
        if (p.id == id) return &p;
    return nullptr;
}

void DrawPoses::DrawnPose(const GameObject& object, Vec3& position, Quat& rotation) const {
    const Transform& t = object.GetTransform();
    position = t.Position();
    rotation = t.Rotation();
    // A placement takes precedence over a recorded motion.
    if (const Placement* p = FindPlacement(object.Id())) {
        position = p->position;
        rotation = p->rotation;
        return;
    }
    const Motion* m = FindMotion(object.Id());
    // The motion counts only while the transform still sits at the step's end pose. If something
    // moved the object since, blending would pull it back towards the old path.
    if (!m || !Same(position, m->afterPosition) || !Same(rotation, m->afterRotation)) return;
    const float f = world.GetTime().StepFraction();
    // With x going from 1.0 to 1.1 in the step and a fraction of 0.25, the object is drawn at
    // 1.025.
    position = glm::mix(m->beforePosition, m->afterPosition, f);
    rotation = glm::normalize(glm::slerp(m->beforeRotation, m->afterRotation, f));
}

Vec3 DrawPoses::DrawnPosition(const GameObject& object) const {
    Vec3 p;
    Quat r;
    DrawnPose(object, p, r);
    return p;
}

// Overwrites the offset of root and its whole subtree, so the order of calls decides which one a
// nested object ends up with.
void DrawPoses::Offset(const GameObject& root, const Mat4& offset) {
    // Iterative walk: rigs are a few dozen objects deep and wide.
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        offsets[o] = offset;
        for (const GameObject* c : o->Children()) stack.push_back(c);
    }
}

void DrawPoses::Fill(const GameObject& root, float opacity) {
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        opacities[o] = opacity;
        for (const GameObject* c : o->Children()) stack.push_back(c);
    }
}

void DrawPoses::Prepare() {
    offsets.clear();
    opacities.clear();
    {
        // Ancestors are filled before descendants, so the nearest setting wins and values are not
        // multiplied: 0.5 on a body and 0.2 on its arm draws the arm at 0.2. This runs ahead of
        // the early return below because fades apply even when nothing moved.
        std::vector<std::pair<int, const Fade*>> order;
        for (const Fade& f : fades) {
            auto* o = ResolveObject(f.id);
            if (!o) continue;
            int depth = 0;
            for (const GameObject* p = o->Parent(); p; p = p->Parent()) ++depth;
            order.push_back({depth, &f});
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, f] : order)
            if (auto* o = ResolveObject(f->id)) Fill(*o, f->opacity);
    }
    if (motions.empty() && placements.empty()) return;
    // Shallow objects first, so that a body riding below another body (a ragdoll limb) keeps its own.
    struct Item {
        int depth;
        const GameObject* object;
    };
    std::vector<Item> items;
    auto add = [&](ObjectId id) {
        auto* o = ResolveObject(id);
        if (!o || !o->ActiveInHierarchy()) return;
        int depth = 0;
        for (const GameObject* p = o->Parent(); p; p = p->Parent()) ++depth;
        items.push_back({depth, o});
    };
    for (const Motion& m : motions) add(m.id);
    // An object with both a motion and a placement is listed twice; DrawnPose gives the same
    // answer both times, so the second pass writes the same offset.
    for (const Placement& p : placements) add(p.id);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& it : items) {
        Vec3 p;
        Quat r;
        DrawnPose(*it.object, p, r);
        const Transform& t = it.object->GetTransform();
        // Adding no entry here lets offsets stay empty when nothing is displaced, which keeps
        // DrawnMatrix on its short path.
        if (Same(p, t.Position()) && Same(r, t.Rotation())) continue;
        // Undoes the simulated pose and applies the drawn one. A body at x = 10 drawn at 9.9
        // without rotation gives a shift of -0.1, so a child at 12 is drawn at 11.9.
        Offset(*it.object, PoseMatrix(p, r) * glm::inverse(RigidWorld(t)));
    }
}

Mat4 DrawPoses::DrawnMatrix(const GameObject& object) const {
    const Mat4& m = object.GetTransform().LocalToWorld();
    if (offsets.empty()) return m;
    auto it = offsets.find(&object);
    // The offset is in world space, so it multiplies from the left; the object's own scale stays
    // in m.
    return it == offsets.end() ? m : it->second * m;
}

float DrawPoses::DrawnOpacity(const GameObject& object) const {
    if (opacities.empty()) return 1.0f;
    auto it = opacities.find(&object);
    return it == opacities.end() ? 1.0f : it->second;
}

// The maps hold raw pointers that must not outlive the scene's objects. Placements and fades stay,
// since they are stored by id and are skipped once the id no longer resolves.
void DrawPoses::SceneUnloading(Scene&) {
    offsets.clear();
    opacities.clear();
    motions.clear();
}

}  // namespace Engine
