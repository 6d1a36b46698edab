#pragma once
// On every copy made by SmartPooler (added when the template lacks it): knows its way home and can
// return itself autoPushTime seconds after each time it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/DurationTimer.h"

#include <string>

namespace App::Spawn {
class Resetor;
}

namespace App::Spawn::Pooling {

class SmartPooler;

class Poolable : public Engine::Component {
public:
    void OnEnable() override;
    void OnFrame() override;

    // Puts the object back out of play (a second push while out of play does nothing).
    void Push();
    void Register(SmartPooler& pooler, std::string templateKey, Engine::GameObject& inactiveParent);
    App::Spawn::Resetor* GetResetor();
    bool InPool() const { return inPool; }
    const std::string& TemplateKey() const { return templateKey; }

    float autoPushTime = -1.0f;  // seconds; > 0 returns the copy that long after each enable
    DurationTimer autoPushTimer;

private:
    friend class SmartPooler;
    Engine::Handle<SmartPooler> poolables;
    std::string templateKey;
    Engine::Handle<Engine::GameObject> inactiveParent;
    Engine::Handle<App::Spawn::Resetor> resetor;
    bool resetorSearched = false;
    bool inPool = false;
};

}  // namespace App::Spawn::Pooling
