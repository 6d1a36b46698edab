#pragma once
// One point of a traffic path. Points chain through their connectors into paths; a path's end points
// connect to junctions (WaysControl). A junction with signals writes trafficMode of its entrance points.
//
// nodeState tells street vehicles where a junction lies: "NextPoint" when the next connector is a
// junction's (this is the last point before it in the "next" direction), else "PreviousPoint".
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace App::Vehicles {

class NodeConnector;

inline constexpr const char* NodeStateNextPoint = "NextPoint";
inline constexpr const char* NodeStatePreviousPoint = "PreviousPoint";
inline constexpr const char* NodeModeTwoWay = "TwoWay";
inline constexpr const char* NodeModeOneWay = "OnWay";

class Node : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> previousNode, nextNode;  // the neighbouring points (editing only)
    Engine::Handle<NodeConnector> previousNodeConnector, nextNodeConnector;
    float widthDistance = 5.0f;  // metres, half-width of the road here
    Engine::Vec4 nodeColor{0.0f, 1.0f, 0.0f, 1.0f};
    int trafficMode = 1;  // 1 go, 2 stop soon (the junction is changing), 3 stop
    std::string nodeState;
    std::string mode = NodeModeTwoWay;  // "TwoWay" or "OnWay"
    std::string parentPath;
    bool firistNode = false, lastNode = false;
    bool trafficNode = false;  // a junction drives this point's signal

    // Checks the connectors (missing ones are logged) and sets nodeState.
    void OnCreate() override;
};

}  // namespace App::Vehicles
