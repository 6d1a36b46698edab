#pragma once
// Swaps a character's normal model for its burnt one. Explode() is public and parameterless so that an
// animation or effect event can call it (also as the message "Explode").
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Player {

class PlayerExplosion : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> notBurnedGO;
    Engine::Handle<Engine::GameObject> burnedGO;

    // Hides notBurnedGO and shows burnedGO; a missing model is skipped.
    void Explode();
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;
};

}  // namespace App::Player
