#pragma once
// A zoom button of the full map: while held it changes the map camera's size at 250 000 units per second
// of game time (the map runs at 0.001, so 250 per real second) and suspends the map's dragging. Zooming in
// stops once the size has come down to 80, zooming out once it has reached 1000 (a step may overshoot by
// at most one frame's change).
//
// Our map camera keeps a positive orthographic size (half the view height in metres), so zooming in makes
// it smaller; a scene with a negative size (a mirrored map) is zoomed the same way on its magnitude.
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace App::GUI {

namespace Panels {
class MapPanel;
}

class ZoomMapButton : public Engine::PointerHandler {
public:
    static constexpr float ZoomSpeed = 50.0f * 5000.0f;  // size units per second of game time
    static constexpr float NearestSize = 80.0f;
    static constexpr float FarthestSize = 1000.0f;

    bool positive = false;  // true: zooms in
    Engine::Handle<Panels::MapPanel> mapPanel;
    bool ButtonOn = false;

    ZoomMapButton();
    void OnPointerDown(const Engine::PointerEventData& e) override;
    void OnPointerUp(const Engine::PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // One frame of zooming over dt seconds of game time.
    void Step(float dt);

private:
    void Release();
};

}  // namespace App::GUI
