#pragma once
// A hand-built crossing of the traffic graph, as the city lays one out: four two-point paths meeting at
// junction "J" at the origin, entrances 15.5 m out, named by the direction a vehicle leaves through them
// ("0"/"1" first points of their path, "2"/"3" last points), slots ordered west, south, east, north. The
// far end of every path is a one-entrance junction so that no point lacks a connector. A street vehicle
// ("Car", an AIVehicle with status AI) and the hero can be placed; the world is stepped by hand.
#include "game/core/Tags.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/WaysControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <string>

namespace TrafficTest {

using App::Vehicles::AIVehicle;
using App::Vehicles::Node;
using App::Vehicles::NodeConnector;
using App::Vehicles::WaysControl;
using Engine::Vec3;

constexpr float Frame = 1.0f / 60.0f;

struct Crossing {
    Engine::World world{7};
    WaysControl* junction = nullptr;
    NodeConnector* j = nullptr;
    // Entrances and the inner point of each arm.
    NodeConnector *west = nullptr, *south = nullptr, *east = nullptr, *north = nullptr;
    NodeConnector *westInner = nullptr, *southInner = nullptr, *eastInner = nullptr, *northInner = nullptr;
    Engine::GameObject* hero = nullptr;
    AIVehicle* car = nullptr;

    Crossing() {
        App::Tags::DefineAll();
        world.GetOrAddSystem<Engine::PhysicsWorld>();
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        hero->GetTransform().SetPosition({500.0f, 0.0f, 500.0f});
        j = &Connector("J", {0, 0.5f, 0});
        junction = &j->Owner().AddComponent<WaysControl>();
        j->waysControl = junction;
        // West arm: the path runs towards the junction (its entrance is the last point, "3").
        westInner = &Point("Node 0", {-28, 0.5f, 0}, "Path W");
        west = &Point("3", {-15.5f, 0.5f, 0}, "Path W");
        Link(End("EndW", {-40, 0.5f, 0}), *westInner, *west, *j);
        // South arm: towards the junction, "2".
        southInner = &Point("Node 0", {0, 0.5f, -28}, "Path S");
        south = &Point("2", {0, 0.5f, -15.5f}, "Path S");
        Link(End("EndS", {0, 0.5f, -40}), *southInner, *south, *j);
        // East arm: away from the junction, first point "1".
        east = &Point("1", {15.5f, 0.5f, 0}, "Path E");
        eastInner = &Point("Node 1", {28, 0.5f, 0}, "Path E");
        Link(*j, *east, *eastInner, End("EndE", {40, 0.5f, 0}));
        // North arm: away from the junction, first point "0".
        north = &Point("0", {0, 0.5f, 15.5f}, "Path N");
        northInner = &Point("Node 1", {0, 0.5f, 28}, "Path N");
        Link(*j, *north, *northInner, End("EndN", {0, 0.5f, 40}));
        junction->ways = 4;
        NodeConnector* slots[4] = {west, south, east, north};
        for (int i = 0; i < 4; ++i) {
            junction->nodeConnector[static_cast<size_t>(i)] = slots[i];
            junction->way[static_cast<size_t>(i)] = &slots[i]->Owner();
        }
    }

    NodeConnector& Connector(const std::string& name, const Vec3& at) {
        Engine::GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NodeConnector>();
    }
    NodeConnector& Point(const std::string& name, const Vec3& at, const std::string& path) {
        NodeConnector& c = Connector(name, at);
        Node& n = c.Owner().AddComponent<Node>();
        n.parentPath = path;
        c.node = &n;
        return c;
    }
    NodeConnector& End(const std::string& name, const Vec3& at) {
        NodeConnector& c = Connector(name, at);
        c.waysControl = &c.Owner().AddComponent<WaysControl>();
        return c;
    }
    // prev -> a -> b -> next along a path.
    static void Link(NodeConnector& prev, NodeConnector& a, NodeConnector& b, NodeConnector& next) {
        a.node->previousNodeConnector = &prev;
        a.node->nextNodeConnector = &b;
        b.node->previousNodeConnector = &a;
        b.node->nextNodeConnector = &next;
    }
    static Node& N(NodeConnector* c) { return *c->node.Get(); }

    // A street vehicle at `at` facing `yaw` degrees, driven by the AI, heading for `next` from `current`.
    AIVehicle& Car(const Vec3& at, float yaw, NodeConnector* current, NodeConnector* next, App::Vehicles::WayMove move,
                   const char* status) {
        Engine::GameObject& o = world.CreateObject("Car");
        o.GetTransform().SetPositionAndRotation(at, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
        AIVehicle& ai = o.AddComponent<AIVehicle>();
        ai.vehicleStatus = VehicleStatus::AI;
        ai.currentNodeConnector = current;
        ai.nextNodeConnector = next;
        ai.wayMove = move;
        ai.myStatus = status;
        car = &ai;
        return ai;
    }
    void Frames(int n, float dt = Frame) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

}  // namespace TrafficTest
