/*
 * Keeps a slider's value inside its range with the fill and handle placed to match, and flips an
 * on/off switch with its check mark. Presses and drags share one path that ends in SetValue, where
 * an unchanged value stops before listeners are called. Visuals are updated before the event is
 * raised, so listeners see them in the new state.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::Clean(float v) const {
    // The limits may be given in reverse: minValue 10 and maxValue 0 still clamp to 0..10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    if (v == value) return;
    value = v;
    UpdateVisuals();
    ValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Avoids dividing by zero. Reversed limits work below: from 10 to 0, value 2.5 gives -7.5 /
    // -10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

bool Slider::IsInteractable() const { return interactable && GroupsAllowInteraction(Owner()); }

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable() || !e.ui) return;
    glm::vec2 local;
    UiBox box;
    if (!e.ui->ScreenToLocal(Owner(), e.position, local, box)) return;
    const float w = box.Size().x;
    const float t = w > 0.0f ? std::clamp((local.x - box.min.x) / w, 0.0f, 1.0f) : 0.0f;
    // A press 50 units into a box 200 wide gives t = 0.25, which on a range of 10..30 is 15.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromPointer(e); }
void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e); }

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (GameObject* f = fill.Get())
        if (auto* r = f->GetComponent<UiRect>()) {
            r->anchorMin = {0.0f, 0.0f};
            r->anchorMax = {t, 1.0f};
        }
    if (GameObject* h = handle.Get())
        if (auto* r = h->GetComponent<UiRect>()) {
            r->anchorMin = {t, 0.0f};
            r->anchorMax = {t, 1.0f};
        }
}

// Has no early return for an equal value, because OnEnable passes the current state to bring the
// check mark into line with it.
void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    if (GameObject* c = checkmark.Get()) c->SetActive(on);
}

void Toggle::SetIsOn(bool value) {
    if (value == on) return;
    SetIsOnWithoutNotify(value);
    ValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && GroupsAllowInteraction(Owner())) SetIsOn(!on);
}

}  // namespace Engine
