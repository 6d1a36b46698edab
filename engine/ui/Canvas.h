#pragma once
// The root of a user-interface tree. Its area is the screen in canvas units: the canvas is scaled so that
// the reference resolution fits, blending between matching the width (0) and the height (1) in log space.
// Canvases draw in sortOrder (then creation order); later ones are in front.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace Engine {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;  // 0..1
    int sortOrder = 0;

    // Screen pixels per canvas unit for a screen of that size.
    float ScaleFactor(glm::vec2 screen) const;
    // Screen pixels per canvas unit, and the canvas area in units, for the world's current screen.
    float ScaleFactor() const;
    glm::vec2 Size() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Groups a subtree: its alpha multiplies every graphic below, `interactable` false makes every button,
// slider and toggle below ignore the pointer (they still catch it), `blocksRaycasts` false lets the pointer
// pass through everything below to what lies behind.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips everything below it to its own rectangle on screen (a scrolling text area); pointer hits outside
// the rectangle do not reach what is below it either.
class RectMask : public Component {};

}  // namespace Engine
