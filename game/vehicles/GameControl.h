#pragma once
// The shared state the on-screen vehicle controls write (pedals and steering) and the scene's control
// mode. The instance registers itself as `manager` when created and unregisters when destroyed.
#include "engine/core/Component.h"

enum class ControlMode { simple = 1, touch = 2 };

class GameControl : public Engine::Component {
public:
    static inline float accelFwd = 0.0f;     // 0..1, the forward pedal
    static inline float accelBack = 0.0f;    // -1..0, the backward pedal
    static inline float steerAmount = 0.0f;  // -1..1
    static inline GameControl* manager = nullptr;

    ControlMode controlMode = ControlMode::simple;

    static void VehicleAccelForward(float value) { accelFwd = value; }
    static void VehicleAccelBack(float value) { accelBack = value; }
    static void VehicleSteer(float value) { steerAmount = value; }
    // The scene's mode; simple when the scene has no GameControl.
    static ControlMode Mode() { return manager ? manager->controlMode : ControlMode::simple; }

    void OnCreate() override { manager = this; }
    void OnDestroy() override {
        if (manager == this) manager = nullptr;
    }
};
