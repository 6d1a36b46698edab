#pragma once
// When the hero last made noise (a shot of his guns, a frame of laser-eye firing): pedestrians' scanners
// hear it within their hearing distance for 2 s. One value per world, so every scene and every test world
// starts silent at game time 0 and a noise of an earlier world is never heard in the next.
#include "engine/core/WorldSystem.h"

namespace Engine {
class World;
}

namespace App {

class HeroNoise final : public Engine::WorldSystem {
public:
    // No hooks: a value the hero's weapons write and the scanners read.
    static constexpr Engine::SystemOrder Order = Engine::SystemOrder::Diagnostics;

    float lastNoiseTime = 0.0f;  // game seconds; 0 until the hero makes noise

    // Stamps the world's current game time.
    static void MakeNoise(Engine::World& world);
    static void SetLastNoiseTime(Engine::World& world, float gameTime);
    // 0 in a world where the hero has made no noise yet.
    static float LastNoiseTime(const Engine::World& world);
};

}  // namespace App
