/*
 * Turns a CharacterDef into components on a root object in one pass: identity first, then physics,
 * rig and visuals, locomotion, health and the ragdoll parts. Nothing here checks for components
 * already present, so it expects a bare root and one call per object. Callers such as BuildHero
 * run it first and then add their own parts to the same root.
 */
#include "content/characters/CharacterDef.h"

#include "content/rig/HumanoidAnimator.h"
#include "content/rig/HumanoidRagdoll.h"

#include "game/core/Health.h"
#include "game/player/CharacterControl.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/PlayerExplosion.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RagdollInteractor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tag.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace Content::Characters {

void BuildCharacterBody(Engine::GameObject& root, const CharacterDef& def) {
    root.SetName(def.name);
    root.SetTag(def.tag);
    root.SetLayer(def.layer);

    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(def.mass);
    body.SetAngularDrag(def.angularDrag);
    auto& capsule = root.AddComponent<Engine::CapsuleCollider>();
    capsule.SetHeight(def.capsuleHeight);
    capsule.SetRadius(def.capsuleRadius);
    // Half the height lifts the capsule so that its lower end sits at the root's origin: at 1.8 m
    // the centre is at 0.9 m. The root's position therefore marks the feet, which keeps heights
    // measured from it valid.
    capsule.SetCenter({0.0f, def.capsuleHeight * 0.5f, 0.0f});
    root.AddComponent<Engine::AudioSource>();

    AddHumanoidAnimator(root);
    AddRigVisuals(root, def.colors);

    root.AddComponent<App::Player::Definition::PlayerAnimatorHandler>();
    auto& locomotion = root.AddComponent<App::Player::CharacterControl>();
    locomotion.optimizedForAI = def.optimizedForAI;
    // Only these three layers can count as ground; a surface on another layer is not seen by a ray
    // using this mask.
    locomotion.groundRaycastMask = Engine::LayerBit(App::Layers::Default) | Engine::LayerBit(App::Layers::Ground) |
                                   Engine::LayerBit(App::Layers::Climbable);
    locomotion.m_GroundCheckDistance = def.groundCheckDistance;
    locomotion.m_StepInterval = def.stepInterval;
    locomotion.footsSoundActive = def.footstepSounds;
    locomotion.m_FootstepSounds = {"footstep", "footstep", "footstep"};

    root.AddComponent<App::Util::Health>().maxHealth = def.maxHealth;

    AddHumanoidRagdoll(root);
    root.AddComponent<App::Player::RagdollHelper>().hipsForwardDirection = App::Player::HipsForwardDirection::Forward;
    root.AddComponent<App::Player::RagdollInteractor>().deathSoundClips = def.deathSounds;
    root.AddComponent<App::Player::PlayerExplosion>();
}

}  // namespace Content::Characters
