#pragma once
// The point under the crosshair, as gameplay reads it: the aim target casts its ray each physics step and
// publishes whether it hit and what. Implemented by the GUI's virtual target; gameplay finds it on the
// object tagged "VirtualTarget".
#include "engine/physics/RaycastHit.h"

namespace App {

class IAimTarget {
public:
    virtual ~IAimTarget() = default;
    virtual bool Hitting() const = 0;
    // Collider pointers are valid in the current step only.
    virtual const Engine::RaycastHit& Hit() const = 0;
};

}  // namespace App
