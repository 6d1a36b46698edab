#pragma once
// A one-shot timer on scaled game time. The frame clock is the default; the physics-step clock is used by
// the few timers that are run and read inside physics steps. All times are seconds on the timer's clock.
// Reads the clock of Engine::World::Current(); with no world the clock reads 0.
namespace App {

class DurationTimer {
public:
    explicit DurationTimer(bool fixedTime = false) : useFixedTime(fixedTime) {}

    void Run(float duration);  // start or restart
    void Stop() { doneAt = -1.0f; }
    bool Running() const { return doneAt >= 0.0f; }  // started and not stopped, elapsed or not
    bool InProgress() const;                         // running and now < doneAt
    bool Done() const;                               // running and now >= doneAt; stays done until Stop or Run
    // 0 when not running, 1 once the end has passed, else the elapsed fraction of the run, in [0, 1].
    float GetProgress() const;
    float GetTime() const;  // now on the timer's clock
    // Looks as if a run of fakeDuration has just elapsed. Always reads the frame clock.
    void FakeDone(float fakeDuration);

    bool useFixedTime = false;
    float doneAt = -1.0f;  // -1 = not running; a run whose end lies before 0 also counts as not running
    float startedAt = 0.0f;
    float duration = 0.0f;
};

}  // namespace App
