#pragma once
// A placeholder in a scene that replaces itself, at creation, by a copy of a template with the same local
// placement under the same parent.
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace App::Util {

class Maquette : public Engine::Component {
public:
    void OnCreate() override;

    Engine::TemplateRef replacementTemplate;
};

}  // namespace App::Util
