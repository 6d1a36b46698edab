#pragma once
// A small built-in scene for smoke runs of the frame loop: walkers that change heading on a routine,
// driven by the world's seeded random source.
#include "engine/core/Scene.h"

namespace Content {

inline constexpr const char* TestSceneName = "CoreTestScene";

void BuildTestScene(Engine::Scene& scene);

}  // namespace Content
