/*
 * Passes damage on to another object and finds that object's Health for callers who want it
 * directly. The two ways are independent: relaying needs no Health lookup.
 */
#include "game/core/ApplyDamageRedirect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"

namespace App::Weapons {

void ApplyDamageRedirect::OnMessage(std::string_view name, const Engine::MessageValue& value) {
    if (name == "ApplyDamage") ApplyDamage(Engine::MessageFloat(value));
}

App::Util::Health* ApplyDamageRedirect::GetHealth() {
    if (!searched) {
        // Set before the lookup, so a failed search is remembered too and a targetGO assigned
        // later is not searched.
        searched = true;
        if (Engine::GameObject* target = targetGO.Get())
            health.Set(CustomExtensions::GetComponentSafe<App::Util::Health>(*target));
        else Engine::Log::Error("Component 'Health' not found on game object with name '{}'.", Owner().Name());
    }
    return health.Get();
}

void ApplyDamageRedirect::ApplyDamage(float damage) {
    Engine::GameObject* target = targetGO.Get();
    // A redirect pointing at its own object, or a ring of redirects, would relay for ever.
    if (!target || target == &Owner() || relaying) return;
    // If A relays to B and B back to A, A's second call finds the flag set and returns.
    relaying = true;
    target->SendMessage("ApplyDamage", damage);
    relaying = false;
}

}  // namespace App::Weapons
