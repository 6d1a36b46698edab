/*
 * Runs a particle effect: Simulate ages and moves the living particles, removes the expired ones
 * and then emits new ones through Emit and EmitOne. OnFrame drives it with the frame's delta time,
 * while OnEnable and OnDisable keep the component listed in the world's RenderRegistry. Random
 * draws come from one generator state, which NextFloat seeds on first use.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// NaN and negative tuning values read as the fallback; huge ones are capped.
float Sane(float v, float fallback, float max) { return std::isfinite(v) && v >= 0.0f ? std::min(v, max) : fallback; }
}  // namespace

void ParticleSystem::Play() {
    if (!playing) {
        playing = true;
        playTime = 0.0f;
        emitDebt = 0.0f;
    }
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles.clear(); }

float ParticleSystem::NextFloat() {
    // A xorshift state of zero would stay zero for good, so zero can mark "not seeded yet"; the |
    // 1u keeps the serial's seed from being zero.
    if (rng == 0) rng = seed != 0 ? seed : static_cast<uint32_t>(Serial() * 2654435761u) | 1u;
    // xorshift32
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles.size()) >= std::max(maxParticles, 0)) return;
    const Transform& t = GetTransform();
    // A direction inside the cone about local +Z, uniform over the cap's area.
    float half = std::clamp(coneAngle, 0.0f, 180.0f) * Deg2Rad;
    float cosMin = std::cos(half);
    // Drawing z evenly between cosMin and 1 is what spreads directions evenly over the area. An
    // angle of 0 gives z = 1 and r = 0; 180 gives the whole sphere.
    float z = 1.0f - NextFloat() * (1.0f - cosMin);
    float phi = NextFloat() * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    Particle p;
    p.position = t.Position();
    p.velocity = t.TransformDirection(local) * (std::isfinite(startSpeed) ? startSpeed : 0.0f);
    // The floor keeps the divisions by lifetime in ColorOf and SizeOf valid.
    p.lifetime = std::max(Sane(startLifetime, 1.0f, 3600.0f), 0.001f);
    p.size = Sane(startSize, 0.0f, 1000.0f);
    particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
    float f = Clamp01(p.age / p.lifetime);
    return startColor + (endColor - startColor) * f;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float f = Clamp01(p.age / p.lifetime);
    return p.size * (1.0f + (endSizeFactor - 1.0f) * f);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Vec3 gravity(0.0f, -9.81f * (std::isfinite(gravityModifier) ? gravityModifier : 0.0f), 0.0f);
    for (auto& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles.erase(
        std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles.end());
    if (!playing) return;
    float emitFor = dt;
    if (!looping) {
        // A one-shot effect emits only for the time it has left: duration 5, playTime 4.9 and dt
        // 0.2 give 0.1 seconds.
        emitFor = std::clamp(Sane(duration, 0.0f, 1e6f) - playTime, 0.0f, dt);
    }
    playTime += dt;
    emitDebt += Sane(emissionRate, 0.0f, 100000.0f) * emitFor;
    // Whole particles leave the debt and the fraction carries over: at 10 per second and steps of
    // 0.05 s, about every second step emits one.
    int n = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(n);
    Emit(std::min(n, std::max(maxParticles, 0)));
    if (!looping && !(playTime < Sane(duration, 0.0f, 1e6f))) playing = false;
}

void ParticleSystem::OnEnable() {
    registry = &RenderRegistry::Of(GetWorld());
    registry->Add(this);
}

void ParticleSystem::OnStart() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (registry) registry->Remove(this);
}

void ParticleSystem::OnFrame() { Simulate(GetTime().DeltaTime()); }

}  // namespace Engine
