#pragma once
// On a vehicle template and on every vehicle made from it: the template's identity, stored by the garage.
#include "engine/core/Component.h"

#include <string>

namespace App {

class VehicleTemplateId : public Engine::Component {
public:
    std::string tid;
};

}  // namespace App
