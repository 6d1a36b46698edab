#pragma once
// Rectangle layout of a user-interface object, in canvas units relative to its parent's rectangle (y up).
// Anchors are fractions of the parent rectangle; the pivot is a fraction of this one. With both anchors
// at one point the rectangle has size `sizeDelta` and its pivot sits `anchoredPosition` from that point;
// with anchors apart, `sizeDelta` is how much larger than the anchored area it is. The insets
// (OffsetMin/OffsetMax) are the distances of the lower-left and upper-right corners from their anchors.
// The object's transform adds a rotation about the screen axis (local euler z) and a scale (x, y) about
// the pivot; its position is not used.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace Engine {

struct UiBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent with the given insets (left, bottom) and (right, top) measured inwards.
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // This rectangle inside a parent rectangle (both in the parent's units).
    UiBox Compute(const UiBox& parent) const;
    // The rectangle in its parent's units, from the canvas down (the canvas size follows the screen).
    UiBox LocalBox() const;
    float Width() const { return LocalBox().Size().x; }
    float Height() const { return LocalBox().Size().y; }
    // Sets sizeDelta so that the rectangle gets this size under its current anchors.
    void SetWidth(float width);
    void SetHeight(float height);
    void SetSize(glm::vec2 size) {
        SetWidth(size.x);
        SetHeight(size.y);
    }

    // The rectangle of the parent object (the canvas area for a direct child of a canvas).
    UiBox ParentBox() const;
};

}  // namespace Engine
