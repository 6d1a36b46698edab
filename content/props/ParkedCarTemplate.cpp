// A parked car body: a 1200 kg box on wheels' height with Health; at 0 health it blows up once and
// leaves a burnt shell.
#include "content/props/PropTemplates.h"
#include "content/props/PushedByBlows.h"

#include "content/weapons/GunDef.h"

#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/player/weapons/Destroyer.h"
#include "game/player/weapons/ExplosionSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Props {

namespace {

// Adds one drawn car under the parent: a lower box, a cabin box and four wheels, none with a
// collider, since the root's single box does the physics. Both looks come from here with the same
// measurements, so a change of shape keeps the intact car and the wreck alike.
void AddBody(Engine::GameObject& parent, const char* name, const Engine::Vec4& paint, const Engine::Vec4& glass) {
    Engine::World& world = parent.GetWorld();
    Engine::GameObject& model = world.CreateObject(name, &parent);
    Engine::GameObject& lower = world.CreateObject("Lower", &model);
    lower.GetTransform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    lower.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox({1.8f, 0.7f, 4.2f}),
                                             Engine::Material::Colored(paint));
    Engine::GameObject& cabin = world.CreateObject("Cabin", &model);
    // The lower box spans 0.2 to 0.9 in height (0.55 plus or minus 0.35) and the cabin starts at
    // 1.15 - 0.275 = 0.875, so they overlap slightly and show no gap.
    cabin.GetTransform().SetLocalPosition({0.0f, 1.15f, -0.2f});
    cabin.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox({1.6f, 0.55f, 2.2f}),
                                             Engine::Material::Colored(glass));
    const float wx = 0.85f, wz = 1.35f;
    int i = 0;
    for (float x : {-wx, wx})
        for (float z : {-wz, wz}) {
            Engine::GameObject& wheel = world.CreateObject("Wheel" + std::to_string(i++), &model);
            // The centre height equals the wheel radius, so the tyres reach down to the root's own
            // height of 0. The quarter turn about Z then lays an upright cylinder along X, like an
            // axle.
            wheel.GetTransform().SetLocalPosition({x, 0.33f, z});
            wheel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            wheel.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeCylinder(0.33f, 0.25f),
                                                     Engine::Material::Colored(0.05f, 0.05f, 0.05f));
        }
}

void BuildParkedCar(Engine::GameObject& root) {
    root.SetName("ParkedCar");
    root.SetTag(App::Tags::Vehicle);
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(1200.0f);
    body.SetDrag(0.1f);
    body.SetAngularDrag(0.5f);
    auto& box = root.AddComponent<Engine::BoxCollider>();
    box.SetSize({1.8f, 1.3f, 4.2f});
    box.SetCenter({0.0f, 0.75f, 0.0f});
    root.AddComponent<App::Util::Health>().maxHealth = 300.0f;
    AddBody(root, "Intact", {0.75f, 0.1f, 0.1f, 1.0f}, {0.55f, 0.7f, 0.8f, 1.0f});
    AddBody(root, "Burnt", {0.12f, 0.1f, 0.09f, 1.0f}, {0.08f, 0.08f, 0.08f, 1.0f});
    auto& blast = root.AddComponent<App::Weapons::ExplosionSpawner>();
    blast.blastTemplate = {Weapons::BlastPath};
    // The models are looked up by name among the root's children, so both AddBody calls must come
    // first and the names must match theirs.
    blast.intactModel.Set(root.FindChild("Intact"));
    blast.wreckModel.Set(root.FindChild("Burnt"));
    // Both models stand in the same place, so the burnt one starts inactive, or the two would be
    // drawn through each other.
    if (Engine::GameObject* burnt = root.FindChild("Burnt")) burnt->SetActive(false);
    root.AddComponent<App::Weapons::Destroyer>();
    root.AddComponent<PushedByBlows>();  // a kick shoves it
}

}  // namespace

void RegisterParkedCar(Engine::TemplateRegistry& templates) { templates.Register(ParkedCarPath, BuildParkedCar); }

}  // namespace Content::Props
