/*
 * Carries the car's state to the dashboard in two steps: Read turns the controller into plain
 * values, and Show writes them to the widgets. OnFrame finds the car through the vehicle camera
 * and does nothing while that camera is off or has no target, so the last values stay on screen.
 * Widgets that are not set are skipped.
 */
#include "game/gui/CarDashboard.h"

#include "game/gui/CameraBehaviours.h"
#include "game/gui/CameraManager.h"

#include "game/core/ServiceLocator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/VehicleController.h"
#include "engine/ui/Graphics.h"

#include <algorithm>

namespace App::GUI {

void CarDashboard::OnCreate() {
    // The handle is copied once, so CameraManager must have filled its own by now.
    if (!vehicleCamera)
        if (auto* cameras = ServiceLocator::Get<CameraManager>(false)) vehicleCamera = cameras->vehicleCamera;
}

DashboardReading CarDashboard::Read(const Engine::VehicleController& car) {
    DashboardReading r;
    r.vehicleSpeed = car.CurrentSpeed();
    // Rolling backwards faster than a walk reads as reverse.
    r.currentGear = car.ForwardSpeed() < -0.3f ? 0 : car.CurrentGear() + 1;
    r.automaticGear = true;
    r.neutralGear = false;
    // Revs of 0.5 give 800 + 4500 * 0.5 = 3050 rpm; the clamp keeps the result between idle and
    // top.
    r.motorRPM = IdleRPM + (TopRPM - IdleRPM) * std::clamp(car.Revs(), 0.0f, 1.0f);
    r.powerShift = 0.0f;
    r.hasBoost = false;
    return r;
}

void CarDashboard::Show(const DashboardReading& reading) {
    last = reading;
    if (Engine::Label* l = speedText.Get()) l->SetText(SpeedText(reading.vehicleSpeed));
    if (Engine::Label* l = gearText.Get()) {
        GearLabel g = GearText(reading);
        l->SetText(std::move(g.text));
        l->color = g.color;
    }
    if (Engine::Image* needle = tachometerNeedle.Get())
        needle->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, NeedleAngle(reading.motorRPM)});
    if (Engine::GameObject* frame = nitroBar.Get())
        if (frame->ActiveSelf() != reading.hasBoost) frame->SetActive(reading.hasBoost);
    if (Engine::Image* bar = nitroBarInner.Get())
        bar->GetTransform().SetLocalScale({BoostScale(reading.powerShift), 1.0f, 1.0f});
}

void CarDashboard::OnFrame() {
    const VehicleCamera* camera = vehicleCamera.Get();
    if (!camera || !camera->IsActiveAndEnabled()) return;
    Engine::GameObject* car = camera->target.Get();
    if (!car) return;
    // The controller may sit on the target, below it or above it, and is looked for in that order.
    const Engine::VehicleController* controller = car->GetComponent<Engine::VehicleController>();
    if (!controller) controller = car->GetComponentInChildren<Engine::VehicleController>();
    if (!controller) controller = car->GetComponentInParent<Engine::VehicleController>();
    if (controller) Show(Read(*controller));
}

}  // namespace App::GUI
