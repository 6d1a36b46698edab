#pragma once
// Writes keyboard and mouse state into the kit through the bindings. The window layer calls the On...
// methods for each device event (positions in y-up screen pixels); every call rewrites the bound controls
// from the keys and buttons held now, so the order of events within a frame does not matter.
#include "engine/input/InputBindings.h"
#include "engine/input/InputTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class TouchControls;

class KeyboardMouseSource {
public:
    // Both must outlive the source; the bindings may be changed in place (call Refresh afterwards).
    KeyboardMouseSource(TouchControls& kit, const InputBindings& bindings);

    void OnKey(Key key, bool down);
    void OnMouseButton(MouseButton button, bool down, glm::vec2 position);
    void OnMouseMove(glm::vec2 position, glm::vec2 delta);
    // Lets go of everything (the window lost focus): held keys would otherwise stay down forever.
    void OnFocusLost();
    // Rewrites every bound control, and releases controls that lost their binding.
    void Refresh();

private:
    bool Active(const InputRef& r) const;
    float AnalogValue(const InputRef& r) const;
    void Write();

    TouchControls* kit;
    const InputBindings* bindings;
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouse{};
    glm::vec2 mouseDelta{0.0f};  // movement summed over the current kit frame
    uint64_t deltaFrame = 0;
    std::vector<std::string> written;  // controls this source has written, to release on a rebind
};

}  // namespace Engine
