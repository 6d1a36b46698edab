#pragma once
// The wanted stars: star i (0-based) is shown exactly while i is less than the crime manager's star
// count. Without a crime manager in the scene every star stays hidden. Rewritten every frame (a few
// active-flag compares).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace App::Player {
class CrimeManager;
}

namespace App::GUI {

class CrimeMeter : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::GameObject>> stars;   // one object per star, in order
    Engine::Handle<App::Player::CrimeManager> crimeManager;  // from the service registry when unset

    void OnCreate() override;
    void OnFrame() override;
    // Shows the first `count` stars and hides the rest.
    void ShowStars(int count);
    int ShownCount() const;
};

}  // namespace App::GUI
