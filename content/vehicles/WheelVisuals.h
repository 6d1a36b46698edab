#pragma once
// Puts each drawn wheel where its wheel collider says it is (suspension travel, steering and spin), after
// the physics has moved the car.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>

namespace Engine {
class WheelCollider;
}

namespace Content::Vehicles {

class WheelVisuals : public Engine::Component {
public:
    std::array<Engine::Handle<Engine::WheelCollider>, 4> wheels;
    std::array<Engine::Handle<Engine::GameObject>, 4> visuals;
    void OnLate() override;
};

}  // namespace Content::Vehicles
