/*
 * Moves the full map's camera, centring it on the player when the map is enabled and sliding it
 * while dragged. OnStart records the camera's height, which each later centring restores.
 */
#include "game/gui/MoveMap.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void MoveMap::OnStart() {
    if (Engine::Camera* c = bigMapView.Get()) currentStartPosition = c->GetTransform().Position();
    started = true;
    CentreOnPlayer();
}

void MoveMap::OnEnable() {
    // The first enable can come before OnStart, when the recorded start position is still zero and
    // centring would put the camera at height 0.
    if (started) CentreOnPlayer();
}

void MoveMap::CentreOnPlayer() {
    Engine::Camera* c = bigMapView.Get();
    if (!c) return;
    // The player's place on the map plane (the minimap keeps an icon there; the hero's own x and z are the same).
    Engine::GameObject* hero = App::ServiceLocator::GetSceneObject(App::Tags::Player, false);
    if (!hero) return;
    const Engine::Vec3 p = hero->GetTransform().Position();
    c->GetTransform().SetPosition({p.x, currentStartPosition.y, p.z});
}

void MoveMap::OnPointerDown(const Engine::PointerEventData&) {
    if (Engine::Camera* c = bigMapView.Get()) offset = c->GetTransform().Position();
    curScreenPoint = Engine::Vec3(0.0f);
}

void MoveMap::OnDrag(const Engine::PointerEventData& e) {
    if (zoomOn || !dragging) return;
    Engine::Camera* c = bigMapView.Get();
    if (!c) return;
    // The slide adds up from the press position in offset, against the pointer: 4 pixels to the
    // right move the camera by -100 on x.
    curScreenPoint.x -= DragUnitsPerPixel * e.delta.x;
    curScreenPoint.z -= DragUnitsPerPixel * e.delta.y;
    c->GetTransform().SetPosition(offset + curScreenPoint);
}
