#include "content/vehicles/WheelVisuals.h"

#include "engine/core/GameObject.h"
#include "engine/physics/WheelCollider.h"

namespace Content::Vehicles {

void WheelVisuals::OnLate() {
    for (size_t i = 0; i < wheels.size(); ++i) {
        Engine::WheelCollider* w = wheels[i].Get();
        Engine::GameObject* v = visuals[i].Get();
        if (!w || !v) continue;
        Engine::Vec3 p;
        Engine::Quat q;
        w->GetWorldPose(p, q);
        // The cylinder's axis is its Y: lay it along the axle.
        v->GetTransform().SetPositionAndRotation(p, q * Engine::EulerToQuat({0.0f, 0.0f, 90.0f}));
    }
}

}  // namespace Content::Vehicles
