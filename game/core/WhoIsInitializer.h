#pragma once
// Placed in each scene that classifies colliders: builds the entity kinds and masks at creation.
#include "engine/core/Component.h"

namespace App {

class WhoIsInitializer : public Engine::Component {
public:
    void OnCreate() override;
};

}  // namespace App
