#pragma once
// The drawable pieces: images and labels. Colours are linear RGBA 0..1.
#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

#include <glm/vec4.hpp>

#include <string>

namespace Engine {

using Color = glm::vec4;

// A region of a texture. `texture` is an asset path ("" = plain white, for coloured boxes); uvMin is the
// top-left corner of the region (texture rows go down), uvMax the bottom-right.
struct Sprite {
    std::string texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    bool IsSet() const { return !texture.empty(); }
    bool operator==(const Sprite&) const = default;
};

class Image : public Component {
public:
    Sprite sprite;
    Color color{1.0f};
    bool filled = false;      // draw only the left `fillAmount` of the rectangle (bars)
    float fillAmount = 1.0f;  // 0..1
    bool raycastTarget = true;
};

// Plain text: no markup in it is ever interpreted, whatever its source.
class Label : public Component {
public:
    std::string text;
    Color color{1.0f};
    float fontSize = 24.0f;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = false;
    float lineSpacing = 1.0f;
    bool raycastTarget = false;

    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace Engine
