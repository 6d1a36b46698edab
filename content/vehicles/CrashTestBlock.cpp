/*
 * Builds a plain box-shaped vehicle by hand, without VehicleDef or BuildVehicle, and registers
 * that builder as a template. It has a collider, a body and a mesh but no wheels, controller or
 * health, so it moves only when something else sets it moving.
 */
#include "content/vehicles/CrashTestBlock.h"

#include "game/core/Layers.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Vehicles {

namespace {
const Engine::Vec3 Size{1.8f, 1.4f, 4.2f};  // m: a small car's width, height and length
constexpr float Mass = 1200.0f;             // kg
}  // namespace

void BuildCrashTestBlock(Engine::GameObject& root) {
    App::Tags::DefineAll();
    root.SetName("CrashTestBlock");
    root.SetTag(App::Tags::Vehicle);
    root.SetLayer(App::Layers::Default);
    // The pivot is on the ground, as a car's is.
    auto& box = root.AddComponent<Engine::BoxCollider>();
    box.SetSize(Size);
    // Half the height plus a 5 cm gap: 1.4 * 0.5 + 0.05 = 0.75, so the box spans 0.05 to 1.45
    // above the pivot and does not start out touching the ground.
    box.SetCenter(Engine::Vec3(0.0f, Size.y * 0.5f + 0.05f, 0.0f));
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(Mass);
    body.SetCenterOfMass(box.Center());
    Engine::GameObject& look = root.GetWorld().CreateObject("Visual", &root);
    // The mesh is made around its own origin, so the child is raised to the collider's centre to
    // make the two coincide.
    look.GetTransform().SetLocalPosition(box.Center());
    look.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox(Size),
                                            Engine::Material::Colored({0.85f, 0.2f, 0.15f, 1.0f}));
}

void RegisterCrashTestBlock(Engine::TemplateRegistry& templates) {
    templates.Register(CrashTestBlockPath, BuildCrashTestBlock);
}

}  // namespace Content::Vehicles
