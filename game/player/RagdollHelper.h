#pragma once
// The ragdoll state, as it stands: the body stays animated unless `state` is set from outside (tests);
// OnRaggdolled is raised by whoever changes it. No physics ragdoll is made.
#include "game/player/RagdollState.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace App::Player {

class RagdollHelper : public Engine::Component {
public:
    float ragdollToAnimationBlendTime = 0.5f;  // s
    RagdollState state = RagdollState::animated;
    bool standUpStarted = false;

    // Not animated, or the stand-up has begun.
    bool Ragdolled() const { return state != RagdollState::animated || standUpStarted; }
    bool StandingUp() const { return state == RagdollState::blendToAnim; }

    Engine::Event<bool> OnRaggdolled;
    Engine::Event<> OnStandUpDone;
};

}  // namespace App::Player
