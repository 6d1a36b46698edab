/*
 * Changes the map camera's size while a button is held. A press sets ButtonOn and the static
 * MoveMap::zoomOn, OnFrame calls Step while ButtonOn holds, and Release clears both on pointer up,
 * enable and disable.
 */
#include "game/gui/ZoomMapButton.h"

#include "game/gui/MoveMap.h"
#include "game/gui/Panels.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace App::GUI {

ZoomMapButton::ZoomMapButton() : Engine::PointerHandler(Engine::PointerEvents::Down | Engine::PointerEvents::Up) {}

void ZoomMapButton::OnPointerDown(const Engine::PointerEventData&) {
    ButtonOn = true;
    MoveMap::zoomOn = true;
}

void ZoomMapButton::Release() {
    ButtonOn = false;
    MoveMap::zoomOn = false;
}

void ZoomMapButton::OnPointerUp(const Engine::PointerEventData&) { Release(); }
void ZoomMapButton::OnEnable() { Release(); }
void ZoomMapButton::OnDisable() { Release(); }

void ZoomMapButton::OnFrame() {
    if (ButtonOn) Step(GetTime().DeltaTime());
}

void ZoomMapButton::Step(float dt) {
    Panels::MapPanel* panel = mapPanel.Get();
    const Engine::Camera* camera = panel ? panel->bigMapView.Get() : nullptr;
    if (!camera) return;
    const float size = std::abs(camera->orthographicSize);
    // The sign turns a change of magnitude into a change of the stored size: zooming in passes a
    // negative step at 500 and a positive one at -500.
    const float sign = camera->orthographicSize < 0.0f ? -1.0f : 1.0f;
    if (positive) {
        if (size > NearestSize) panel->ZoomMap(-sign * ZoomSpeed * dt);
        else ButtonOn = false;
    } else {
        if (size < FarthestSize) panel->ZoomMap(sign * ZoomSpeed * dt);
        else ButtonOn = false;
    }
    // At the limit the hold ends by itself, and zooming needs a new press.
    if (!ButtonOn) MoveMap::zoomOn = false;
}

}  // namespace App::GUI
