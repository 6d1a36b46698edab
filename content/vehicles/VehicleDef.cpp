#include "content/vehicles/VehicleDef.h"

#include "game/core/Health.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/economy/VehicleTemplateId.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace Content::Vehicles {

namespace {

using Engine::Vec3;
using Engine::Vec4;
using K = VehicleBodyKind;

const Vec4 Tyre{0.07f, 0.07f, 0.08f, 1.0f};
const Vec4 Glass{0.25f, 0.35f, 0.45f, 1.0f};

void Draw(Engine::GameObject& o, Engine::PrimitiveType type, const Vec3& scale, const Vec4& color,
          const Vec3& offset = Vec3(0.0f)) {
    auto& r = o.AddComponent<Engine::MeshRenderer>(type, Engine::Material::Colored(color));
    r.localScale = scale;
    r.localOffset = offset;
}

// A wheel of diameter d and width w at a local point, its axle along X.
void Wheel(Engine::GameObject& root, const char* name, const Vec3& at, float d, float w) {
    Engine::GameObject& wheel = root.GetScene().CreateObject(name, &root);
    wheel.GetTransform().SetLocalPosition(at);
    wheel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Draw(wheel, Engine::PrimitiveType::Cylinder, {d, w * 0.5f, d}, Tyre);
}

}  // namespace

void BuildVehicle(Engine::GameObject& root, const VehicleDef& def) {
    const Vec3 s = def.size;
    const bool twoWheeler = def.kind == K::Bicycle || def.kind == K::Gyroboard;
    root.SetTag(def.kind == K::Bicycle ? App::Tags::Bicycle : def.kind == K::Gyroboard ? App::Tags::Gyroboard
                                                                                        : App::Tags::Vehicle);
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(def.mass);
    body.SetAngularDrag(0.5f);
    root.AddComponent<App::Util::Health>().maxHealth = def.maxHealth;
    root.AddComponent<App::Spawn::Resetor>();
    if (!def.tid.empty()) root.AddComponent<App::VehicleTemplateId>().tid = def.tid;

    // The street vehicles' collider sits on a child that names their kind; cars keep it on the root.
    Engine::GameObject* colliderObject = &root;
    if (twoWheeler) {
        colliderObject = &root.GetScene().CreateObject("Frame", &root);
        colliderObject->SetTag(def.kind == K::Bicycle ? App::Tags::BicycleCollider : App::Tags::GyroboardCollider);
    }
    auto& box = colliderObject->AddComponent<Engine::BoxCollider>();
    box.SetSize(s);
    box.SetCenter({0.0f, s.y * 0.5f, 0.0f});

    switch (def.kind) {
        case K::Car: {
            const float d = std::min(0.75f, s.y * 0.45f), w = 0.25f;
            Draw(root, Engine::PrimitiveType::Box, {s.x, s.y * 0.5f, s.z}, def.color, {0.0f, d * 0.5f + s.y * 0.22f, 0.0f});
            Draw(root, Engine::PrimitiveType::Box, {s.x * 0.86f, s.y * 0.4f, s.z * 0.5f}, Glass,
                 {0.0f, s.y * 0.78f, -s.z * 0.05f});
            if (def.roofColor.a > 0.0f)
                Draw(root, Engine::PrimitiveType::Box, {s.x * 0.5f, 0.12f, 0.3f}, def.roofColor,
                     {0.0f, s.y * 0.98f + 0.06f, -s.z * 0.05f});
            const float x = s.x * 0.5f - w * 0.5f, z = s.z * 0.33f, y = d * 0.5f;
            Wheel(root, "WheelFrontLeft", {-x, y, z}, d, w);
            Wheel(root, "WheelFrontRight", {x, y, z}, d, w);
            Wheel(root, "WheelRearLeft", {-x, y, -z}, d, w);
            Wheel(root, "WheelRearRight", {x, y, -z}, d, w);
            break;
        }
        case K::Motorbike:
        case K::Bicycle: {
            const float d = def.kind == K::Motorbike ? 0.62f : 0.68f;
            Draw(root, Engine::PrimitiveType::Box, {s.x * 0.4f, s.y * 0.3f, s.z * 0.6f}, def.color, {0.0f, s.y * 0.6f, 0.0f});
            Wheel(root, "WheelFront", {0.0f, d * 0.5f, s.z * 0.5f - d * 0.5f}, d, 0.1f);
            Wheel(root, "WheelRear", {0.0f, d * 0.5f, -s.z * 0.5f + d * 0.5f}, d, 0.1f);
            break;
        }
        case K::Gyroboard: {
            Draw(root, Engine::PrimitiveType::Box, {s.x * 0.7f, 0.06f, s.z}, def.color, {0.0f, s.y * 0.6f, 0.0f});
            Wheel(root, "WheelLeft", {-s.x * 0.5f + 0.05f, s.y * 0.5f, 0.0f}, s.y, 0.1f);
            Wheel(root, "WheelRight", {s.x * 0.5f - 0.05f, s.y * 0.5f, 0.0f}, s.y, 0.1f);
            break;
        }
    }
}

}  // namespace Content::Vehicles
