#include "content/vehicles/VehicleDef.h"

#include "content/vehicles/WheelVisuals.h"

#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/economy/VehicleTemplateId.h"
#include "game/vehicles/AICarControl.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/CarStopper.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/vehicles/SireneController.h"
#include "game/vehicles/SkidEffectControl.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WheelCollider.h"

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
Engine::GameObject& Wheel(Engine::GameObject& root, const char* name, const Vec3& at, float d, float w) {
    Engine::GameObject& wheel = root.GetScene().CreateObject(name, &root);
    wheel.GetTransform().SetLocalPosition(at);
    wheel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Draw(wheel, Engine::PrimitiveType::Cylinder, {d, w * 0.5f, d}, Tyre);
    return wheel;
}

Engine::GameObject& Child(Engine::GameObject& parent, const char* name, const Vec3& at,
                          const Engine::Quat& rotation = Engine::QuatIdentity()) {
    Engine::GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalRotation(rotation);
    return o;
}

Engine::AudioSource& Sound(Engine::GameObject& o, const char* clip, bool loop, float volume) {
    auto& a = o.AddComponent<Engine::AudioSource>();
    a.clip = Engine::AudioClipLibrary::Find(clip);
    a.loop = loop;
    a.volume = volume;
    a.spatialBlend = 1.0f;
    a.minDistance = 3.0f;
    return a;
}

// A door of the given side (-1 left, +1 right): a pivot at its front edge, the panel hanging back from it.
Engine::GameObject& Door(Engine::GameObject& root, const char* name, float side, const Vec3& s, const Vec4& color) {
    const float length = s.z * 0.26f, height = s.y * 0.42f;
    Engine::GameObject& pivot = Child(root, name, {side * (s.x * 0.5f + 0.03f), 0.0f, s.z * 0.1f});
    Draw(pivot, Engine::PrimitiveType::Box, {0.06f, height, length}, color, {0.0f, s.y * 0.42f, -length * 0.5f});
    return pivot;
}

// The drivable part of a car: wheels, controller, the entry points and the car's behaviour components.
void BuildCar(Engine::GameObject& root, const VehicleDef& def, float d, float w) {
    using App::Vehicles::VehicleComponents;
    const Vec3 s = def.size;
    auto& body = *root.GetComponent<Engine::Rigidbody>();
    // Low centre of mass: a handbrake turn slides instead of rolling over.
    body.SetCenterOfMass({0.0f, d * 0.45f, 0.0f});
    body.SetDrag(0.05f);

    auto& controller = root.AddComponent<Engine::VehicleController>();
    controller.topSpeed = def.topSpeed;
    controller.fullTorqueOverAllWheels = def.torquePerTonne * def.mass / 1000.0f;
    controller.reverseTorque = controller.fullTorqueOverAllWheels * 0.3f;
    controller.brakeTorque = def.mass * 4.0f;
    controller.maxHandbrakeTorque = def.mass * 20.0f;
    controller.maxSteerAngle = def.maxSteerAngle;
    controller.downforce = def.mass * 0.1f;
    controller.carDriveType = Engine::CarDriveType::RearWheelDrive;
    auto& visuals = root.AddComponent<WheelVisuals>();
    const float x = s.x * 0.5f - w * 0.5f, z = s.z * 0.33f;
    const char* mounts[4] = {"WheelColliderFL", "WheelColliderFR", "WheelColliderRL", "WheelColliderRR"};
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    const Vec3 at[4] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    for (int i = 0; i < 4; ++i) {
        // The suspension's top inside the chassis, the wheel resting one radius above the ground.
        Engine::GameObject& mount = Child(root, mounts[i], at[i] + Vec3(0.0f, d * 0.5f + 0.25f, 0.0f));
        auto& wheel = mount.AddComponent<Engine::WheelCollider>();
        wheel.radius = d * 0.5f;
        wheel.suspensionDistance = 0.3f;
        wheel.suspensionStiffness = 40.0f;
        wheel.frictionSlip = 2.0f;
        wheel.rollInfluence = 0.05f;
        wheel.maxSuspensionForce = def.mass * 60.0f;
        wheel.groundLayers = ~(Engine::LayerBit(App::Layers::Player) | Engine::LayerBit(App::Layers::Enemy));
        controller.wheels[static_cast<size_t>(i)] = &wheel;
        visuals.wheels[static_cast<size_t>(i)] = &wheel;
        visuals.visuals[static_cast<size_t>(i)] = Wheel(root, names[i], at[i] + Vec3(0.0f, d * 0.5f, 0.0f), d, w);
    }

    auto& vc = root.AddComponent<VehicleComponents>();
    vc.type = App::Vehicles::VehicleType::Car;
    auto& ai = root.AddComponent<App::Vehicles::AIVehicle>();
    ai.vehicleStatus = VehicleStatus::EmptyOff;  // parked: nobody drives it
    // The probe rays start just inside the nose at bonnet height, above the kerbs (a ray does not report the
    // collider it starts in, so the car never sees itself, yet sees a car its bumper touches), and see
    // bodies, people and walls; triggers, the ground and the street furniture never.
    ai.raycastPoint = &Child(root, "RaycastPoint", {0.0f, std::min(0.7f, s.y * 0.5f), s.z * 0.5f - 0.3f});
    ai.steerSpeed = 3.0f;  // no smoothing: a far car steers only every few frames and must not lag further
    // A junction's exit is chosen this near its centre: a right turn from the right-hand lane then clears
    // the corner's kerb at the city's 13 m roads.
    ai.nextNodeDistance = 6.0f;
    ai.layerMask = Engine::LayerBit(App::Layers::Default) | Engine::LayerBit(App::Layers::Player) |
                   Engine::LayerBit(App::Layers::Enemy) | Engine::LayerBit(App::Layers::Climbable);
    ai.wallMask = Engine::LayerBit(App::Layers::Climbable);  // buildings and garage walls; not kerbside props
    vc.aiVehicle = &ai;
    vc.door = &Door(root, "LeftDoor", -1.0f, s, def.color);
    vc.passengerDoor = &Door(root, "RightDoor", 1.0f, s, def.color);
    auto& reservator = root.AddComponent<App::Vehicles::DoorReservator>();
    auto& passengerReservator = root.AddComponent<App::Vehicles::DoorReservator>();
    vc.doorReservator = &reservator;
    vc.passengerDoorReservator = &passengerReservator;

    // Seats: the character's feet point, facing forward, behind the front axle.
    const float seatY = d * 0.35f, seatZ = -s.z * 0.04f;
    vc.sitPoint = &Child(root, "Sit Point", {-s.x * 0.22f, seatY, seatZ});
    vc.passengerSitPoint = &Child(root, "Passenger Sit Point", {s.x * 0.22f, seatY, seatZ});
    // Handles: where a character stands to open a door, half a metre out from its side, facing forward.
    auto handle = [&](const char* name, float side) -> Engine::GameObject& {
        Engine::GameObject& h = Child(root, name, {side * (s.x * 0.5f + 0.45f), 0.0f, seatZ});
        h.SetTag(App::Tags::HandleTrigger);
        auto& box = h.AddComponent<Engine::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({0.9f, 1.8f, 1.2f});
        box.SetCenter({0.0f, 0.9f, 0.0f});
        return h;
    };
    vc.handleTrigger = &handle("Handle Trigger", -1.0f);
    vc.passengerHandleTrigger = &handle("Passenger Handle Trigger", 1.0f);
    // Burning weapons reach the driver through this.
    Engine::GameObject& driverBody = Child(root, "DriverCollider", {-s.x * 0.22f, s.y * 0.6f, seatZ});
    auto& driverBox = driverBody.AddComponent<Engine::BoxCollider>();
    driverBox.SetIsTrigger(true);
    driverBox.SetSize({0.5f, 0.8f, 0.5f});
    vc.driverCollider = &driverBox;
    vc.cameraTarget = &Child(root, "CameraTarget", {0.0f, s.y + 1.5f, -s.z * 0.5f - 4.0f});
    vc.cameraViewSetting.distance = std::max(5.0f, s.z * 1.2f);
    vc.cameraViewSetting.height = s.y * 0.9f;
    vc.cameraViewSetting.angle = 12.0f;
    // The C key's fixed views: the bonnet and high behind.
    vc.cameraViewSetting.cameraViews.emplace_back(&Child(root, "CameraView Bonnet", {0.0f, s.y * 0.85f, s.z * 0.2f}));
    vc.cameraViewSetting.cameraViews.emplace_back(
        &Child(root, "CameraView High", {0.0f, s.y + 4.0f, -s.z - 5.0f}, Engine::EulerToQuat({25.0f, 0.0f, 0.0f})));

    auto& sounds = root.AddComponent<App::Vehicles::Car::CarSounds>();
    Engine::GameObject& audio = Child(root, "Sounds", {0.0f, s.y * 0.4f, s.z * 0.35f});
    sounds.idleEngine = &Sound(audio, Engine::PlaceholderClip::Engine, true, 0.5f);
    sounds.crash = &Sound(audio, Engine::PlaceholderClip::Glass, false, 1.0f);
    sounds.horn = &Sound(audio, Engine::PlaceholderClip::Siren, false, 0.6f);
    sounds.openDoor = &Sound(audio, Engine::PlaceholderClip::Click, false, 1.0f);
    sounds.closeDoor = &Sound(audio, Engine::PlaceholderClip::Punch, false, 0.8f);
    vc.carSounds = &sounds;

    root.AddComponent<App::Vehicles::Car::PlayerCarControl>();
    root.AddComponent<App::Vehicles::Car::AICarControl>();
    root.AddComponent<App::Vehicles::Car::CarStopper>();
    auto& skid = root.AddComponent<App::Vehicles::Skid::SkidEffectControl>();
    skid.audioSource = &Sound(audio, Engine::PlaceholderClip::Water, true, 0.6f);
    skid.SetEnabled(false);

    if (def.lightBar) {
        // Two halves fading against each other, red on the left and the roof colour on the right.
        Engine::GameObject& bar = Child(root, "LightBar", {0.0f, s.y * 0.98f + 0.06f, -s.z * 0.05f});
        Engine::GameObject& l1 = Child(bar, "Light1", {-s.x * 0.13f, 0.0f, 0.0f});
        Engine::GameObject& l2 = Child(bar, "Light2", {s.x * 0.13f, 0.0f, 0.0f});
        Draw(l1, Engine::PrimitiveType::Box, {s.x * 0.25f, 0.13f, 0.32f}, {0.9f, 0.1f, 0.1f, 1.0f});
        Draw(l2, Engine::PrimitiveType::Box, {s.x * 0.25f, 0.13f, 0.32f}, def.roofColor);
        auto& sirene = bar.AddComponent<App::Vehicles::Sirene::SireneController>();
        sirene.light1 = &l1;
        sirene.light2 = &l2;
        sirene.speed = 2.0f;
        const Vec4 base1{0.9f, 0.1f, 0.1f, 1.0f}, base2 = def.roofColor;
        sirene.setIntensity = [base1, base2](Engine::GameObject& light, float intensity) {
            auto* r = light.GetComponent<Engine::MeshRenderer>();
            if (!r) return;
            const Vec4 base = light.Name() == "Light1" ? base1 : base2;
            const float k = 0.25f + 0.75f * intensity;
            r->material.color = Vec4(base.r * k, base.g * k, base.b * k, 1.0f);
        };
    }
}

}  // namespace

void BuildVehicle(Engine::GameObject& root, const VehicleDef& def) {
    const Vec3 s = def.size;
    const bool twoWheeler = def.kind == K::Bicycle || def.kind == K::Gyroboard;
    root.SetTag(def.kind == K::Bicycle     ? App::Tags::Bicycle
                : def.kind == K::Gyroboard ? App::Tags::Gyroboard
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
            const float d = def.wheelDiameter > 0.0f ? def.wheelDiameter : std::min(0.75f, s.y * 0.45f), w = 0.25f;
            // The chassis rides on its wheels: its collider starts above the ground.
            const float clearance = d * 0.4f;
            box.SetSize({s.x, s.y - clearance, s.z});
            box.SetCenter({0.0f, clearance + (s.y - clearance) * 0.5f, 0.0f});
            Draw(root, Engine::PrimitiveType::Box, {s.x, s.y * 0.5f, s.z}, def.color,
                 {0.0f, d * 0.5f + s.y * 0.22f, 0.0f});
            Draw(root, Engine::PrimitiveType::Box, {s.x * 0.86f, s.y * 0.4f, s.z * 0.5f}, Glass,
                 {0.0f, s.y * 0.78f, -s.z * 0.05f});
            if (def.roofColor.a > 0.0f && !def.lightBar)
                Draw(root, Engine::PrimitiveType::Box, {s.x * 0.5f, 0.12f, 0.3f}, def.roofColor,
                     {0.0f, s.y * 0.98f + 0.06f, -s.z * 0.05f});
            BuildCar(root, def, d, w);
            break;
        }
        case K::Motorbike:
        case K::Bicycle: {
            const float d = def.kind == K::Motorbike ? 0.62f : 0.68f;
            Draw(root, Engine::PrimitiveType::Box, {s.x * 0.4f, s.y * 0.3f, s.z * 0.6f}, def.color,
                 {0.0f, s.y * 0.6f, 0.0f});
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
