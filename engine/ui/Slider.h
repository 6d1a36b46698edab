#pragma once
// A horizontal slider. Pressing or dragging sets the value from the pointer's place along the slider's
// rectangle (left end = minValue), clamped to the range; every change raises ValueChanged with the new
// value. The fill object's rectangle is anchored from the left to the value, the handle's at the value.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class GameObject;

class Slider : public PointerHandler {
public:
    Slider() : PointerHandler(PointerEvents::Down | PointerEvents::Drag) {}

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Handle<GameObject> fill;    // optional
    Handle<GameObject> handle;  // optional
    Event<float> ValueChanged;

    float Value() const { return value; }
    void SetValue(float v);  // clamped; raises ValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;  // 0..1 across the range; 0 for an empty range
    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clean(float v) const;
    void SetFromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float value = 0.0f;
};

// An on/off switch: a click flips it; `checkmark` is shown while on.
class Toggle : public PointerHandler {
public:
    Toggle() : PointerHandler(PointerEvents::Click) {}

    bool interactable = true;
    Handle<GameObject> checkmark;  // optional
    Event<bool> ValueChanged;

    bool IsOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { SetIsOnWithoutNotify(on); }

private:
    bool on = false;
};

}  // namespace Engine
