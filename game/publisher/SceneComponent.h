#pragma once
// Loads the next scene behind the loading page: shows `pag_Advise`, keeps `mysdk` alive across the scene
// change, loads asynchronously and hides the page once the load is done. Both pages are set by the
// consent window; either may be unset.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kovra {

class SceneComponent : public Engine::Component {
public:
    std::string sceneName;
    int32_t sceneID = 1;
    bool IsID = true;  // load by build index rather than by name

    Engine::Handle<Engine::GameObject> pag_Advise;
    Engine::Handle<Engine::GameObject> mysdk;

    // False (logged by the loader) when the scene is not in the scene list; the page is then hidden again.
    bool LoadSceneAsync(int32_t sceneID);
    bool LoadSceneAsync(std::string_view sceneName);

    bool Loading() const { return loading; }

private:
    bool Begin();
    Engine::Routine LoadRoutine();
    bool loading = false;
};

}  // namespace Kovra
