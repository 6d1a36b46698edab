#pragma once
// A prop's answer to the named message "AddForceVehicle" (a hero's kick or laser): an impulse of the
// message's value (N s) on the object's rigid body along the hero's forward direction. No hero, no body
// or a value of 0 or less: nothing.
#include "engine/core/Component.h"

namespace Content::Props {

class PushedByBlows : public Engine::Component {
public:
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;
    int pushes = 0;  // blows taken
};

}  // namespace Content::Props
