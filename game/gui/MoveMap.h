#pragma once
// Drags the full map's camera: a press remembers where the camera was, each drag step slides it by 25
// units per pixel the pointer moved (left/right on x, up/down on z), unless a zoom button is held.
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

class MoveMap : public Engine::PointerHandler {
public:
    static constexpr float DragUnitsPerPixel = 25.0f;
    static inline bool zoomOn = false;

    Engine::Handle<Engine::Camera> bigMapView;
    Engine::Handle<Engine::GameObject> miniMap;  // whose player icon the map centres on; optional
    Engine::Vec3 offset{0.0f};
    Engine::Vec3 currentStartPosition{0.0f};
    Engine::Vec3 curScreenPoint{0.0f};
    bool dragging = false;  // set by the map panel: dragging works only while the map is open

    MoveMap() : Engine::PointerHandler(Engine::PointerEvents::Down | Engine::PointerEvents::Drag) {}
    void OnStart() override;
    void OnEnable() override;
    void OnPointerDown(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;

private:
    void CentreOnPlayer();
    bool started = false;
};
