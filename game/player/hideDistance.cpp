/*
 * Checks the distance to the hero at intervals and switches the other components and the child
 * objects off or on when the limit is crossed. The component and child lists are gathered once at
 * creation, and the enabled flags recorded on hiding decide what is restored. Enabling the
 * component starts the checks; disabling it stops them and shows the object.
 */
#include "game/player/hideDistance.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"

#include <glm/geometric.hpp>

namespace {

void CollectDepthFirst(Engine::GameObject& o, std::vector<Engine::Handle<Engine::GameObject>>& out) {
    out.emplace_back(&o);
    for (Engine::GameObject* c : o.Children()) CollectDepthFirst(*c, out);
}

}  // namespace

void hideDistance::OnCreate() {
    player = App::ServiceLocator::GetSceneObject(App::Tags::Player, false);
    optimalNum = Engine::PreferenceStore::Instance().GetInt("Quality", 0);
    switch (optimalNum) {
        case 0: maxDistance = 30; break;
        case 1: maxDistance = 45; break;
        case 2: maxDistance = 70; break;
        default: break;
    }
    // Leaves itself out, since a hidden object must keep checking in order to come back.
    for (const auto& c : Owner().Components())
        if (c.get() != this) comps.emplace_back(c.get());
    CollectDepthFirst(Owner(), childs);
}

void hideDistance::OnEnable() {
    stop = false;
    nextTime = GetWorld().GetTime().GameTime() + static_cast<float>(interval);
}

void hideDistance::OnDisable() {
    stop = true;
    SetVisible(true);
}

void hideDistance::OnFrame() {
    if (stop) return;
    const float now = GetWorld().GetTime().GameTime();
    if (now < nextTime) return;
    Check();
    // Steps from the due time, not from now: with a check due at 10 s and a frame at 15 s, the
    // next due times are 12, 14 and 16, so checks run on successive frames until caught up.
    nextTime += static_cast<float>(interval);
}

void hideDistance::Check() {
    if (Owner().Parent() == nullptr) {
        stop = true;
        return;
    }
    Engine::GameObject* p = player.Get();
    if (!p) return;
    playerDistance = glm::length(p->GetTransform().Position() - GetTransform().Position());
    // Acts only on a change of state. Hiding twice would record the already disabled components as
    // disabled, and nothing would be restored.
    if (playerDistance > static_cast<float>(maxDistance) && visible) SetVisible(false);
    else if (playerDistance <= static_cast<float>(maxDistance) && !visible) SetVisible(true);
}

void hideDistance::RestoreComponents() {
    // Before the first hiding there are no flags, so nothing is touched. A component that was off
    // when hidden stays off.
    for (size_t i = 0; i < comps.size() && i < componentsEnabled.size(); ++i)
        if (Engine::Component* c = comps[i].Get(); c && componentsEnabled[i]) c->SetEnabled(true);
}

bool hideDistance::WalkChilds(bool active) {
    for (const auto& h : childs) {
        Engine::GameObject* o = h.Get();
        if (!o || o->CompareTag(App::Tags::Enemy)) continue;
        // The owner itself stays active, because deactivating it would end its own checks.
        if (o != &Owner()) o->SetActive(active);
        // Tested after the switch, so the first object with a body is still switched, and those
        // behind it in depth-first order are not.
        if (o->GetComponent<Engine::Rigidbody>()) return false;
    }
    return true;
}

void hideDistance::SetVisible(bool value) {
    if (value) {
        RestoreComponents();
    } else {
        componentsEnabled.assign(comps.size(), false);
        for (size_t i = 0; i < comps.size(); ++i)
            if (Engine::Component* c = comps[i].Get()) {
                componentsEnabled[i] = c->Enabled();
                c->SetEnabled(false);
            }
    }
    visible = value;
    WalkChilds(value);
}

void hideDistance::ResetStats() {
    stop = true;
    if (!visible) {
        RestoreComponents();
        visible = true;
    }
    if (!WalkChilds(true)) return;
    componentsEnabled.clear();
    nextTime = GetWorld().GetTime().GameTime() + static_cast<float>(interval);
}
