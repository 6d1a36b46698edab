#pragma once
// A kill zone: a trigger volume that kills (kind 0) the Health of any collider tagged "Player" or "Enemy"
// entering it.
#include "engine/core/Component.h"

class DeadTrigger : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    // The enter report of one collider (the trigger handler forwards to it).
    void ReportEnter(Engine::Component& otherCollider);
};
