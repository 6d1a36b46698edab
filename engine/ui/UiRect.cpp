/*
 * Converts between the two ways of describing a rectangle, corner insets and size with pivot
 * position, and resolves rectangles through their ancestors. Only sizeDelta and anchoredPosition
 * are stored; the insets are derived, so the inset setters solve back for those two fields. Box
 * queries climb the parent chain on every call and cache nothing, so a width or height set here
 * holds only while the parent keeps its size.
 */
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
    // Read before the fields it derives from are overwritten. With offsetMax 10, v -30 and pivot
    // 0.5, sizeDelta becomes 40 and anchoredPosition -10, which leaves offsetMax at 10.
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

namespace {

bool CanvasAbove(const GameObject& o) {
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// The area an object's children are laid out in, as the UI system lays it out: a root canvas is the
// screen area, a nested canvas and an object without a rectangle fill their parent.
UiBox AreaOf(const GameObject* o) {
    if (!o) return {};
    if (auto* c = o->GetComponent<Canvas>()) {
        if (!CanvasAbove(*o)) return {glm::vec2(0.0f), c->Size()};
        return AreaOf(o->Parent());
    }
    if (auto* r = o->GetComponent<UiRect>()) return r->Compute(AreaOf(o->Parent()));
    return AreaOf(o->Parent());
}

}  // namespace

UiBox UiRect::ParentBox() const { return AreaOf(Owner().Parent()); }

UiBox UiRect::LocalBox() const {
    if (Owner().GetComponent<Canvas>()) return AreaOf(&Owner());
    return Compute(ParentBox());
}

void UiRect::SetWidth(float width) {
    const float parentWidth = ParentBox().Size().x;
    // With anchors 0 and 1 in a parent 200 wide, a width of 150 stores -50.
    sizeDelta.x = width - parentWidth * (anchorMax.x - anchorMin.x);
}

void UiRect::SetHeight(float height) {
    const float parentHeight = ParentBox().Size().y;
    sizeDelta.y = height - parentHeight * (anchorMax.y - anchorMin.y);
}

}  // namespace Engine
