#pragma once
// Billboard particles simulated on the CPU in world space: emitted from the object's position into a
// cone around its forward axis, moved by their velocity and gravity, growing or shrinking and fading
// from the start colour to the end colour over their lifetime. Advanced in the frame phase on game time,
// so a paused game freezes them. Its own random stream keeps effects from shifting the game's random draws.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <vector>

namespace Engine {

class RenderRegistry;

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;       // seconds
    float lifetime = 1.0f;  // seconds, > 0
    float size = 0.5f;      // metres at birth
};

class ParticleSystem : public Component {
public:
    float duration = 5.0f;  // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;     // starts playing when it first becomes live
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 5.0f;     // metres per second
    float startSize = 0.5f;      // metres
    float endSizeFactor = 1.0f;  // size at the end of life = startSize x this
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f;  // x 9.81 m/s^2 downwards; negative rises
    float emissionRate = 10.0f;    // particles per second while playing
    float coneAngle = 25.0f;       // degrees from forward; 0 shoots straight, 180 every way
    int maxParticles = 1000;       // emission stops at this many alive
    bool additive = false;         // fire and sparks add light instead of covering
    uint32_t seed = 0;             // 0 = from the component's serial

    void Play();
    // Stops emitting; alive particles live out their lifetime unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles at once (also while stopped).
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    // Playing or still has particles to show.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Interpolated look of a particle.
    Vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances by dt seconds (the frame call does this with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    friend class RenderRegistry;
    float NextFloat();  // [0, 1)
    void EmitOne();

    RenderRegistry* registry = nullptr;
    int registryIndex = -1;
    std::vector<Particle> particles;
    bool playing = false;
    float playTime = 0.0f;
    float emitDebt = 0.0f;
    uint32_t rng = 0;
};

}  // namespace Engine
