/*
 * Turns a kick message into a physics push. The hero is looked up by tag for each message, so the
 * push follows the way he faces at that moment.
 */
#include "content/props/PushedByBlows.h"

#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

namespace Content::Props {

void PushedByBlows::OnMessage(std::string_view name, const Engine::MessageValue& value) {
    if (name != "AddForceVehicle") return;
    const float power = Engine::MessageFloat(value);
    auto* body = GetComponent<Engine::Rigidbody>();
    Engine::GameObject* hero = GetWorld().FindWithTag(App::Tags::Player);
    // Checked before the push, so an ignored message leaves the count alone too.
    if (power <= 0.0f || !body || !hero) return;
    body->AddForce(hero->GetTransform().Forward() * power, Engine::ForceMode::Impulse);
    ++pushes;
}

}  // namespace Content::Props
