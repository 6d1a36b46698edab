#pragma once
// Scene-wide look: sky, ambient light and distance fog. Kept by the RenderRegistry of a world.
#include "engine/core/MathUtil.h"

namespace Engine {

enum class FogMode { Off, Linear, Exponential };

struct RenderSettings {
    Vec3 skyColor{0.53f, 0.72f, 0.90f};      // clear colour of cameras that clear to the sky
    Vec3 horizonColor{0.80f, 0.86f, 0.92f};  // the sky fades to this towards the horizon
    Vec3 ambientColor{0.35f, 0.37f, 0.42f};  // light every lit surface gets, whatever its facing
    FogMode fogMode = FogMode::Linear;
    Vec3 fogColor{0.80f, 0.86f, 0.92f};  // the horizon's colour, so distant ground melts into the sky
    float fogStart = 150.0f;             // metres from the camera (linear)
    float fogEnd = 600.0f;               // metres; full fog here (linear)
    float fogDensity = 0.003f;           // per metre (exponential)
    // The sun casts shadows around the main camera (perspective screen cameras only).
    bool shadows = true;
    float shadowDistance = 80.0f;  // metres of the view in front of the camera that get shadows, 5..1000
    int shadowMapSize = 1024;      // texels per side, 256..4096
    float shadowStrength = 0.7f;   // 0 = shadows invisible, 1 = only ambient light in them
};

}  // namespace Engine
