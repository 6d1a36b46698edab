/*
 * Creation fills each link that is still unset from the same object, so a link set earlier is
 * kept.
 */
#include "game/vehicles/NodeConnector.h"

#include "game/vehicles/Node.h"
#include "game/vehicles/WaysControl.h"

#include "engine/core/GameObject.h"

namespace App::Vehicles {

void NodeConnector::OnCreate() {
    if (!waysControl) waysControl = Owner().GetComponent<WaysControl>();
    if (!node) node = Owner().GetComponent<Node>();
}

}  // namespace App::Vehicles
