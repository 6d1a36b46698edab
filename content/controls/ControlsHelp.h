#pragma once
// The controls list of the F1 help, in the player's words: one line per thing the player can do now, with
// the keys, mouse and controller inputs bound to it ("Jump: Space, controller A"). An action is listed
// while its on-screen control is live, so a button that is dormant (its mode is not in the game yet) or
// whose panel is not shown is left out with it; controls with no on-screen button are never listed.
#include <string>

namespace Engine {
class InputBindings;
class OnScreenControls;
struct InputRef;
}  // namespace Engine

namespace Content::Controls {

std::string ControlsHelp(const Engine::InputBindings& bindings, const Engine::OnScreenControls& controls);

// "Space", "Up arrow", "right mouse button", "controller A", "controller left stick".
std::string PlayerInputName(const Engine::InputRef& input);

}  // namespace Content::Controls
