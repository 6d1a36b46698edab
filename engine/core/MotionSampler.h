#pragma once
// What watched objects really did: at the end of every frame (phase 7) each watched object's world
// position is compared with the one of the previous frame end, so Velocity() is the distance moved over
// the last frame divided by its scaled length, whatever a body or animation asked for (a hero pushing
// against a bench reads 0). A frame of zero game time (time scale 0) reads 0. An object teleported
// reads the jump for one frame. Objects are watched by handle; a destroyed one is dropped.
// Cost: one position read per watched object per frame.
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

#include <unordered_map>

namespace Engine {

class GameObject;
class World;

class MotionSampler final : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Diagnostics;
    explicit MotionSampler(World& owner) : world(&owner) {}
    static MotionSampler& Of(World& world);

    // Starts at rest at the object's current position; watching twice changes nothing.
    void Watch(GameObject& object);
    bool Watching(const GameObject& object) const;
    // m/s over the last frame; zero for an object that is not watched or was watched this frame.
    Vec3 Velocity(const GameObject& object) const;

    void EndOfFrame() override;

private:
    struct Sample {
        Vec3 last{0.0f};
        Vec3 velocity{0.0f};
    };
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    World* world;
    std::unordered_map<uint64_t, Sample> samples;
};

}  // namespace Engine
