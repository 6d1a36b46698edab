/*
 * Decides each physics step whether the speed lines show and which way they point. The checks run
 * in order of rank: standing on the ground hides them, a running rope decides alone from its pull
 * speed and direction, and otherwise the body's velocity is measured against targetMag.
 */
#include "game/player/SpeedParticlesManager.h"

#include "game/player/CharacterControl.h"
#include "game/player/FlyController.h"
#include "game/player/RopeController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace App::Player {

void SpeedParticlesManager::OnCreate() {
    Engine::GameObject& o = Owner();
    body = o.GetComponent<Engine::Rigidbody>();
    characterController = o.GetComponent<CharacterControl>();
    flyController = o.GetComponent<FlyController>();
    ropeController = o.GetComponent<RopeController>();
    Show(false);
}

bool SpeedParticlesManager::Shown() const {
    const Engine::GameObject* p = partiklyAir.Get();
    return p && p->ActiveSelf();
}

void SpeedParticlesManager::Show(bool shown) {
    if (Engine::GameObject* p = partiklyAir.Get(); p && p->ActiveSelf() != shown) p->SetActive(shown);
}

void SpeedParticlesManager::OnPhysicsStep() {
    Engine::GameObject* effect = partiklyAir.Get();
    if (!effect) return;
    const CharacterControl* c = characterController.Get();
    if (c && c->Grounded()) {
        Show(false);
        return;
    }
    if (const RopeController* rope = ropeController.Get(); rope && rope->Running()) {
        const float len = glm::length(rope->particleDir);
        // A pull slowing linearly from 50 to 8 m/s passes 35 at a progress of 15/42, about 0.36,
        // and the lines go out there. The length test keeps a zero particleDir out of the
        // division.
        if (rope->CurrentSpeed() > RopeSpeed && len > 1e-4f) {
            if (Engine::Transform* parent = effect->GetTransform().Parent())
                parent->SetRotation(Engine::LookRotation(rope->particleDir / len));
            Show(true);
        } else {
            Show(false);
        }
        return;
    }
    // At 13 m/s the lines show in a fall but not in flight. Without a fly controller targetMag
    // keeps the value it was given.
    if (const FlyController* fly = flyController.Get()) targetMag = fly->Running() ? FlyingMag : FallingMag;
    const Engine::Rigidbody* b = body.Get();
    const Engine::Vec3 v = b ? b->Velocity() : Engine::Vec3(0.0f);
    const float speed = glm::length(v);
    if (speed > targetMag) {
        if (Engine::Transform* parent = effect->GetTransform().Parent())
            parent->SetRotation(Engine::LookRotation(v / speed));
        Show(true);
    } else {
        Show(false);
    }
}

}  // namespace App::Player
