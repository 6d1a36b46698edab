#pragma once
// Routines: C++20 coroutines that wait and resume, driven by the frame loop (phase 4). A routine belongs
// to a component; it is stopped when the component's object is deactivated or destroyed, or when asked.
//
//   Engine::Routine Blink() {
//       for (;;) { Toggle(); co_await Engine::WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// Starting a routine runs it at once up to its first wait. WaitFrame resumes in the next frame,
// WaitSeconds on the scaled game clock (frozen while the time scale is 0), WaitRealSeconds on real time,
// WaitUntil when its condition is true (checked once a frame). `co_await OtherRoutine()` runs a nested
// routine to its end. Member routines must not outlive their component; the owner guarantees that.
//
// Hazard (GCC 12): a temporary WaitUntil whose condition captures something with a destructor (a
// shared_ptr, a std::string) is destroyed twice: `co_await WaitUntil{[p] {...}}` double-frees p. Name it
// first: `WaitUntil w{[p] {...}}; co_await std::move(w);`. Capturing `this` or plain values is safe.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Time;

struct WaitFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitRealSeconds {
    float seconds = 0.0f;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float until = 0.0f;
        uint64_t frame = 0;
        std::function<bool()> condition;
        HandleType child;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }

        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        struct ChildAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& nested);
    };

    Routine() = default;
    explicit Routine(HandleType h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }

    // Runs the routine up to its first wait. Returns true when it finished.
    bool Begin(const Time& clock);
    // Resumes the routine if its wait is over. Returns true when it finished.
    bool Advance(const Time& clock);

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    HandleType handle;
};

}  // namespace Engine
