#pragma once
// Seedable random source (xoshiro128**), identical sequences for a seed on every platform.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();

    float Range(float a, float b);  // [a, b); a when b <= a
    int Range(int a, int b);        // [a, b); a when b <= a
    float Value();                  // [0, 1], both ends inclusive
    float Value01Exclusive();       // [0, 1)
    glm::vec3 InsideUnitSphere();   // uniform in the ball of radius 1
    glm::vec2 InsideUnitCircle();   // uniform in the disc of radius 1
    glm::vec3 OnUnitSphere();       // uniform on the sphere

private:
    uint32_t s[4] = {};
};

}  // namespace Engine
