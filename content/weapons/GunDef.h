#pragma once
// How a gun template is put together: the launcher's settings, the model (primitive boxes and
// cylinders), the muzzles, the left-hand marker and the sounds. Every gun starts from a default GunDef
// and changes what differs.
#include "game/core/GunType.h"

#include "engine/core/MathUtil.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class TemplateRegistry;
}  // namespace Engine

namespace Content::Weapons {

inline constexpr const char* ShotgunBulletPath = "Weapons/Projectiles/ShotgunBullet";
inline constexpr const char* RocketPath = "Weapons/Projectiles/Rocket";
inline constexpr const char* BlastPath = "Weapons/Effects/Blast";
inline constexpr const char* MuzzleFlashPath = "Weapons/Effects/MuzzleFlash";
inline constexpr const char* ShellPath = "Weapons/Effects/Shell";
inline constexpr const char* BloodImpactPath = "Weapons/Effects/BloodImpact";
inline constexpr const char* MetalImpactPath = "Weapons/Effects/MetalImpact";
inline constexpr const char* ConcreteImpactPath = "Weapons/Effects/ConcreteImpact";

struct ModelPart {
    Engine::Vec3 size{0.05f};   // m, a box (or a cylinder's diameter, length, diameter when cylinder)
    Engine::Vec3 centre{0.0f};  // m, in the gun's frame (+Z out of the muzzle)
    Engine::Vec4 color{0.15f, 0.15f, 0.16f, 1.0f};
    bool cylinderAlongZ = false;
};

struct GunDef {
    std::string name = "Pistol";  // gunName, shown by the HUD
    App::GunType gunType = App::GunType::Pistol;
    bool isAutomat = false;
    int ammoMax = 12;                                         // magazine
    int ammoCommonReserve = 48;                               // one load's reserve; also the starting reserve
    float reloadTime = 1.2f;                                  // s
    float fireRate = 0.1f;                                    // s; shots at most every 2 x fireRate
    float spread = 1.0f;                                      // hundredths per axis
    int numBullet = 1;                                        // projectiles per shot
    int damage = 50;                                          // per hit-scan hit
    bool rocket = false;                                      // fires physical rockets instead of hit-scan bullets
    float forceShoot = 8000.0f;                               // N over one step, for rockets
    bool shells = true;                                       // ejects a case per shot
    bool shotgunPellets = false;                              // "ShotgunBullet": pushes ragdolls ten times harder
    std::vector<Engine::Vec3> muzzles{{0.0f, 0.04f, 0.22f}};  // m, in the gun's frame
    Engine::Vec3 leftHand{0.0f, -0.02f, 0.08f};               // m, the left-hand marker
    std::vector<ModelPart> model;                             // empty: a plain pistol shape
    bool spinningBarrel = false;                              // a barrel object spun per shot (the minigun)
    bool launcher = true;                                     // false: a model only, no weapon yet (the flamethrower)
    float shotPitch = 1.0f;                                   // of the synthesised shot sound: > 1 sharper, < 1 heavier
    float shotLength = 0.35f;                                 // s
};

struct ThrowableDef {
    App::GunType gunType = App::GunType::Grenade;
    std::string path;      // "Weapons/Grenade"
    std::string icon;      // the HUD's grenade bar picture
    float mass = 0.4f;     // kg
    float radius = 0.06f;  // m
    Engine::Vec4 color{0.25f, 0.35f, 0.2f, 1.0f};
};

// A throwable of the gun catalogue: a small body that flies and rolls, described by its WeaponInfo.
void BuildThrowable(Engine::GameObject& root, const ThrowableDef& def);

// Builds the gun on `root` (named after the gun, inactive parts none).
void BuildGun(Engine::GameObject& root, const GunDef& def);
// Builds the gun-load pick-up of the gun on `root`: a spinning copy of the model in a trigger, tagged
// "GunLoad", carrying a full magazine and one load's reserve.
void BuildGunLoad(Engine::GameObject& root, const GunDef& def);
// "Weapons/Projectiles/<name>Bullet", or the shotgun's pellet "Weapons/Projectiles/ShotgunBullet".
std::string BulletPathOf(const GunDef& def);
// Registers "Weapons/<name>", "Pickups/<name>Load" and the gun's bullet (with the gun's damage).
void RegisterGun(Engine::TemplateRegistry& templates, const GunDef& def);

}  // namespace Content::Weapons
