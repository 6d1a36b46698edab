/*
 * Lets a test build a physics world in a few lines, advance it by whole fixed steps and read
 * contact calls back as text. The scene owns the world, and its helpers create objects and attach
 * colliders and bodies to them; a test then flushes the creations or steps before it looks at
 * results. Probes write into the log they are given, so when several share one, the order of its
 * lines is the order in which the calls arrived.
 */
#pragma once
// Small scenes for the physics tests: a world, helpers that add bodies and colliders, and a probe that
// records contact calls.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PhysicsTest {

using Engine::Vec3;

// "name7"; spelled out because GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
inline std::string Numbered(const char* name, int n) {
    std::string s(name);
    s += std::to_string(n);
    return s;
}

struct ContactLog {
    std::vector<std::string> lines;
    // Matches whole lines only, so the caller spells out the full text, such as
    // "hero.triggerEnter:Pickup".
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s ? 1 : 0;
        return n;
    }
};

// Records "<name>.<call>:<other object's name>".
class ContactProbe : public Engine::Component {
public:
    // Only the address of the log is kept, so the log has to outlive the last contact call made to
    // the probe.
    ContactProbe(ContactLog& l, std::string n) : log(&l), name(std::move(n)) {}
    void OnTriggerEnter(Engine::Collider& c) override { Add("triggerEnter", c); }
    void OnTriggerStay(Engine::Collider& c) override { Add("triggerStay", c); }
    void OnTriggerExit(Engine::Collider& c) override { Add("triggerExit", c); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        Add("collisionEnter", *c.collider);
        // Each new enter overwrites the one before, so this holds the latest contact only.
        lastEnter = c;
    }
    void OnCollisionStay(const Engine::Collision& c) override { Add("collisionStay", *c.collider); }
    void OnCollisionExit(const Engine::Collision& c) override { Add("collisionExit", *c.collider); }
    void Add(const char* what, Engine::Collider& c) {
        log->lines.push_back(name + "." + what + ":" + c.Owner().Name());
    }

    ContactLog* log;
    std::string name;
    Engine::Collision lastEnter;
};

struct Scene {
    Engine::World world;
    // Initialised from the world, so it has to stay declared after it: members are constructed in
    // the order of their declaration.
    Engine::PhysicsWorld& physics = world.GetOrAddSystem<Engine::PhysicsWorld>();

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(Engine::Time::FixedStep);
    }

    Engine::GameObject& Object(const std::string& name, const Vec3& pos, Engine::GameObject* parent = nullptr) {
        Engine::GameObject& o = world.CreateObject(name, parent);
        // Set after parenting and in world space, so pos is a world position for child objects
        // too, not an offset from the parent.
        o.GetTransform().SetPosition(pos);
        return o;
    }
    Engine::BoxCollider& Box(Engine::GameObject& o, const Vec3& size, bool trigger = false) {
        auto& b = o.AddComponent<Engine::BoxCollider>();
        b.SetSize(size);
        b.SetIsTrigger(trigger);
        return b;
    }
    Engine::SphereCollider& Sphere(Engine::GameObject& o, float r, bool trigger = false) {
        auto& s = o.AddComponent<Engine::SphereCollider>();
        s.SetRadius(r);
        s.SetIsTrigger(trigger);
        return s;
    }
    Engine::Rigidbody& Body(Engine::GameObject& o, float mass = 1.0f, bool gravity = true) {
        auto& rb = o.AddComponent<Engine::Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        rb.SetAngularDrag(0.0f);
        return rb;
    }
    // A static floor whose top face is at y = 0.
    Engine::GameObject& Floor(float halfSize = 50.0f) {
        // The box is 1 m thick and centred at y = -0.5, so it spans y from -1 to 0.
        auto& f = Object("Floor", Vec3(0, -0.5f, 0));
        Box(f, Vec3(halfSize * 2, 1, halfSize * 2));
        return f;
    }
    void Flush() { world.FlushCreations(); }
};

}  // namespace PhysicsTest
