#pragma once
// Key poses authored in code, by name ("Humanoid/Walk"): a controller asset's clip may take its bone
// tracks from here ("pose": "Humanoid/Walk") instead of listing keys itself. Content registers its poses
// before it loads the controllers that use them. Main thread only.
#include "engine/animation/AnimationClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ClipPoseLibrary {
public:
    // Replaces an entry of the same name.
    static void Register(std::string name, std::vector<BoneTrack> tracks);
    // nullptr when no entry has that name.
    static const std::vector<BoneTrack>* Find(std::string_view name);
    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
};

}  // namespace Engine
