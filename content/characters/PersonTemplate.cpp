/*
 * Builds a city person from a PersonDef: clothes are drawn from the palettes, the body is built
 * and given a girth, and then the drivers, fists, guns and an "AI" child are added. The order
 * matters: girth, cap and guns look up bones of the rig on the root, and the gun wiring finds by
 * name a marker that AddGuns makes. The behaviour modules on the AI child start disabled, and
 * AITransitions receives a pointer to each one the kind has. A missing rig, bone or weapon
 * template is passed over instead of stopping the build.
 */
#include "content/characters/PersonTemplate.h"

#include "content/characters/PersonTemplates.h"

#include "content/rig/HumanoidRig.h"

#include "game/ai/AIScanner.h"
#include "game/ai/AIScannerZonesAsset.h"
#include "game/ai/AITransitions.h"
#include "game/ai/AggressionTracker.h"
#include "game/ai/BurningAIModule.h"
#include "game/ai/FightAIModule.h"
#include "game/ai/FleeAIModule.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/PoliceAIModule.h"
#include "game/ai/RescuerAIModule.h"
#include "game/ai/ShotAIModule.h"
#include "game/ai/StreetVehicleAIModule.h"
#include "game/core/AttackZone.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/player/FightController.h"
#include "game/player/GunIKMappingsAsset.h"
#include "game/player/ShotController.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/player/weapons/AimShot.h"
#include "game/population/DestroySceneObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Content::Characters {

namespace {

constexpr float Pi = 3.14159265f;

// A falling shriek with a little noise in it, 0.7 s; three pitches so a crowd does not scream as one.
Engine::AudioClipPtr ScreamClip(int variant) {
    // The variant is part of the name, so each pitch is looked up and registered as a clip of its
    // own.
    const std::string name = "scream" + std::to_string(variant);
    return Engine::FindOrRegisterClip(name, [variant] {
        const int rate = Engine::PlaceholderSampleRate;
        std::vector<float> s(static_cast<size_t>(rate * 0.7f));
        // The seed is fixed for each variant, so the three screams carry different noise.
        Engine::PlaceholderNoise noise{0x5c3a91u + static_cast<unsigned>(variant) * 7919u};
        // Starting pitch: 900, 1080 and 1260 Hz for variants 0, 1 and 2.
        const float base = 900.0f + 180.0f * static_cast<float>(variant);
        float phase = 0.0f;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            // The pitch sinks by 35 % per second, with a 7 Hz wobble of 3 % around it. At the end,
            // t = 0.7, the factor is 1 - 0.245 = 0.755, so a 900 Hz scream has come down to about
            // 680 Hz.
            const float f = base * (1.0f - 0.35f * t) * (1.0f + 0.03f * std::sin(2.0f * Pi * 7.0f * t));
            // The phase is summed sample by sample because f keeps changing; sin(2 * Pi * f * t)
            // would bend the pitch further than f says.
            phase += 2.0f * Pi * f / static_cast<float>(rate);
            // Rises from silence in 1/30 s, which avoids a click at the start, while the decay
            // brings it down to about 17 % by 0.7 s.
            const float env = std::min(t * 30.0f, 1.0f) * std::exp(-t * 2.5f);
            s[i] = 0.7f * env * (0.8f * std::sin(phase) + 0.15f * noise.Next());
        }
        return s;
    });
}

// Returns a reference either into `from` or to `otherwise`, so both must outlive its use. An empty
// list takes no random number. The upper bound given to Range is the size itself, so Range has to
// exclude it for the index to stay inside the list.
template <class T>
const T& Pick(Engine::Random& random, const std::vector<T>& from, const T& otherwise) {
    if (from.empty()) return otherwise;
    return from[static_cast<size_t>(random.Range(0, static_cast<int>(from.size())))];
}

// Wider or narrower people: every drawn part but the head, hands and feet is scaled across its bone.
void ApplyGirth(Engine::GameObject& root, float girth) {
    auto* rig = root.GetComponent<Content::HumanoidRig>();
    if (!rig) return;
    for (int i = 0; i < Engine::HumanBoneCount; ++i) {
        const auto bone = static_cast<Engine::HumanBone>(i);
        if (bone == Engine::HumanBone::Head || bone == Engine::HumanBone::LeftHand ||
            bone == Engine::HumanBone::RightHand || bone == Engine::HumanBone::LeftFoot ||
            bone == Engine::HumanBone::RightFoot || bone == Engine::HumanBone::LeftToes ||
            bone == Engine::HumanBone::RightToes)
            continue;
        // Looks for the "Visual" child that AddRigVisuals hangs under a bone, so it has to run
        // after the visuals exist; a bone without one is skipped.
        Engine::GameObject* b = rig->Bone(bone);
        Engine::GameObject* visual = b ? b->FindChild("Visual") : nullptr;
        // The scale goes on the renderer and not on a transform, so child bones and whatever hangs
        // from them keep their size. Y, the bone's length, stays at 1.
        if (auto* r = visual ? visual->GetComponent<Engine::MeshRenderer>() : nullptr)
            r->localScale = Engine::Vec3(girth, 1.0f, girth);
    }
}

// Hangs the cap under the head bone so that it follows the head; without a rig or a head there is
// no cap.
void AddCap(Engine::GameObject& root, const Engine::Vec4& colour) {
    auto* rig = root.GetComponent<Content::HumanoidRig>();
    Engine::GameObject* head = rig ? rig->Bone(Engine::HumanBone::Head) : nullptr;
    if (!head) return;
    Engine::GameObject& cap = root.GetWorld().CreateObject("Cap", head);
    cap.SetLayer(root.Layer());
    cap.GetTransform().SetLocalPosition({0.0f, 0.13f, 0.02f});
    auto& r = cap.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box, Engine::Material::Colored(colour));
    r.localScale = {0.24f, 0.07f, 0.28f};
}

// The attack zone in front of the chest, as the hero's, but aimed at the hero.
App::Util::AttackZone& AddAttackZone(Engine::GameObject& root) {
    Engine::GameObject& zoneObject = root.GetWorld().CreateObject("AttackZone", &root);
    zoneObject.SetLayer(root.Layer());
    zoneObject.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.6f});
    // Kinematic and without gravity, so the zone is carried along by the person instead of falling
    // away as a body of its own.
    auto& body = zoneObject.AddComponent<Engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& box = zoneObject.AddComponent<Engine::BoxCollider>();
    box.SetSize({0.5f, 0.6f, 0.5f});
    // A trigger reports overlaps without pushing what it touches.
    box.SetIsTrigger(true);
    auto& zone = zoneObject.AddComponent<App::Util::AttackZone>();
    zone.targetTags = {App::Tags::Player};
    return zone;
}

// The guns in the right hand, each aiming itself at the hero (AimShot), none shown until drawn.
void AddGuns(Engine::GameObject& root, const std::vector<App::GunType>& guns) {
    // With no guns neither the holder nor the hand marker is made; BuildPerson looks for the
    // marker only when the list is not empty.
    if (guns.empty()) return;
    Engine::World& world = root.GetWorld();
    Engine::GameObject* hand = nullptr;
    if (auto* rig = root.GetComponent<Content::HumanoidRig>()) hand = rig->Bone(Engine::HumanBone::RightHand);
    Engine::GameObject& holder = world.CreateObject("Guns", hand ? hand : &root);
    // Without a hand bone the holder hangs on the root instead, at about chest height to the right
    // and in front.
    holder.GetTransform().SetLocalPosition(hand ? Engine::Vec3(0.0f, -0.04f, 0.02f) : Engine::Vec3(0.2f, 1.3f, 0.3f));
    for (App::GunType type : guns) {
        const std::string path = "Weapons/" + std::string(App::GunTypeName(type));
        // A gun whose template is not registered is left out, so the holder can end up with fewer
        // guns than the list names.
        if (!world.Templates().Has(path)) continue;
        if (Engine::GameObject* gun = world.Instantiate(path, &holder)) gun->AddComponent<App::Weapons::AimShot>();
    }
    // The marker is a child of the root, not of the hand: a target that moved with the hand it is
    // meant to pull would never be reached.
    Engine::GameObject& marker = world.CreateObject("RightHandIKTarget", &root);
    marker.GetTransform().SetLocalPosition({0.18f, 1.3f, 0.38f});
}

}  // namespace

void BuildPerson(Engine::GameObject& root, const PersonDef& def) {
    using namespace App::AI;
    using namespace App::Player;
    Engine::Random& random = root.GetWorld().GetRandom();
    // Works on a copy, since the def is const. The drawn colours must be in it before
    // BuildCharacterBody gets it.
    CharacterDef body = def.body;
    // An empty palette hands back the body's own colour, which makes the assignment a no-op.
    body.colors.shirt = Pick(random, def.shirts, body.colors.shirt);
    body.colors.trousers = Pick(random, def.trousers, body.colors.trousers);
    body.colors.skin = Pick(random, def.skins, body.colors.skin);
    body.colors.shoes = Pick(random, def.shoes, body.colors.shoes);
    BuildCharacterBody(root, body);
    ApplyGirth(root, random.Range(def.minGirth, def.maxGirth));
    // Alpha serves as the switch here: the default cap of {0, 0, 0, 0} means none.
    if (def.cap.w > 0.0f) AddCap(root, def.cap);

    // The agent only plans; the body leads (the walker switches position updating off, too).
    auto& agent = root.AddComponent<Engine::NavMeshAgent>();
    // Radius and height come from the same def as the body's capsule, so the agent plans for the
    // size the person really has.
    agent.radius = body.capsuleRadius;
    agent.height = body.capsuleHeight;
    agent.updatePosition = false;
    agent.updateRotation = false;
    agent.stoppingDistance = 0.5f;
    agent.angularSpeed = 360.0f;
    // Medium avoidance: walkers on a pavement need no finer velocity sampling, and the high level's
    // sampling is what grows with a dense crowd.
    agent.avoidanceQuality = 2;

    root.AddComponent<VehicleHandleSensor>();
    root.AddComponent<BikeDriver>();
    root.AddComponent<CarDriver>();
    root.AddComponent<BicycleDriver>();
    root.AddComponent<GyroboardDriver>();
    AddAttackZone(root).Owner().SetActive(false);  // the transitions show it while fighting
    root.AddComponent<FightController>().punchDamage = def.punchDamage;
    AddGuns(root, def.guns);
    auto& shots = root.AddComponent<ShotController>();
    shots.aimOnVirtualTarget = false;  // the launchers aim themselves at the hero
    shots.targetTags = {App::Tags::Player};
    if (!def.guns.empty()) {
        // Loaded when the first armed person is built, then shared read-only by all later ones.
        static const auto mappings =
            std::make_shared<const Definition::GunIKMappingsAsset>(Definition::GunIKMappingsAsset::Load());
        shots.ikMappings = mappings;
        // Needs AddGuns to have run already, and the name must match the one given there.
        shots.rightHandIkTarget.Set(root.FindChild("RightHandIKTarget"));
    }
    root.AddComponent<App::Spawn::Resetor>();
    // Back to the pool when left far behind the hero or 45 s after death.
    root.AddComponent<DestroySceneObject>().human = true;

    // The AI: the switch first, so that a module it enables acts in the same frame, and the walker last,
    // so that it carries out this frame's command.
    Engine::GameObject& ai = root.GetWorld().CreateObject("AI", &root);
    ai.SetLayer(root.Layer());
    auto& transitions = ai.AddComponent<AITransitions>();
    transitions.temperament = def.temperament;
    transitions.civil = def.civil;
    ai.AddComponent<AggressionTracker>().Ganster = def.ganster;
    auto& scanner = ai.AddComponent<AIScanner>();
    // One set of zones is loaded on the first build and shared by every scanner.
    static const auto zones = std::make_shared<const AIScannerZonesAsset>(AIScannerZonesAsset::Load());
    scanner.zones = zones;
    scanner.SetEnabled(false);  // the transitions switch it on
    auto& freeWalk = ai.AddComponent<FreeWalkAIModule>();
    auto& flee = ai.AddComponent<FleeAIModule>();
    flee.clip = {ScreamClip(0), ScreamClip(1), ScreamClip(2)};
    auto& fight = ai.AddComponent<FightAIModule>();
    auto& shot = ai.AddComponent<ShotAIModule>();
    shot.gunType = def.gunType;
    // A kind without one of these modules gets a null pointer, which is also what the transitions
    // receive below.
    BurningAIModule* burning = def.burningModule ? &ai.AddComponent<BurningAIModule>() : nullptr;
    PoliceAIModule* police = def.policeModule ? &ai.AddComponent<PoliceAIModule>() : nullptr;
    RescuerAIModule* rescuer = def.rescuerModule ? &ai.AddComponent<RescuerAIModule>() : nullptr;
    // Every module starts disabled, so none acts until something enables it. The optional ones may
    // be null, hence the check in the loop.
    for (Engine::Component* module :
         std::initializer_list<Engine::Component*>{&freeWalk, &flee, &fight, &shot, burning, police, rescuer})
        if (module) module->SetEnabled(false);
    // Off until someone seats him in a vehicle of his own (the traffic, the spawners).
    auto& street = ai.AddComponent<StreetVehicleAIModule>();
    street.SetEnabled(false);
    ai.AddComponent<NavmeshWalker>();
    // The transitions find the modules through these pointers alone, so a new module must be wired
    // here as well as added. The modules sit on the same AI object as the switch. The references
    // were taken before later components were added, which relies on AddComponent leaving existing
    // components where they are.
    transitions.streetVehicleAIModule = &street;
    transitions.freeWalkAIModule = &freeWalk;
    transitions.fleeAIModule = &flee;
    transitions.fightAIModule = &fight;
    transitions.shotAIModule = &shot;
    transitions.burningAIModule = burning;
    transitions.policeAIModule = police;
    transitions.rescuerAIModule = rescuer;
}

// Registration only stores the builders; the random draws in BuildPerson happen when a builder
// runs.
void RegisterPersonTemplates(Engine::TemplateRegistry& templates) {
    RegisterCivilian(templates);
    RegisterGangster(templates);
    RegisterPoliceman(templates);
    RegisterRescuer(templates);
}

}  // namespace Content::Characters
