#include "game/core/InactiveInstantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace App::Util {

void InactiveInstantiate::Initialize() {
    // The holder may have died with an earlier scene; make a new one then.
    if (initialized && inactiveParent) return;
    initialized = true;
    Engine::GameObject& holder = GetScene().CreateObject("~InactiveParent~");
    holder.SetActive(false);
    inactiveParent.Set(&holder);
}

Engine::GameObject* InactiveInstantiate::InstantiateInactive(std::string_view templatePath) {
    Initialize();
    Engine::GameObject* copy = GetWorld().Instantiate(templatePath, inactiveParent.Get());
    if (!copy) return nullptr;
    copy->SetActive(false);
    copy->SetParent(nullptr);
    return copy;
}

}  // namespace App::Util
