#pragma once
// While a finger holds an action button, the button's group is hidden (its buttons keep their touch) and
// the view pad may take the finger over, so the player can slide on to turn the camera.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace App::GUI::SwipeManagement {

struct SwipeButtonGroup {
    std::vector<std::string> buttons;  // control names of the touch-controls kit
};

class ButtonsSwipeManager : public Engine::Component {
public:
    std::vector<SwipeButtonGroup> buttonGroups;
    int swipedGroup = -1;
    bool swiped = false;

    void OnFrame() override;

private:
    void SetGroupVisible(const SwipeButtonGroup& group, bool visible);
    bool AnyActive(const SwipeButtonGroup& group) const;
};

}  // namespace App::GUI::SwipeManagement
