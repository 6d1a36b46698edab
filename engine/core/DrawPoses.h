#pragma once
// Where things are drawn, as opposed to where the simulation has them. Physics steps every 0.02 s while
// frames come at any rate (60 Hz frames see one step on five frames and none on the sixth), so a body
// drawn at its simulated pose would move in uneven jumps. Instead a body that moved in the last step is
// drawn between its poses before and after that step, at the fraction of a step that the frame clock
// has run past it (Time::StepFraction): it is drawn up to one step late and always moves evenly.
//
// Only drawing reads these poses: game logic, queries and the state hash keep the simulated transforms.
// Everything below a moved body (rig bones, their meshes) is drawn shifted with it. An object can also
// be given a placement of its own for drawing (a camera smoothed after a drawn target).
//
// Cost: one entry per body that moved in the last step; Prepare walks the subtrees of those bodies
// once per drawn frame, and DrawnMatrix is one hash lookup (none while nothing moved).
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;
class World;

class DrawPoses final : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Render;
    explicit DrawPoses(World& owner) : world(owner) {}
    static DrawPoses& Of(World& world);

    // Physics, at the start of every step: the motions of the previous step are forgotten.
    void BeginStep() { motions.clear(); }
    // Physics, after a step: the object's world pose went from `before` to `after` in that step.
    void AddMotion(const GameObject& object, const Vec3& beforePosition, const Quat& beforeRotation,
                   const Vec3& afterPosition, const Quat& afterRotation);
    // A placement used only to draw this object (and what hangs below it), until replaced or cleared.
    void SetDrawnPlacement(const GameObject& object, const Vec3& position, const Quat& rotation);
    void ClearDrawnPlacement(const GameObject& object);
    // How opaque the object and everything below it is drawn: 1 as authored, 0 not drawn (its shadow
    // stays). A camera fades the hero it has come too close to, and props it passes through.
    void SetDrawnOpacity(const GameObject& object, float opacity);  // [0, 1]; 1 removes the setting
    float DrawnOpacityOf(const GameObject& object) const;           // as set on that very object

    // The object's drawn world pose: its own drawn placement if it has one; for a body that moved in the
    // last step, the pose between before and after at the step fraction; else its transform. A body that
    // game code has moved since the step (a teleport, a seat) is drawn where it is.
    void DrawnPose(const GameObject& object, Vec3& position, Quat& rotation) const;
    Vec3 DrawnPosition(const GameObject& object) const;

    // The renderer, once per drawn frame before DrawnMatrix: the drawing offsets of every object below a
    // moved body or a drawn placement.
    void Prepare();
    // After Prepare (and until the world moves on): the matrix an object is drawn with, and the opacity
    // its renderers are drawn with (the nearest setting on it or above it).
    Mat4 DrawnMatrix(const GameObject& object) const;
    float DrawnOpacity(const GameObject& object) const;

    void SceneUnloading(Scene&) override;
    void EndOfFrame() override {
        offsets.clear();
        opacities.clear();
    }

private:
    struct Motion {
        ObjectId id;
        Vec3 beforePosition{0.0f}, afterPosition{0.0f};
        Quat beforeRotation{1.0f, 0.0f, 0.0f, 0.0f}, afterRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Placement {
        ObjectId id;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Fade {
        ObjectId id;
        float opacity = 1.0f;
    };
    const Motion* FindMotion(ObjectId id) const;
    const Placement* FindPlacement(ObjectId id) const;
    void Offset(const GameObject& root, const Mat4& offset);
    void Fill(const GameObject& root, float opacity);

    World& world;
    std::vector<Motion> motions;
    std::vector<Placement> placements;
    std::vector<Fade> fades;
    std::unordered_map<const GameObject*, Mat4> offsets;     // filled by Prepare
    std::unordered_map<const GameObject*, float> opacities;  // filled by Prepare
};

}  // namespace Engine
