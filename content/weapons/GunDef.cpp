#include "content/weapons/GunDef.h"

#include "game/core/Tags.h"
#include "game/player/CollectableGunLoad.h"
#include "game/player/GunLoad.h"
#include "game/player/WeaponInfo.h"
#include "game/player/WeaponLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Weapons {

namespace {

Engine::GameObject& Child(Engine::GameObject& parent, const char* name, const Engine::Vec3& localPosition) {
    Engine::GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(localPosition);
    return o;
}

void Draw(Engine::GameObject& o, Engine::PrimitiveType type, const Engine::Vec3& scale, const Engine::Vec4& color,
          const Engine::Vec3& offset = Engine::Vec3(0.0f)) {
    auto& r = o.AddComponent<Engine::MeshRenderer>(type, Engine::Material::Colored(color));
    r.localScale = scale;
    r.localOffset = offset;
}

}  // namespace

// A gun held in the hand: its body along +Z, a grip marker for the left hand and a muzzle at the front.
// The flamethrower carries a launcher too until its own weapon exists.
void BuildLauncher(Engine::GameObject& root, const GunDef& def) {
    auto& gun = root.AddComponent<WeaponLauncher>();
    gun.gunName = def.gunName;
    gun.gunType = def.gunType;
    gun.isAutomat = def.isAutomat;
    gun.FireRate = def.fireRate;
    gun.AmmoMax = def.magazine;
    gun.Ammo = def.magazine;
    gun.AmmoCommonReserve = def.commonReserve;
    gun.AmmoReserve = def.commonReserve;
    gun.ReloadTime = def.reloadTime;
    Draw(root, Engine::PrimitiveType::Box, def.size, def.color, {0.0f, 0.0f, def.size.z * 0.5f});
    gun.leftHandPosition.Set(&Child(root, "LeftHandPosition", {0.0f, -0.02f, def.size.z * 0.7f}));
    Child(root, "MissileOuter", {0.0f, 0.0f, def.size.z});
}

// A gun's ammunition lying in the street: a small crate in the gun's colour inside a trigger volume.
void BuildGunLoad(Engine::GameObject& root, const GunDef& def) {
    root.SetTag(App::Tags::GunLoad);
    root.AddComponent<App::Weapons::CollectableGunLoad>().gunLoad =
        App::Weapons::GunLoad(def.gunType, def.magazine, def.commonReserve);
    auto& trigger = root.AddComponent<Engine::BoxCollider>();
    trigger.SetSize({0.8f, 0.8f, 0.8f});
    trigger.SetCenter({0.0f, 0.4f, 0.0f});
    trigger.SetIsTrigger(true);
    Draw(root, Engine::PrimitiveType::Box, {0.45f, 0.25f, 0.3f}, def.color, {0.0f, 0.125f, 0.0f});
    Draw(root, Engine::PrimitiveType::Box, {0.47f, 0.06f, 0.32f}, {0.95f, 0.75f, 0.1f, 1.0f}, {0.0f, 0.2f, 0.0f});
}

// A throwable: a small body that flies and rolls.
void BuildThrowable(Engine::GameObject& root, const ThrowableDef& def) {
    auto& info = root.AddComponent<App::Weapons::WeaponInfo>();
    info.gunType = def.gunType;
    info.icon = def.icon;
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(def.mass);
    root.AddComponent<Engine::SphereCollider>().SetRadius(def.radius);
    Draw(root, Engine::PrimitiveType::Sphere, Engine::Vec3(def.radius * 2.0f), def.color);
}

void RegisterGun(Engine::TemplateRegistry& templates, const GunDef& def) {
    templates.Register(def.launcherPath, [def](Engine::GameObject& root) { BuildLauncher(root, def); });
    templates.Register(def.gunLoadPath, [def](Engine::GameObject& root) { BuildGunLoad(root, def); });
}

}  // namespace Content::Weapons
