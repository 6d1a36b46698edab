#pragma once
// Hides a character that sits in a distant vehicle: every `interval` seconds it measures the distance to
// the hero and, beyond maxDistance (30, 45, 70 m by the quality level 0, 1, 2; 50 m otherwise), disables
// every other component on its object and deactivates its visible child objects (up to the first one with
// a rigid body: the ragdoll skeleton below is left alone). Nearer again, it restores them. A character
// that is the root of its hierarchy (not seated) stops checking. ResetStats makes it fully visible.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class hideDistance : public Engine::Component {
public:
    int maxDistance = 50;  // m
    Engine::Handle<Engine::GameObject> player;
    int interval = 2;  // s
    float nextTime = 0.0f;
    float playerDistance = 0.0f;
    bool stop = true;
    std::vector<Engine::Handle<Engine::Component>> comps;
    std::vector<Engine::Handle<Engine::GameObject>> childs;  // itself and all descendants, depth first
    int optimalNum = 0;
    std::vector<bool> componentsEnabled;  // per comps entry, recorded when hidden
    bool visible = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // Fully visible again and the periodic check stopped.
    void ResetStats();
    // One distance check (the frame step runs it every interval).
    void Check();

private:
    void SetVisible(bool value);
    void RestoreComponents();
    // Activates or deactivates the child objects; false when the walk ended at a rigid body.
    bool WalkChilds(bool active);
};
