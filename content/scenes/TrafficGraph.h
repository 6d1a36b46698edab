#pragma once
// The road graph's services in the city: a Node and NodeConnector on every traffic point of
// "City/TrafficNodes/Path k/<point>", a WaysControl and NodeConnector on every "City/Junctions/Junction k"
// (entrances, road modes, signal phases and green time from the layout), and the TrafficNodes service on
// "City/TrafficNodes". Every signal entrance gets a lamp at its kerb that shows the entrance's state
// (green go, amber change-over, red stop). The debug view ("TrafficDebug", off at start) marks every
// point in its signal colour and every junction in blue.
#include "content/city/CityLayout.h"

namespace Engine {
class GameObject;
class Scene;
class World;
}  // namespace Engine

namespace Content::Scenes {

// Run after the city scene's builder (it needs the city's objects).
void BuildTrafficGraph(Engine::Scene& scene, const City::CityLayout& city);

// The debug view of the graph: shown or hidden; false when the scene has none.
bool SetTrafficDebugView(Engine::World& world, bool shown);

// The NodeConnector object of a traffic point or junction, by the city's object names
// ("Path 3", "Node 2"); none when missing.
Engine::GameObject* FindTrafficPoint(Engine::World& world, const std::string& path, const std::string& point);

}  // namespace Content::Scenes
