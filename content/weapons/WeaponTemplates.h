#pragma once
// The gun catalogue's templates, one file per gun (its launcher and its gun-load pick-up) and per
// throwable; RegisterWeaponTemplates registers them all.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Weapons {

void RegisterWeaponTemplates(Engine::TemplateRegistry& templates);

void RegisterPistol(Engine::TemplateRegistry& templates);
void RegisterRevolver(Engine::TemplateRegistry& templates);
void RegisterCq16(Engine::TemplateRegistry& templates);
void RegisterQk47(Engine::TemplateRegistry& templates);
void RegisterCarbine(Engine::TemplateRegistry& templates);
void RegisterShotgun(Engine::TemplateRegistry& templates);
void RegisterMinigun(Engine::TemplateRegistry& templates);
void RegisterRpg(Engine::TemplateRegistry& templates);
void RegisterFlamethrower(Engine::TemplateRegistry& templates);
void RegisterGrenade(Engine::TemplateRegistry& templates);
void RegisterMolotov(Engine::TemplateRegistry& templates);

}  // namespace Content::Weapons
