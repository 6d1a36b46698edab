#pragma once
// Drops its object again from a random height above an area whenever it touches a given collider (and
// once when it first runs): a prop that falls off the world comes back from the sky.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Collider;
}

namespace App::Spawn {

class RespawnController : public Engine::Component {
public:
    // An area of the ground plane: x from x to x + width, z from y to y + height (metres, world axes).
    struct Rect {
        float x = -5.0f;
        float y = -5.0f;
        float width = 10.0f;
        float height = 10.0f;
    };

    float StartingMinHeight = 20.0f;  // m above 0
    float StartingMaxHeight = 40.0f;  // m; below StartingMinHeight reads as StartingMinHeight
    Rect StartingRange;
    Engine::Handle<Engine::Collider> RespawnCollider;

    // A random point of the area at a random height between the two, and the object's body at rest.
    void Respawn();

    void OnStart() override { Respawn(); }
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace App::Spawn
