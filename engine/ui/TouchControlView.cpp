/*
 * Ties an interface object to an on-screen touch control by copying the object's screen rectangle
 * to the control in the late phase. OnCreate fetches the shared systems the other methods use; the
 * first Sync that obtains the object's corners registers the control, and later ones update its
 * place. Disabling the component switches the control off but leaves it registered.
 */
#include "engine/ui/TouchControlView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine {

const std::string& TouchControlView::Name() const { return controlName.empty() ? Owner().Name() : controlName; }

bool TouchControlView::Hidden() const {
    // Before OnCreate there is no kit to ask, so the picture counts as shown.
    if (!kit) return false;
    if (!kit->OnScreenControlsShown()) return true;
    return kind == Kind::Button && !kit->IsButtonVisible(Name());
}

void TouchControlView::OnCreate() {
    kit = &TouchControls::Of(GetWorld());
    controls = &OnScreenControls::Of(GetWorld());
    // The function set below captures this reference and not the view, so it does not depend on
    // the lifetime of the view that happened to set it.
    UiSystem& ui = UiSystem::Of(GetWorld());
    // Touches that begin on other parts of the interface are the interface's, not the controls'.
    if (!controls->blockedAt) controls->blockedAt = [&ui](glm::vec2 p) { return ui.BlocksTouchAt(p); };
}

void TouchControlView::Sync() {
    if (!controls->InUse()) return;  // nothing draws or touches the controls: no layout to follow
    std::array<glm::vec2, 4> c;
    if (!UiSystem::Of(GetWorld()).ScreenCorners(Owner(), c)) return;
    // Grows to the axis-aligned box around all four corners, which also covers a rotated object.
    ScreenRect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    if (!registered) {
        registered = true;
        switch (kind) {
            case Kind::Button: controls->AddButton(Name(), r); break;
            case Kind::Joystick:
                // The joystick is a circle at the centre of the rectangle, with half the shorter
                // side as radius: 200 by 160 gives 80.
                controls->AddJoystick(Name(), horizontalAxis, verticalAxis, (r.min + r.max) * 0.5f,
                                      std::min(r.max.x - r.min.x, r.max.y - r.min.y) * 0.5f);
                break;
            case Kind::ViewPad: controls->SetViewPad(r, horizontalAxis, verticalAxis, axesPerInch); break;
        }
    }
    if (kind == Kind::ViewPad) controls->SetViewPad(r, horizontalAxis, verticalAxis, axesPerInch);
    else controls->SetRect(Name(), r);
    // Also undoes the switch-off from OnDisable when the object comes back.
    controls->SetEnabled(kind == Kind::ViewPad ? std::string(OnScreenControls::ViewPadName) : Name(), true);
    if (kind == Kind::Joystick)
        if (GameObject* k = knob.Get())
            if (auto* kr = k->GetComponent<UiRect>()) {
                const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
                const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
                // The offset is divided by the canvas scale to get canvas units: 60 at scale 1.5
                // moves the knob by 40.
                kr->anchoredPosition = controls->KnobOffset(Name()) / scale;
            }
}

void TouchControlView::OnEnable() {
    if (controls) Sync();
}

void TouchControlView::OnDisable() {
    if (controls && registered)
        controls->SetEnabled(kind == Kind::ViewPad ? std::string(OnScreenControls::ViewPadName) : Name(), false);
}

void TouchControlView::OnLate() { Sync(); }

}  // namespace Engine
