/*
 * On creation, swaps the owner for a copy of the template; with no template set, or an unknown
 * one, the owner remains.
 */
#include "game/core/Maquette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace App::Util {

void Maquette::OnCreate() {
    if (!replacementTemplate.IsSet()) {
        Engine::Log::Warning("Replacement prefab is unassigned");
        return;
    }
    Engine::GameObject& self = Owner();
    Engine::GameObject* copy = GetWorld().Instantiate(replacementTemplate.path, self.Parent());
    if (!copy) return;  // the world logged the unknown template; the placeholder stays
    Engine::Transform& from = self.GetTransform();
    Engine::Transform& to = copy->GetTransform();
    // Local values suffice because the copy shares the owner's parent.
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Comes last, since the placement is read from the owner.
    GetWorld().Destroy(&self);
}

}  // namespace App::Util
