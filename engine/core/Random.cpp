/*
 * Expands a 64-bit seed into four state words and derives every float, integer and point from
 * NextU32, so each call moves the shared sequence on.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x);
    uint64_t b = SplitMix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    // From an all-zero state NextU32 would return 0 forever, since shifts, xors and rotations of 0
    // stay 0.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216.
float Random::Value01Exclusive() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Value() {
    // 24 bits over [0, 2^24] inclusive of both ends.
    uint32_t v = NextU32() % 16777217u;
    return static_cast<float>(v) * (1.0f / 16777216.0f);
}

float Random::Range(float a, float b) {
    if (!(b > a)) return a;
    float r = a + (b - a) * Value01Exclusive();
    // The sum can round up to b, which must stay excluded.
    return r < b ? r : a;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow int: -2147483648 to 2147483647 spans 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(NextU32() % span));
}

// Redraws points of the enclosing cube until one falls inside: (0.9, 0.9, 0) has squared length
// 1.62 and is rejected.
glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
        // Redraws points near the centre, where the division would magnify rounding errors or
        // divide by zero.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

}  // namespace Engine
