#pragma once
// The car's drive: engine torque through a simple gearbox, steering, foot brake and handbrake over four
// WheelColliders. A driver (player, traffic, a parking helper) calls Move once per physics step.
//
// Move(steering, accel, footbrake, handbrake):
//   steering in -1..1 (negative left)       -> front wheels at steering * maxSteerAngle
//   accel    in -1..1, only the positive part counts: drive torque accel * fullTorqueOverAllWheels,
//            shared by the driven wheels
//   footbrake in -1..1, only the negative part counts (b = -footbrake): while rolling forward faster than
//            reverseSpeedThreshold it brakes all wheels with b * brakeTorque, otherwise it reverses
//            with b * reverseTorque
//   handbrake in 0..1 -> rear wheels braked with handbrake * maxHandbrakeTorque
// Drive torque is cut above topSpeed. Gears and revs are a model for the sound and the dashboard only:
// gear n of noOfGears covers speeds from n/noOfGears to (n+1)/noOfGears of topSpeed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>

namespace Engine {

class Rigidbody;
class WheelCollider;

enum class CarDriveType { FrontWheelDrive, RearWheelDrive, FourWheelDrive };

class VehicleController final : public Component {
public:
    // Order: front left, front right, rear left, rear right. Set by the car's builder.
    std::array<Handle<WheelCollider>, 4> wheels;

    CarDriveType carDriveType = CarDriveType::FourWheelDrive;
    float maxSteerAngle = 25.0f;              // degrees
    float fullTorqueOverAllWheels = 2500.0f;  // N·m
    float reverseTorque = 600.0f;             // N·m over all driven wheels
    float brakeTorque = 6000.0f;              // N·m per wheel at a full foot brake
    float maxHandbrakeTorque = 1.0e5f;        // N·m per rear wheel at a full handbrake
    float reverseSpeedThreshold = 5.0f;       // km/h; slower than this the foot brake reverses
    float topSpeed = 150.0f;                  // km/h
    int noOfGears = 5;
    float revRangeBoundary = 1.0f;  // 0..1, how far the revs swing within a gear
    float downforce = 100.0f;       // N per m/s of speed, along the body's down axis

    void Move(float steering, float accel, float footbrake, float handbrake);

    float CurrentSpeed() const;  // km/h, magnitude of the body's velocity
    float ForwardSpeed() const;  // m/s along the body's forward axis (negative reversing)
    float MaxSpeed() const { return topSpeed; }
    float CurrentSteerAngle() const { return steerAngle; }   // degrees
    float AccelInput() const { return accelInput; }          // 0..1
    float BrakeInput() const { return brakeInput; }          // 0..1
    float HandbrakeInput() const { return handbrakeInput; }  // 0..1
    int CurrentGear() const { return gear; }                 // 0 .. noOfGears-1
    float Revs() const { return revs; }                      // 0..1
    bool AnyWheelGrounded() const;
    Rigidbody* Body() const;

    void OnCreate() override;

private:
    void UpdateGear(float speedFactor);
    mutable Handle<Rigidbody> body;  // looked up once
    float steerAngle = 0.0f;
    float accelInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    int gear = 0;
    float gearFactor = 0.0f;
    float revs = 0.0f;
};

}  // namespace Engine
