/*
 * Measures one run by storing its start, end and length; nothing ticks, and queries compare the
 * stored times with the clock.
 */
#include "game/core/DurationTimer.h"

#include "engine/core/World.h"

namespace App {
namespace {

float FrameNow() {
    Engine::World* w = Engine::World::Current();
    return w ? w->GetTime().GameTime() : 0.0f;
}

float FixedNow() {
    Engine::World* w = Engine::World::Current();
    return w ? w->GetTime().FixedTime() : 0.0f;
}

}  // namespace

float DurationTimer::GetTime() const { return useFixedTime ? FixedNow() : FrameNow(); }

void DurationTimer::Run(float d) {
    const float t = GetTime();
    doneAt = t + d;
    startedAt = t;
    duration = d;
}

bool DurationTimer::InProgress() const { return Running() && GetTime() < doneAt; }

bool DurationTimer::Done() const { return Running() && GetTime() >= doneAt; }

float DurationTimer::GetProgress() const {
    if (!Running()) return 0.0f;
    const float now = GetTime();
    if (now > doneAt) return 1.0f;
    // A run of zero length is complete the moment it starts (the plain ratio would be 0/0).
    if (duration <= 0.0f) return 1.0f;
    // Run(4) started at 10 gives (11 - 10) / 4 = 0.25 at time 11. The lower clamp covers a clock
    // that reads earlier than startedAt.
    const float p = (now - startedAt) / duration;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

// FakeDone(2) at time 10 stores a start of 8 and an end of 10, so on the frame clock Done holds at
// once and GetProgress gives 1.
void DurationTimer::FakeDone(float f) {
    const float now = FrameNow();
    duration = f;
    startedAt = now - f;
    doneAt = now;
}

}  // namespace App
