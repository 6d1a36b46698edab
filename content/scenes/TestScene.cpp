/*
 * Fills a scene with sixteen walkers on a flat square, each turned by a routine and moved by the
 * physics step. Start places, speeds, headings and pauses all come from the engine's random
 * source, and heading and turn count go into the state hash.
 */
#include "content/scenes/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"

#include <cmath>

namespace Content {
namespace {

// Walks on the plane, turning to a random heading every 0.5-2 game seconds; keeps within 50 m.
class Wanderer : public Engine::Component {
public:
    float speed = 1.5f;    // m/s
    float heading = 0.0f;  // degrees
    int turns = 0;

    void OnStart() override { StartRoutine(Turn()); }

    void OnPhysicsStep() override {
        Engine::Transform& t = GetTransform();
        Engine::Vec3 p = t.Position() + Engine::EulerToQuat({0.0f, heading, 0.0f}) * Engine::WorldForward() *
                                            (speed * GetTime().DeltaTime());
        // At the edge the step is dropped and only the heading is reversed, so the walker moves
        // inwards from the next step on. A heading of 300 becomes 480 and wraps to 120.
        if (std::abs(p.x) > 50.0f || std::abs(p.z) > 50.0f) heading = Engine::Repeat(heading + 180.0f, 360.0f);
        else t.SetPositionAndRotation(p, Engine::EulerToQuat({0.0f, heading, 0.0f}));
    }

    void HashState(Engine::StateHasher& h) const override {
        h.Add(heading);
        h.Add(turns);
    }

private:
    Engine::Routine Turn() {
        for (;;) {
            co_await Engine::WaitSeconds{GetRandom().Range(0.5f, 2.0f)};
            heading = GetRandom().Range(0.0f, 360.0f);
            ++turns;
        }
    }
};

}  // namespace

void BuildTestScene(Engine::Scene& scene) {
    // Each walker draws x, z, speed and heading in that order; changing the order gives different
    // walkers for the same seed.
    Engine::Random& r = scene.GetWorld().GetRandom();
    Engine::GameObject& group = scene.CreateObject("Walkers");
    for (int i = 0; i < 16; ++i) {
        Engine::GameObject& o = scene.CreateObject("Walker" + std::to_string(i), &group);
        o.GetTransform().SetPosition({r.Range(-20.0f, 20.0f), 0.0f, r.Range(-20.0f, 20.0f)});
        Wanderer& w = o.AddComponent<Wanderer>();
        w.speed = r.Range(1.0f, 2.0f);
        w.heading = r.Range(0.0f, 360.0f);
    }
}

}  // namespace Content
