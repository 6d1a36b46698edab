/*
 * Stores the noise time in a world system that the first write creates; reading takes a const
 * world, so it adds nothing and falls back to 0.
 */
#include "game/core/HeroNoise.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace App {

void HeroNoise::MakeNoise(Engine::World& world) { SetLastNoiseTime(world, world.GetTime().GameTime()); }

void HeroNoise::SetLastNoiseTime(Engine::World& world, float gameTime) {
    world.GetOrAddSystem<HeroNoise>().lastNoiseTime = gameTime;
}

float HeroNoise::LastNoiseTime(const Engine::World& world) {
    const HeroNoise* noise = world.GetSystem<HeroNoise>();
    return noise ? noise->lastNoiseTime : 0.0f;
}

}  // namespace App
