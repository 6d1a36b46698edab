/*
 * Drives coroutines by polling. Each co_await goes through an await_transform overload that
 * records the wait in the promise; Advance later checks that record through Step and resumes the
 * routine once it is met. Begin must come first, as it runs the body to its first wait. Both set
 * currentClock, from which new waits take their start.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>

namespace Engine {
namespace {

// The clock of the world whose routines are running; set around every resume.
thread_local const Time* currentClock = nullptr;

// Restores the previous clock, so a routine that begins another one while running keeps its own.
struct ClockScope {
    const Time* previous;
    explicit ClockScope(const Time& t) : previous(currentClock) { currentClock = &t; }
    ~ClockScope() { currentClock = previous; }
};

bool Ready(Routine::promise_type& p, const Time& t) {
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        // A wait begun in frame 10 ends in frame 11, however often it is polled in frame 10.
        case Routine::WaitKind::Frame: return t.FrameCount() > p.frame;
        case Routine::WaitKind::GameSeconds: return t.GameTime() >= p.until;
        case Routine::WaitKind::RealSeconds: return t.RealTime() >= p.until;
        case Routine::WaitKind::Until: return !p.condition || p.condition();
        case Routine::WaitKind::Child: return false;
    }
    return true;
}

// Returns true when h finished.
bool Step(Routine::HandleType h, const Time& t) {
    auto& p = h.promise();
    if (p.wait == Routine::WaitKind::Child) {
        // Only the innermost routine holds a real wait, so recursion reaches it first; when it
        // finishes, its parent resumes in this same call.
        if (p.child && !p.child.done() && !Step(p.child, t)) return false;
        if (p.child) p.child.destroy();
        p.child = {};
    } else if (!Ready(p, t)) {
        return false;
    }
    // Cleared before resuming, because the body records its next wait while it runs.
    p.wait = Routine::WaitKind::None;
    p.condition = nullptr;
    h.resume();
    return h.done();
}

}  // namespace

// Logs and swallows the exception; the coroutine then reaches its final suspend and counts as
// done, so an awaiting parent carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = WaitKind::Frame;
    frame = currentClock ? currentClock->FrameCount() : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::GameSeconds;
    until = (currentClock ? currentClock->GameTime() : 0.0f) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::RealSeconds;
    until = (currentClock ? currentClock->RealTime() : 0.0f) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    // Takes ownership, so the destructor of nested does not destroy the suspended coroutine.
    HandleType h = std::exchange(nested.handle, {});
    if (!h) return {true};
    h.resume();  // a nested routine starts at once, like any routine
    if (h.done()) {
        h.destroy();
        return {true};
    }
    if (child) child.destroy();
    child = h;
    wait = WaitKind::Child;
    return {false};
}

bool Routine::Begin(const Time& clock) {
    if (!handle) return true;
    ClockScope scope(clock);
    handle.resume();
    return handle.done();
}

bool Routine::Advance(const Time& clock) {
    if (!handle || handle.done()) return true;
    ClockScope scope(clock);
    return Step(handle, clock);
}

}  // namespace Engine
