#pragma once
// On an object's root: resets every IResetable component of the object and its descendants (inactive ones
// too). The set is collected on the first reset and cached; components added later are left out.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace App::Spawn {

class IResetable;

class Resetor : public Engine::Component {
public:
    void ResetStates();
    size_t CachedCount() const { return resetables.size(); }

private:
    // Handles to the components (each also an IResetable); a destroyed one is skipped.
    std::vector<Engine::Handle<Engine::Component>> resetables;
    bool collected = false;
};

}  // namespace App::Spawn
