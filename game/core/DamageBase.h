#pragma once
// Base of the hit-scan shot: damage, owner, target and ignore tags, and the choice of impact effect by
// what was hit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/core/ProjectileImpactScheme.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Collider;
struct Collision;
}  // namespace Engine

namespace App::Spawn::Pooling {
class TemplatePool;
}

class DamageBase : public Engine::Component {
public:
    // False when the object carries any tag of IgnoreTag.
    bool DoDamageCheck(const Engine::GameObject& object) const;

    // Without a scheme: the explosion template. Otherwise by WhoIs with BulletImpactResolving: people and
    // ragdoll parts give the blood impact, vehicles and lamps the metal impact, anything else concrete.
    static Engine::TemplateRef ResolveImpactTemplate(const Engine::GameObject& hitObject,
                                                     const Engine::TemplateRef& explosion,
                                                     const App::Weapons::ProjectileImpactScheme* scheme);
    static Engine::TemplateRef ResolveImpactTemplate(const Engine::Collider& collider,
                                                     const Engine::TemplateRef& explosion,
                                                     const App::Weapons::ProjectileImpactScheme* scheme);
    static Engine::TemplateRef ResolveImpactTemplate(const Engine::Collision& collision,
                                                     const Engine::TemplateRef& explosion,
                                                     const App::Weapons::ProjectileImpactScheme* scheme);

    Engine::TemplateRef Effect;
    // The character that fired. The field hides Component::Owner() in subclasses: they reach their own
    // object as Engine::Component::Owner().
    Engine::Handle<Engine::GameObject> Owner;
    int32_t Damage = 20;
    std::vector<std::string> TargetTag{"Enemy"};
    std::vector<std::string> IgnoreTag;
    Engine::Handle<App::Spawn::Pooling::TemplatePool> smartPooler;  // the pool effects come from; none: instances
};
