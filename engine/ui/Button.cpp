/*
 * Turns pointer events into a pressed flag and click actions, and derives the sprite and tint from
 * that state on each query.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

bool GroupsAllowInteraction(const GameObject& object) {
    // Starts at the object itself; a disabled group is ignored, and a single blocking one is
    // enough.
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled() && !g->interactable)
                return false;
    return true;
}

bool Button::IsInteractable() const { return interactable && GroupsAllowInteraction(Owner()); }

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

Sprite Button::CurrentSprite(const Sprite& imageSprite) const {
    const Sprite& normal = normalSprite.IsSet() ? normalSprite : imageSprite;
    return pressed && pressedSprite.IsSet() ? pressedSprite : normal;
}

Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed = true;
}
// Clears without the interactable check, so a button disabled while held does not stay pressed.
void Button::OnPointerUp(const PointerEventData&) { pressed = false; }
void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace Engine
