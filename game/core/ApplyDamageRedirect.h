#pragma once
// On a collider that belongs to a damageable object elsewhere in the hierarchy: relays an "ApplyDamage"
// message to the object that carries the Health.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Util {
class Health;
}

namespace App::Weapons {

class ApplyDamageRedirect : public Engine::Component {
public:
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;

    // The target's Health, looked up once (a missing one is logged and answers nullptr).
    App::Util::Health* GetHealth();
    // Broadcasts "ApplyDamage" with the damage to targetGO's components; no receiver required.
    void ApplyDamage(float damage);

    Engine::Handle<Engine::GameObject> targetGO;

private:
    Engine::Handle<App::Util::Health> health;
    bool searched = false;
    bool relaying = false;
};

}  // namespace App::Weapons
