#pragma once
// Settles door conflicts: one character at a time holds a door from the start of its entry (or exit)
// until it is seated (or out).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Vehicles {

class DoorReservator : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> reservator;

    bool Reserved() const { return reservator.Get() != nullptr; }
    Engine::GameObject* Reservator() const { return reservator.Get(); }
    // True and recorded only when the door is free.
    bool Reserve(Engine::GameObject* who) {
        if (!who || Reserved()) return false;
        reservator = who;
        return true;
    }
    // True and freed only when `who` holds it.
    bool ReleaseReservation(Engine::GameObject* who) {
        if (!who || reservator.Get() != who) return false;
        reservator = nullptr;
        return true;
    }
};

}  // namespace App::Vehicles
