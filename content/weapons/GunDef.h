#pragma once
// What the gun catalogue's templates are made of: one definition per gun (its launcher and its gun-load
// pick-up) and per throwable, each in its own file under content/weapons/. The paths are those of assets/catalogues/gun_templates.json; a test checks
// that every catalogue entry resolves to a template carrying the right gun type.
#include "game/core/GunType.h"

#include "engine/core/MathUtil.h"

#include <string>

namespace Engine {
class GameObject;
class TemplateRegistry;
}  // namespace Engine

namespace Content::Weapons {

struct GunDef {
    App::GunType gunType = App::GunType::Unknown;
    std::string launcherPath;    // "Weapons/Pistol"
    std::string gunLoadPath;     // "Pickups/PistolLoad"
    std::string gunName;         // shown by the HUD
    bool isAutomat = false;      // fires while the button is held
    float fireRate = 0.1f;       // s; shots come at most every 2 x fireRate
    int magazine = 10;           // rounds in a full magazine (also the load of a pick-up)
    int commonReserve = 20;      // spare rounds that come with the gun and with each pick-up
    float reloadTime = 1.0f;     // s
    Engine::Vec3 size{0.06f, 0.12f, 0.25f};  // m, the drawn body of the gun (length along +Z)
    Engine::Vec4 color{0.15f, 0.15f, 0.17f, 1.0f};
};

struct ThrowableDef {
    App::GunType gunType = App::GunType::Grenade;
    std::string path;            // "Weapons/Grenade"
    std::string icon;            // the HUD's grenade bar picture
    float mass = 0.4f;           // kg
    float radius = 0.06f;        // m
    Engine::Vec4 color{0.25f, 0.35f, 0.2f, 1.0f};
};

// The builders of the templates a definition describes.
void BuildLauncher(Engine::GameObject& root, const GunDef& def);
void BuildGunLoad(Engine::GameObject& root, const GunDef& def);
void BuildThrowable(Engine::GameObject& root, const ThrowableDef& def);
// Registers a gun's launcher (at launcherPath) and its gun-load pick-up (at gunLoadPath).
void RegisterGun(Engine::TemplateRegistry& templates, const GunDef& def);

}  // namespace Content::Weapons
