/*
 * Turns the city's road graph into the linked components that traffic drives by, with signal lamps
 * at the junctions and a hidden debug view. BuildTrafficGraph works in passes: connectors go on
 * all objects first, then nodes are linked through them, then junctions get their signal control
 * and lamps. The order matters because links run forwards as well as back. Afterwards each
 * SignalLamp follows its own node frame by frame, and the two lookup functions find the built
 * objects by name under "City".
 */
#include "content/scenes/TrafficGraph.h"

#include "content/city/CitySceneBuilder.h"

#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/TrafficNodes.h"
#include "game/vehicles/WaysControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <vector>

namespace Content::Scenes {

namespace {

using App::Vehicles::Node;
using App::Vehicles::NodeConnector;
using App::Vehicles::WaysControl;
using Engine::Vec3;
using Engine::Vec4;

// Mode 1 is green, 2 is amber, and any other value shows red.
Vec4 SignalColour(int trafficMode) {
    switch (trafficMode) {
        case 1: return {0.1f, 0.9f, 0.2f, 1.0f};
        case 2: return {1.0f, 0.7f, 0.05f, 1.0f};
        default: return {0.95f, 0.1f, 0.08f, 1.0f};
    }
}

// Colours a renderer after a node's signal state; repaints only on a change.
class SignalLamp : public Engine::Component {
public:
    Engine::Handle<Node> node;
    Engine::Handle<Engine::MeshRenderer> lamp;
    bool glow = true;

    void OnFrame() override {
        const Node* n = node.Get();
        Engine::MeshRenderer* r = lamp.Get();
        if (!n || !r || n->trafficMode == shown) return;
        shown = n->trafficMode;
        const Vec4 c = SignalColour(shown);
        r->material.color = c;
        // Street lamps shine at 0.6 of their colour; the debug markers turn glow off and are only
        // coloured.
        r->material.emissive = glow ? Vec3(c) * 0.6f : Vec3(0.0f);
    }

private:
    // Starts at a value none of the signal colours uses, so the first frame paints the lamp even
    // when it is already green.
    int shown = -1;
};

// Scale and offset belong to the renderer and not to the object, so several shapes can sit on one
// object, as the pole, box and light of a lamp do.
Engine::MeshRenderer& Draw(Engine::GameObject& o, Engine::PrimitiveType type, const Vec3& scale, const Vec4& colour,
                           const Vec3& offset = Vec3(0.0f)) {
    auto& r = o.AddComponent<Engine::MeshRenderer>(type, Engine::Material::Colored(colour));
    r.localScale = scale;
    r.localOffset = offset;
    return r;
}

}  // namespace

void BuildTrafficGraph(Engine::Scene& scene, const City::CityLayout& city) {
    const City::RoadGraph& g = city.graph;
    Engine::GameObject* cityRoot = scene.GetWorld().FindByName("City");
    Engine::GameObject* group = cityRoot ? cityRoot->FindChild("TrafficNodes") : nullptr;
    Engine::GameObject* junctionGroup = cityRoot ? cityRoot->FindChild("Junctions") : nullptr;
    // Stopping here also leaves the scene without a TrafficNodes service, so StreetTraffic finds
    // no free spots and places no cars.
    if (!group || !junctionGroup) {
        Engine::Log::Error("Traffic: the city has no TrafficNodes or Junctions; no street traffic.");
        return;
    }
    // These lists run parallel to the graph's nodes and junctions, so a graph index works in them
    // directly. An entry whose object was not found stays null and is skipped by the later passes.
    std::vector<Engine::GameObject*> pointObjects(g.nodes.size(), nullptr);
    std::vector<NodeConnector*> pointConnectors(g.nodes.size(), nullptr);
    std::vector<NodeConnector*> junctionConnectors(g.junctions.size(), nullptr);
    for (size_t k = 0; k < g.nodes.size(); ++k) {
        Engine::GameObject* o = cityRoot->FindChild(City::NodeObjectPath(g, static_cast<int>(k)));
        pointObjects[k] = o;
        if (o) pointConnectors[k] = &o->AddComponent<NodeConnector>();
    }
    for (size_t j = 0; j < g.junctions.size(); ++j)
        if (Engine::GameObject* o = junctionGroup->FindChild(g.junctions[j].name))
            junctionConnectors[j] = &o->AddComponent<NodeConnector>();

    // A negative index means no link. A neighbouring point wins over a junction: previous -1 with
    // previousJunction 2 gives the connector of junction 2, and -1 for both gives null.
    auto connectorOf = [&](int point, int junction) -> NodeConnector* {
        if (point >= 0) return pointConnectors[static_cast<size_t>(point)];
        if (junction >= 0) return junctionConnectors[static_cast<size_t>(junction)];
        return nullptr;
    };
    for (size_t k = 0; k < g.nodes.size(); ++k) {
        Engine::GameObject* o = pointObjects[k];
        if (!o) continue;
        const City::GraphNode& p = g.nodes[k];
        auto& node = o->AddComponent<Node>();
        node.parentPath = g.paths[static_cast<size_t>(p.path)].name;
        node.widthDistance = p.widthDistance;
        node.mode = p.twoWay ? App::Vehicles::NodeModeTwoWay : App::Vehicles::NodeModeOneWay;
        node.previousNodeConnector = connectorOf(p.previous, p.previousJunction);
        node.nextNodeConnector = connectorOf(p.next, p.nextJunction);
        // Set only for a neighbour on the path; where the path meets a junction, the connector
        // above is the only link.
        if (p.previous >= 0) node.previousNode = pointObjects[static_cast<size_t>(p.previous)];
        if (p.next >= 0) node.nextNode = pointObjects[static_cast<size_t>(p.next)];
        // A point with no neighbour before or after it is an end of its path. FreeSpots leaves
        // both ends out when it looks for places to start cars.
        node.firistNode = p.previous < 0;
        node.lastNode = p.next < 0;
        // The way back from connector to node. Junction connectors never get one, which is how
        // ConnectorName tells the two apart.
        pointConnectors[k]->node = &node;
    }

    const Vec4 pole{0.25f, 0.26f, 0.28f, 1.0f};
    for (size_t j = 0; j < g.junctions.size(); ++j) {
        NodeConnector* jc = junctionConnectors[j];
        if (!jc) continue;
        const City::GraphJunction& junction = g.junctions[j];
        auto& ways = jc->Owner().AddComponent<WaysControl>();
        jc->waysControl = &ways;
        ways.ways = static_cast<int>(junction.entrances.size());
        // At most four entrances are filled in. One without a node leaves its slot untouched, so
        // the slot number still matches the entrance's place in the graph.
        for (size_t s = 0; s < junction.entrances.size() && s < 4; ++s) {
            const City::JunctionEntrance& e = junction.entrances[s];
            if (e.node < 0) continue;
            ways.way[s] = pointObjects[static_cast<size_t>(e.node)];
            ways.nodeConnector[s] = pointConnectors[static_cast<size_t>(e.node)];
            ways.wayMode[s] = e.wayMode;
        }
        ways.TCActive = junction.signals;
        // A junction without signals keeps its way data but gets no phases and no lamps.
        if (!junction.signals) continue;
        ways.trafficNumbers = junction.phaseMasks;
        ways.TrafficWays = static_cast<int>(junction.phaseMasks.size());
        ways.TrafficTime = junction.greenTime;
        // A lamp at the kerb on the right of each entrance, seen by the traffic coming in.
        for (size_t s = 0; s < junction.entrances.size() && s < 4; ++s) {
            const int point = junction.entrances[s].node;
            if (point < 0 || !pointObjects[static_cast<size_t>(point)]) continue;
            const Vec3 at = g.nodes[static_cast<size_t>(point)].position;
            Vec3 in = junction.position - at;
            in.y = 0.0f;
            in = Engine::SafeNormalize(in, Engine::WorldForward());
            // The lamp stands 6 m in from the entrance point and 0.8 m beyond the right kerb. For
            // an entrance at (0,0,-20), a junction at the origin and a 14 m road, in is (0,0,1),
            // right is (1,0,0) and the lamp stands at (7.8,0,-14).
            const Vec3 right(in.z, 0.0f, -in.x);
            Engine::GameObject& lamp = scene.CreateObject("SignalLamp " + std::to_string(s + 1), &jc->Owner());
            lamp.GetTransform().SetPositionAndRotation(
                Vec3(at.x, 0.0f, at.z) + in * 6.0f + right * (city.roadWidth * 0.5f + 0.8f), Engine::LookRotation(-in));
            Draw(lamp, Engine::PrimitiveType::Cylinder, {0.15f, 1.6f, 0.15f}, pole, {0.0f, 1.6f, 0.0f});
            Draw(lamp, Engine::PrimitiveType::Box, {0.35f, 0.9f, 0.3f}, pole, {0.0f, 3.5f, 0.0f});
            auto& light =
                Draw(lamp, Engine::PrimitiveType::Sphere, {0.3f, 0.3f, 0.3f}, SignalColour(1), {0.0f, 3.5f, -0.2f});
            auto& view = lamp.AddComponent<SignalLamp>();
            // The node is already there, since the pass over the points ran before this one.
            view.node = pointObjects[static_cast<size_t>(point)]->GetComponent<Node>();
            view.lamp = &light;
        }
    }

    // The debug view: a marker over every point in its signal colour, the junctions in blue.
    Engine::GameObject& debug = scene.CreateObject("TrafficDebug", cityRoot);
    for (size_t k = 0; k < g.nodes.size(); ++k) {
        if (!pointObjects[k]) continue;
        Engine::GameObject& m = scene.CreateObject("Point " + std::to_string(k), &debug);
        m.GetTransform().SetPosition(g.nodes[k].position + Vec3(0.0f, 1.5f, 0.0f));
        auto& r = Draw(m, Engine::PrimitiveType::Sphere, {0.6f, 0.6f, 0.6f}, SignalColour(1));
        auto& view = m.AddComponent<SignalLamp>();
        view.node = pointObjects[k]->GetComponent<Node>();
        view.lamp = &r;
        view.glow = false;
    }
    for (size_t j = 0; j < g.junctions.size(); ++j) {
        Engine::GameObject& m = scene.CreateObject("Junction " + std::to_string(j), &debug);
        m.GetTransform().SetPosition(g.junctions[j].position + Vec3(0.0f, 2.0f, 0.0f));
        Draw(m, Engine::PrimitiveType::Box, {1.0f, 1.0f, 1.0f}, {0.2f, 0.35f, 0.95f, 1.0f});
    }
    // Hidden until SetTrafficDebugView turns it on.
    debug.SetActive(false);

    // Last, so that every node exists when it collects them.
    group->AddComponent<App::Vehicles::TrafficNodes>();
}

// False means there is no city or its graph was never built; hiding a view that is already hidden
// still returns true.
bool SetTrafficDebugView(Engine::World& world, bool shown) {
    Engine::GameObject* city = world.FindByName("City");
    Engine::GameObject* debug = city ? city->FindChild("TrafficDebug") : nullptr;
    if (!debug) return false;
    debug->SetActive(shown);
    return true;
}

Engine::GameObject* FindTrafficPoint(Engine::World& world, const std::string& path, const std::string& point) {
    Engine::GameObject* city = world.FindByName("City");
    if (!city) return nullptr;
    // A search from position 0 tests the start of the name, so "Junction 4" matches but "Old
    // Junction" does not. For a junction the point argument is ignored.
    if (path.rfind("Junction", 0) == 0) return city->FindChild("Junctions/" + path);
    return city->FindChild("TrafficNodes/" + path + "/" + point);
}

}  // namespace Content::Scenes
