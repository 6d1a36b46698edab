/*
 * Turns one set of driver inputs into wheel torques, steer angles and a downforce on the body.
 * Move does all of this: it clamps the inputs, writes every wheel that is set, queues the
 * downforce and finally calls UpdateGear. Gear and revs are carried from call to call and never
 * feed back into the torque. Both the downforce and the rev smoothing build up per call, so Move
 * has to run exactly once per physics step.
 */
#include "engine/physics/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// A non-finite input becomes 0, not a bound; 0 lies in each range used here and means no input.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

// A single wheel set beforehand turns the search off. Found wheels are stored in the order the
// search returns them, and Move treats indices 0 and 1 as the front pair.
void VehicleController::OnCreate() {
    // Builders normally set the four wheels; otherwise take the first four wheel colliders below.
    bool any = false;
    for (auto& w : wheels) any = any || w.IsSet();
    if (any) return;
    std::vector<WheelCollider*> found = Owner().GetComponentsInChildren<WheelCollider>(true);
    for (size_t i = 0; i < found.size() && i < wheels.size(); ++i) wheels[i] = found[i];
    if (found.size() < wheels.size())
        Log::Warning("VehicleController on '{}' has {} of its 4 wheels.", Owner().Name(), found.size());
}

// The handle is refilled whenever it is empty, so without a rigid body above, the search is
// repeated on each call.
Rigidbody* VehicleController::Body() const {
    Rigidbody* rb = body.Get();
    if (!rb) {
        rb = GetComponentInParent<Rigidbody>();
        body = rb;
    }
    return rb;
}

float VehicleController::CurrentSpeed() const {
    Rigidbody* rb = Body();
    return rb ? glm::length(rb->Velocity()) * 3.6f : 0.0f;
}

float VehicleController::ForwardSpeed() const {
    Rigidbody* rb = Body();
    return rb ? glm::dot(rb->Velocity(), GetTransform().Forward()) : 0.0f;
}

bool VehicleController::AnyWheelGrounded() const {
    for (auto& h : wheels)
        if (WheelCollider* w = h.Get(); w && w->IsGrounded()) return true;
    return false;
}

void VehicleController::Move(float steering, float accel, float footbrake, float handbrake) {
    steering = Clamp(steering, -1.0f, 1.0f);
    accelInput = Clamp(accel, 0.0f, 1.0f);
    brakeInput = -Clamp(footbrake, -1.0f, 0.0f);
    handbrakeInput = Clamp(handbrake, 0.0f, 1.0f);

    steerAngle = steering * maxSteerAngle;
    for (int i = 0; i < 2; ++i)
        if (WheelCollider* w = wheels[i].Get()) w->steerAngle = steerAngle;
    for (int i = 2; i < 4; ++i)
        if (WheelCollider* w = wheels[i].Get()) w->steerAngle = 0.0f;

    Rigidbody* rb = Body();
    const Vec3 velocity = rb ? rb->Velocity() : Vec3(0.0f);
    const float speedKmh = glm::length(velocity) * 3.6f;
    const float forwardKmh = glm::dot(velocity, GetTransform().Forward()) * 3.6f;
    const bool driven[4] = {carDriveType != CarDriveType::RearWheelDrive, carDriveType != CarDriveType::RearWheelDrive,
                            carDriveType != CarDriveType::FrontWheelDrive,
                            carDriveType != CarDriveType::FrontWheelDrive};
    const int drivenCount = carDriveType == CarDriveType::FourWheelDrive ? 4 : 2;

    // The total is split between the driven wheels: full throttle at 2500 N·m gives 625 each with
    // four driven wheels and 1250 each with two.
    float thrust = accelInput * fullTorqueOverAllWheels / static_cast<float>(drivenCount);
    if (speedKmh >= topSpeed) thrust = 0.0f;
    // The foot brake either brakes or reverses, never both. With the default tuning, half a pedal
    // at 30 km/h puts 3000 N·m of brake on each wheel, while at 3 km/h it puts -75 N·m of drive on
    // each of four driven wheels.
    const bool braking = brakeInput > 0.0f && forwardKmh > reverseSpeedThreshold;
    float reverse = 0.0f;
    if (brakeInput > 0.0f && !braking) reverse = -reverseTorque * brakeInput / static_cast<float>(drivenCount);
    if (accelInput > 0.0f && reverse < 0.0f) reverse = 0.0f;  // both pedals: the throttle wins

    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheels[i].Get();
        if (!w) continue;
        // Both torques are written on each call, zeros included, because the wheel keeps its last
        // value and a released pedal would otherwise go on acting.
        w->motorTorque = driven[i] ? (thrust + reverse) : 0.0f;
        w->brakeTorque = braking ? brakeTorque * brakeInput : 0.0f;
        if (i >= 2 && handbrakeInput > 0.0f)
            w->brakeTorque = std::max(w->brakeTorque, handbrakeInput * maxHandbrakeTorque);
    }

    // Grows with speed, e.g. 2000 N at 20 m/s with the default of 100, and is left out while all
    // wheels are off the ground.
    if (rb && downforce > 0.0f && AnyWheelGrounded())
        rb->AddForce(-GetTransform().Up() * (downforce * glm::length(velocity)));

    const float speedFactor = topSpeed > 0.0f ? std::min(speedKmh / topSpeed, 1.0f) : 0.0f;
    UpdateGear(speedFactor);
}

void VehicleController::UpdateGear(float f) {
    const int gears = std::max(noOfGears, 1);
    const float up = (1.0f / static_cast<float>(gears)) * static_cast<float>(gear + 1);
    const float down = (1.0f / static_cast<float>(gears)) * static_cast<float>(gear);
    // At most one gear changes per call. With five gears, gear 1 covers 0.2 to 0.4, so 0.5 shifts
    // up to gear 2.
    if (gear > 0 && f < down) --gear;
    if (f > up && gear < gears - 1) ++gear;
    // Revs climb through each gear's share of the speed range, a little higher with the throttle down.
    const float gearLow = down, gearHigh = up;
    float inGear = gearHigh > gearLow ? std::clamp((f - gearLow) / (gearHigh - gearLow), 0.0f, 1.0f) : 0.0f;
    // Closes a fifth of the gap per call, so the revs glide after a shift instead of jumping: from
    // 0 towards 1 it goes 0.2, then 0.36.
    gearFactor += (inGear - gearFactor) * 0.2f;
    const float gearNumFactor = static_cast<float>(gear) / static_cast<float>(gears);
    // A boundary of 1 lets the revs swing from 0 to 1 in each gear. With 0.8, gear 2 of 5 swings
    // from 0.08 to 0.88.
    const float revsRangeMin = (1.0f - revRangeBoundary) * gearNumFactor;
    const float revsRangeMax = revRangeBoundary + (1.0f - revRangeBoundary) * gearNumFactor;
    revs = std::clamp(revsRangeMin + (revsRangeMax - revsRangeMin) * gearFactor + accelInput * 0.05f, 0.0f, 1.0f);
}

}  // namespace Engine
