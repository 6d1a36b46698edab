/*
 * Creates one scene object at load, gives it the VirtualTarget tag and attaches the component of
 * that name, which does the rest.
 */
#include "content/scenes/VirtualTargetPlacement.h"

#include "game/core/Tags.h"
#include "game/gui/VirtualTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Content::Scenes {

void PlaceVirtualTarget(Engine::Scene& scene) {
    // Tags are defined before SetTag uses one, so this needs no earlier builder to have done it.
    App::Tags::DefineAll();
    Engine::GameObject& target = scene.CreateObject("VirtualTarget");
    target.SetTag(App::Tags::VirtualTarget);
    target.AddComponent<App::GUI::VirtualTarget>();
}

}  // namespace Content::Scenes
