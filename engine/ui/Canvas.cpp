/*
 * Registers canvases with the UI system while enabled and converts between screen pixels and
 * canvas units.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Canvas::ScaleFactor(glm::vec2 s) const {
    // Also keeps the logarithms below off zero and negative sizes.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || s.x <= 0.0f || s.y <= 0.0f) return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(s.x / referenceResolution.x);
    const float lh = std::log2(s.y / referenceResolution.y);
    // For a 2560 by 720 screen, a 1280 by 720 reference and match 0.5, the logs are 1 and 0,
    // giving 2^0.5, about 1.41.
    const float f = std::exp2(lw + (lh - lw) * m);
    return std::isfinite(f) && f > 0.0f ? f : 1.0f;
}

float Canvas::ScaleFactor() const {
    const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    return ScaleFactor(ui ? ui->ScreenSize() : glm::vec2(1280.0f, 720.0f));
}

void Canvas::OnEnable() { UiSystem::Of(GetWorld()).AddCanvas(*this); }

void Canvas::OnDisable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

glm::vec2 Canvas::Size() const {
    const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    const glm::vec2 s = ui ? ui->ScreenSize() : glm::vec2(1280.0f, 720.0f);
    return s / ScaleFactor(s);
}

}  // namespace Engine
