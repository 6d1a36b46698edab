/*
 * Puts one object with an Animator into a private world so a test can set parameters, step time by
 * hand and read back the result. Fixture owns the World, and its raw pointers refer to things
 * created inside it, so they must not be used after the fixture is gone. A recorder on the same
 * object collects the messages that clip events send, and a hook component lets a test run code
 * within the frame.
 */
#pragma once
// Small fixtures for animator tests: a world with one animated object, controllers written inline.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AnimTest {

// Returns null when the text is refused, so a test that reads the controller itself asserts on it
// first.
inline std::shared_ptr<const Engine::AnimatorController> Controller(const std::string& json) {
    auto c = Engine::AnimatorController::Parse(json, "test.json");
    return c;
}

// Records every message it receives with the frame it arrived in.
class EventRecorder : public Engine::Component {
public:
    struct Entry {
        std::string name;
        Engine::MessageValue value;
        uint64_t frame;
    };
    std::vector<Entry> entries;
    void OnMessage(std::string_view n, const Engine::MessageValue& v) override {
        // The view may not outlive the call, so the name is copied.
        entries.push_back({std::string(n), v, GetTime().FrameCount()});
    }
    int Count(std::string_view n) const {
        int c = 0;
        for (const auto& e : entries) c += e.name == n ? 1 : 0;
        return c;
    }
};

// Runs a function in its frame call (phase 3).
class FrameHook : public Engine::Component {
public:
    std::function<void()> onFrame;
    std::function<void()> onLate;
    void OnFrame() override {
        if (onFrame) onFrame();
    }
    void OnLate() override {
        if (onLate) onLate();
    }
};

struct Fixture {
    Engine::World world{1};
    Engine::GameObject* object = nullptr;
    Engine::Animator* animator = nullptr;
    EventRecorder* events = nullptr;

    explicit Fixture(std::shared_ptr<const Engine::AnimatorController> c, bool withRecorder = true) {
        object = &world.CreateObject("Character");
        animator = &object->AddComponent<Engine::Animator>(std::move(c));
        // events stays null when no recorder is asked for.
        if (withRecorder) events = &object->AddComponent<EventRecorder>();
    }
    void Tick(float dt) { world.Tick(dt); }
    void TickN(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    int CurrentHash(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).fullPathHash; }
    bool InState(const char* path, int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).IsName(path);
    }
};

}  // namespace AnimTest
