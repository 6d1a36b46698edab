#pragma once
// Makes copies of templates without running their creation logic: each copy is built under a hidden,
// inactive holder "~InactiveParent~", deactivated, and handed back inactive at the scene root.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

#include <string_view>

namespace App::Util {

class InactiveInstantiate : public Engine::Component {
public:
    void OnCreate() override { Initialize(); }
    // The new inactive object, or nullptr when the template is not registered (logged by the world).
    Engine::GameObject* InstantiateInactive(std::string_view templatePath);
    Engine::GameObject* InstantiateInactive(const Engine::TemplateRef& ref) { return InstantiateInactive(ref.path); }

    Engine::Handle<Engine::GameObject> inactiveParent;
    bool initialized = false;

private:
    void Initialize();
};

}  // namespace App::Util
