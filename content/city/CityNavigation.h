#pragma once
// On the "City" root: hands the city's navmesh to the world's navigation when the scene is built and
// takes it back when the city is unloaded, so the next scene starts without it.
#include "engine/core/Component.h"

namespace Content::City {

class CityNavigation : public Engine::Component {
public:
    bool loadedFromFile = false;  // false: baked at load (no baked file of the right key was found)

    void OnDestroy() override;
};

}  // namespace Content::City
