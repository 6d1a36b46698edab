#pragma once
// The gun templates ("Weapons/<Gun>" and "Pickups/<Gun>Load", one file each) and the projectiles and
// effects they fire.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Weapons {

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
// Bullets' impacts, the rocket, the blast, the muzzle flash and the shell case.
void RegisterProjectiles(Engine::TemplateRegistry& templates);
// Every template above.
void RegisterWeaponTemplates(Engine::TemplateRegistry& templates);

}  // namespace Content::Weapons
