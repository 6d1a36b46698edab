#pragma once
// Runs a configurable list of actions at each step of its object's life: creation, enable, first run,
// disable and destruction.
#include "engine/core/Component.h"
#include "engine/ui/ActionList.h"

namespace Kovra {

class ActionLifecycle : public Engine::Component {
public:
    Engine::ActionList CreateAction, EnableAction, FirstRunAction, DisableAction, DestroyAction;

    void OnCreate() override { CreateAction.Invoke(); }
    void OnEnable() override { EnableAction.Invoke(); }
    void OnStart() override { FirstRunAction.Invoke(); }
    void OnDisable() override { DisableAction.Invoke(); }
    void OnDestroy() override { DestroyAction.Invoke(); }
};

}  // namespace Kovra
