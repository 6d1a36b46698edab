#pragma once
// Which impact effect a projectile leaves on what it hit (a data asset set on the shot's template).
#include "engine/core/Templates.h"

namespace App::Weapons {

struct ProjectileImpactScheme {
    Engine::TemplateRef concreteImpactTemplate;  // anything else
    Engine::TemplateRef metalImpactTemplate;     // vehicles and lamps
    Engine::TemplateRef bloodImpactTemplate;     // people and ragdoll parts
};

}  // namespace App::Weapons
