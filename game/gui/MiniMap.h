#pragma once
// The minimap (a scene service): an orthographic camera looking straight down over the hero, drawn into
// the HUD, turned with the main camera so that the view direction points up; the hero's icon on the map
// plane; and, while a job runs, a marker on the target and an arrow at the minimap's edge pointing to
// it when it lies outside the minimap.
//
// Phase: late (after the hero and the camera have moved this frame). Cost: a handful of transform writes.
#include "game/gui/TargetCursorType.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace App::GUI {

class MiniMap : public Engine::Component {
public:
    static constexpr float IconHeight = 5.0f;   // m above the map plane
    static constexpr float ViewHeight = 10.0f;  // m above the map plane

    Engine::Handle<Engine::Camera> miniMapCamera;
    Engine::TemplateRef playerIconTemplate;
    Engine::Handle<Engine::GameObject> mapPlane;
    Engine::Handle<Engine::GameObject> miniMapView;
    Engine::Handle<Engine::GameObject> targetCursor;
    Engine::Handle<Engine::GameObject> taxiTargetIcon, fireTargetIcon, ambulanceTargetIcon;
    Engine::Handle<Engine::GameObject> playerObject;
    Engine::Handle<Engine::GameObject> mainCamera;
    Engine::Handle<Engine::GameObject> playerIcon;
    Engine::Vec3 target{0.0f};  // m

    Engine::GameObject* PlayerIcon() const { return playerIcon.Get(); }
    // The kind of the target shown (None while no marker is shown).
    TargetCursorType ShownTarget() const;
    bool CursorShown() const;

    void ActivateTargetCursor(const Engine::Vec3& targetPosition, TargetCursorType type);
    void DeactivateTargetCursor();

    void OnCreate() override;
    void OnLate() override;
    // One update of the icon, the view and the cursor (the late call).
    void Follow();

private:
    float PlaneHeight() const;
    void HideMarkers();
};

}  // namespace App::GUI
