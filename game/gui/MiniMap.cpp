/*
 * Keeps the minimap's icon and view over the hero and points an edge cursor at the current target.
 * OnCreate looks up the hero and main camera and starts with cursor and markers hidden;
 * ActivateTargetCursor stores a target and shows its marker. Follow then runs in each late phase,
 * reading the hero's position once and deriving everything else from it. The active marker doubles
 * as the record of which target is shown, so there is no separate field to keep in step.
 */
#include "game/gui/MiniMap.h"

#include "game/gui/HudFormat.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace App::GUI {

namespace {

void SetShown(Engine::GameObject* o, bool shown) {
    // Null is ignored, so parts that the scene leaves unset need no test by the caller, and
    // SetActive is called only on a real change.
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

bool Shown(const Engine::GameObject* o) { return o && o->ActiveSelf(); }

}  // namespace

void MiniMap::OnCreate() {
    playerObject.Set(ServiceLocator::GetSceneObject(Tags::Player, false));
    mainCamera.Set(ServiceLocator::GetSceneObject(Tags::MainCamera, false));
    if (playerIconTemplate.IsSet()) playerIcon.Set(GetWorld().Instantiate(playerIconTemplate));
    SetShown(targetCursor.Get(), false);
    HideMarkers();
}

float MiniMap::PlaneHeight() const {
    const Engine::GameObject* plane = mapPlane.Get();
    return plane ? plane->GetTransform().Position().y : 0.0f;
}

void MiniMap::HideMarkers() {
    SetShown(taxiTargetIcon.Get(), false);
    SetShown(fireTargetIcon.Get(), false);
    SetShown(ambulanceTargetIcon.Get(), false);
}

// Reads the kind from whichever marker is active. The order of the tests does not matter as long
// as markers are switched through ActivateTargetCursor, which hides all three before showing one.
TargetCursorType MiniMap::ShownTarget() const {
    if (Shown(fireTargetIcon.Get())) return TargetCursorType::Fire;
    if (Shown(ambulanceTargetIcon.Get())) return TargetCursorType::Ambulance;
    if (Shown(taxiTargetIcon.Get())) return TargetCursorType::Taxi;
    return TargetCursorType::None;
}

bool MiniMap::CursorShown() const { return Shown(targetCursor.Get()); }

void MiniMap::ActivateTargetCursor(const Engine::Vec3& targetPosition, TargetCursorType type) {
    HideMarkers();
    SetShown(targetCursor.Get(), false);
    // Any type other than Fire or Ambulance, None included, falls to the taxi marker.
    Engine::GameObject* marker = type == TargetCursorType::Fire        ? fireTargetIcon.Get()
                                 : type == TargetCursorType::Ambulance ? ambulanceTargetIcon.Get()
                                                                       : taxiTargetIcon.Get();
    target = targetPosition;
    SetShown(targetCursor.Get(), true);
    if (!marker) return;
    Engine::Transform& t = marker->GetTransform();
    // Only x and z come from the target; the marker keeps the height the scene gave it.
    t.SetPosition({target.x, t.Position().y, target.z});
    SetShown(marker, true);
}

void MiniMap::DeactivateTargetCursor() {
    if (!targetCursor) return;
    SetShown(targetCursor.Get(), false);
    HideMarkers();
}

void MiniMap::OnLate() { Follow(); }

void MiniMap::Follow() {
    const Engine::GameObject* hero = playerObject.Get();
    if (!hero) return;
    const Engine::Vec3 p = hero->GetTransform().Position();
    const float plane = PlaneHeight();
    if (Engine::GameObject* icon = playerIcon.Get()) {
        const float heroYaw = hero->GetTransform().EulerAngles().y;
        // A pitch of 90 lays the icon flat on the map, and the hero's yaw then turns it to his
        // heading.
        icon->GetTransform().SetPositionAndRotation({p.x, plane + IconHeight, p.z},
                                                    Engine::EulerToQuat({90.0f, heroYaw, 0.0f}));
    }
    const Engine::GameObject* cameraObject = mainCamera.Get();
    if (Engine::GameObject* view = miniMapView.Get()) {
        // Without a main camera the yaw counts as 0, which agrees with the +z forward direction
        // used for the cursor below.
        const float cameraYaw = cameraObject ? cameraObject->GetTransform().EulerAngles().y : 0.0f;
        view->GetTransform().SetPositionAndRotation({p.x, plane + ViewHeight, p.z},
                                                    Engine::EulerToQuat({90.0f, cameraYaw + 180.0f, 0.0f}));
    }
    // Without a marker there is no target to point at, and the stored position may belong to an
    // earlier job.
    if (ShownTarget() == TargetCursorType::None) return;
    Engine::GameObject* cursor = targetCursor.Get();
    const Engine::Camera* camera = miniMapCamera.Get();
    if (!cursor || !camera) return;
    const Engine::Vec3 d(target.x - p.x, 0.0f, target.z - p.z);
    // Decided anew on each update, so the cursor that ActivateTargetCursor switched on disappears
    // once the target is within the minimap and returns when the hero moves away.
    SetShown(cursor, TargetCursorShown(d, camera->orthographicSize));
    const Engine::Vec3 forward = cameraObject ? cameraObject->GetTransform().Forward() : Engine::Vec3(0.0f, 0.0f, 1.0f);
    cursor->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, TargetCursorRoll(forward, d)});
}

}  // namespace App::GUI
