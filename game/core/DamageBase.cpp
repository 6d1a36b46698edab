/*
 * Filters hit objects by tag and picks the impact effect of a shot. The ResolveImpactTemplate
 * overloads differ in how they identify what was hit; given a scheme, they all end in Choose,
 * which turns the WhoIs answer into one of the scheme's templates.
 */
#include "game/core/DamageBase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/WhoIs.h"

// One matching tag is enough to refuse; an empty IgnoreTag accepts every object.
bool DamageBase::DoDamageCheck(const Engine::GameObject& object) const {
    for (const std::string& tag : IgnoreTag)
        if (object.CompareTag(tag)) return false;
    return true;
}

namespace {

// The tests run in order, so a result matching both the human and the vehicle mask gives blood,
// and one matching nothing falls through to concrete.
Engine::TemplateRef Choose(const App::WhoIsResult& hit, const App::Weapons::ProjectileImpactScheme& scheme) {
    const App::WhoIsEntities& e = App::WhoIs::E();
    const App::WhoIsMasks& m = App::WhoIs::M();
    if (hit.Compare(m.AllHumans) || hit.Compare(e.RagdollPart)) return scheme.bloodImpactTemplate;
    if (hit.Compare(m.AllVehicles) || hit.Compare(e.Lamp)) return scheme.metalImpactTemplate;
    return scheme.concreteImpactTemplate;
}

}  // namespace

Engine::TemplateRef DamageBase::ResolveImpactTemplate(const Engine::GameObject& hitObject,
                                                      const Engine::TemplateRef& explosion,
                                                      const App::Weapons::ProjectileImpactScheme* scheme) {
    if (!scheme) return explosion;
    return Choose(App::WhoIs::Resolve(hitObject, App::WhoIs::M().BulletImpactResolving), *scheme);
}

Engine::TemplateRef DamageBase::ResolveImpactTemplate(const Engine::Collider& collider,
                                                      const Engine::TemplateRef& explosion,
                                                      const App::Weapons::ProjectileImpactScheme* scheme) {
    return ResolveImpactTemplate(collider.Owner(), explosion, scheme);
}

Engine::TemplateRef DamageBase::ResolveImpactTemplate(const Engine::Collision& collision,
                                                      const Engine::TemplateRef& explosion,
                                                      const App::Weapons::ProjectileImpactScheme* scheme) {
    // Must come first: Choose takes the scheme by reference, and without one no WhoIs lookup is
    // needed.
    if (!scheme) return explosion;
    return Choose(App::WhoIs::ResolveCollision(collision, App::WhoIs::M().BulletImpactResolving), *scheme);
}
