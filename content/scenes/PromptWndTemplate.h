#pragma once
// The prompt window "UI/Wnd/PromptWnd" (PromptManager instantiates it under the prompt parent), and
// the prompt parent itself: a canvas in front of the panels, tagged "PromptParent", that forgets the
// scene's windows as it goes.
#include "engine/core/Templates.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Content::Scenes {

void RegisterPromptWnd(Engine::TemplateRegistry& templates);
Engine::GameObject& BuildPromptParent(Engine::Scene& scene);

}  // namespace Content::Scenes
