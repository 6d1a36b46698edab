/*
 * Derives velocities from position differences, keeping one sample per packed object id and
 * refreshing them in EndOfFrame, while Velocity only looks up the stored result.
 */
#include "engine/core/MotionSampler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

MotionSampler& MotionSampler::Of(World& world) { return world.GetOrAddSystem<MotionSampler>(world); }

void MotionSampler::Watch(GameObject& object) {
    samples.try_emplace(Key(object.Id()), Sample{object.GetTransform().Position(), Vec3(0.0f)});
}

bool MotionSampler::Watching(const GameObject& object) const { return samples.count(Key(object.Id())) > 0; }

Vec3 MotionSampler::Velocity(const GameObject& object) const {
    auto it = samples.find(Key(object.Id()));
    return it == samples.end() ? Vec3(0.0f) : it->second.velocity;
}

void MotionSampler::EndOfFrame() {
    const float dt = world->GetTime().DeltaTime();
    for (auto it = samples.begin(); it != samples.end();) {
        // Undoes Key: 0x0000000200000005 is index 5, generation 2.
        const ObjectId id{static_cast<uint32_t>(it->first), static_cast<uint32_t>(it->first >> 32)};
        // Keys are ids of watched game objects, and a live id never names another object.
        auto* object = static_cast<GameObject*>(Object::Resolve(id));
        if (!object) {
            // erase returns the next entry, so the iterator is not advanced again.
            it = samples.erase(it);
            continue;
        }
        const Vec3 now = object->GetTransform().Position();
        it->second.velocity = dt > 0.0f ? (now - it->second.last) / dt : Vec3(0.0f);
        // Moved on even when dt is 0, so a shift made during a frozen frame does not show up in
        // the next velocity.
        it->second.last = now;
        ++it;
    }
}

}  // namespace Engine
