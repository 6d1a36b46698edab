/*
 * Gathers resettable components depth first, an object's own before its children's, and resets
 * them in that order on this and later calls.
 */
#include "game/core/Resetor.h"

#include "engine/core/GameObject.h"
#include "game/core/IResetable.h"

namespace App::Spawn {

namespace {

void Collect(const Engine::GameObject& o, std::vector<Engine::Handle<Engine::Component>>& out) {
    for (const auto& c : o.Components())
        if (Engine::ComponentAs<IResetable>(c.get())) out.emplace_back(c.get());
    for (const Engine::GameObject* child : o.Children()) Collect(*child, out);
}

}  // namespace

void Resetor::ResetStates() {
    // A flag, not an emptiness test, so an object without resettables is not searched again at
    // each reset.
    if (!collected) {
        collected = true;
        Collect(Owner(), resetables);
    }
    for (const auto& h : resetables)
        if (Engine::Component* c = h.Get())
            if (auto* r = Engine::ComponentAs<IResetable>(c)) r->ResetStates();
}

}  // namespace App::Spawn
