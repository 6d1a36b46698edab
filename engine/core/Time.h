#pragma once
// The clocks of one world. The world writes them; everyone else reads.
#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float FixedStep = 0.02f;         // seconds of game time per physics step
    static constexpr float MaxCatchUp = 1.0f / 3.0f;  // at most this much game time per frame

    // Frame time: the scaled length of this frame; inside a physics step, the step length.
    float DeltaTime() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
    // Frame clock: scaled game seconds since start; inside a physics step, the physics clock.
    float GameTime() const { return static_cast<float>(inPhysicsStep ? fixedTime : time); }
    // Physics clock: game seconds at the current (or last) physics step.
    float FixedTime() const { return static_cast<float>(fixedTime); }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float RealTime() const { return static_cast<float>(realTime); }  // unscaled seconds since start
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s < 0.0f ? 0.0f : s; }
    uint64_t FrameCount() const { return frameCount; }
    bool InPhysicsStep() const { return inPhysicsStep; }
    int StepsThisFrame() const { return stepsThisFrame; }
    // How far the frame clock has run past the last physics step, in steps: [0, 1). Drawing places
    // bodies this far between their last two step poses.
    float StepFraction() const {
        const double f = accumulator / FixedStep;
        return static_cast<float>(f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f));
    }

private:
    friend class World;
    float deltaTime = 0.0f;
    double time = 0.0;  // clocks accumulate in double so long sessions do not drift
    float fixedDeltaTime = FixedStep;
    double fixedTime = 0.0;
    float unscaledDeltaTime = 0.0f;
    double realTime = 0.0;
    float timeScale = 1.0f;
    double accumulator = 0.0;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    int stepsThisFrame = 0;
};

}  // namespace Engine
