#pragma once
// A clickable button. Its look (the Image on the same object) shows the pressed picture and colour while a
// pointer holds it, the disabled colour while it is not interactable (itself, or a canvas group above).
#include "engine/ui/ActionList.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class Button : public PointerHandler {
public:
    Button() : PointerHandler(PointerEvents::Down | PointerEvents::Up | PointerEvents::Click) {}

    bool interactable = true;
    ActionList onClick;
    Sprite normalSprite;   // unset: the image's own sprite
    Sprite pressedSprite;  // unset: the normal one
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsPressed() const { return pressed; }
    bool IsInteractable() const;  // its own flag and every canvas group above
    // Runs the click actions as a click would (when interactable).
    void Click();
    // The sprite and tint the image draws with now.
    Sprite CurrentSprite(const Sprite& imageSprite) const;
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override { pressed = false; }

private:
    bool pressed = false;
};

// Whether canvas groups above (and at) the object let its controls be used.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace Engine
