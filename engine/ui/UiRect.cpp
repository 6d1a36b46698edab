#include "engine/ui/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void UiRect::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    SetOffsetMin(insetMin);
    SetOffsetMax(-insetMax);
}

void UiRect::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offsetMax = OffsetMax();
    sizeDelta = offsetMax - v;
    anchoredPosition = v + sizeDelta * pivot;
}

void UiRect::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offsetMin = OffsetMin();
    sizeDelta = v - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

UiBox UiRect::Compute(const UiBox& parent) const {
    const glm::vec2 size = parent.Size();
    const glm::vec2 a0 = parent.min + size * anchorMin;
    const glm::vec2 a1 = parent.min + size * anchorMax;
    return {a0 + OffsetMin(), a1 + OffsetMax()};
}

UiBox UiRect::ParentBox() const {
    const GameObject* p = Owner().Parent();
    // Objects without a rectangle fill their parent; a canvas (or no parent) is the screen area.
    for (; p; p = p->Parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && !p->Parent()) return {glm::vec2(0.0f), c->Size()};
        if (auto* r = p->GetComponent<UiRect>()) return r->LocalBox();
    }
    if (auto* c = Owner().GetComponent<Canvas>()) return {glm::vec2(0.0f), c->Size()};
    return {glm::vec2(0.0f), glm::vec2(0.0f)};
}

UiBox UiRect::LocalBox() const { return Compute(ParentBox()); }

void UiRect::SetWidth(float width) {
    const float parentWidth = ParentBox().Size().x;
    sizeDelta.x = width - parentWidth * (anchorMax.x - anchorMin.x);
}

void UiRect::SetHeight(float height) {
    const float parentHeight = ParentBox().Size().y;
    sizeDelta.y = height - parentHeight * (anchorMax.y - anchorMin.y);
}

}  // namespace Engine
