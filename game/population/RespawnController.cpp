/*
 * Throws the object back to a random point above its area, at the start and again on touching the
 * chosen collider.
 */
#include "game/population/RespawnController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace App::Spawn {

void RespawnController::Respawn() {
    Engine::Random& random = GetRandom();
    const float x = random.Range(StartingRange.x, StartingRange.x + StartingRange.width);
    const float z = random.Range(StartingRange.y, StartingRange.y + StartingRange.height);
    // With a minimum of 20 and a maximum of 10 the upper bound becomes 20, so the range is never
    // reversed.
    const float y = random.Range(StartingMinHeight, std::max(StartingMinHeight, StartingMaxHeight));
    Owner().GetTransform().SetPosition(Engine::Vec3(x, y, z));
    // Without this the body would keep its falling speed and spin.
    if (auto* body = Owner().GetComponent<Engine::Rigidbody>(); body && !body->IsKinematic()) {
        body->SetVelocity(Engine::Vec3(0.0f));
        body->SetAngularVelocity(Engine::Vec3(0.0f));
    }
}

void RespawnController::OnCollisionEnter(const Engine::Collision& collision) {
    // The first test keeps an unset RespawnCollider from matching a collision without a collider.
    if (collision.collider && RespawnCollider.Get() == collision.collider) Respawn();
}

}  // namespace App::Spawn
