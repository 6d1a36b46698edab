/*
 * Keeps named sets of bone tracks in one sorted map shared by the whole process, without any
 * locking.
 */
#include "engine/animation/ClipPoseLibrary.h"

#include <map>

namespace Engine {

namespace {
std::map<std::string, std::vector<BoneTrack>, std::less<>>& Entries() {
    static std::map<std::string, std::vector<BoneTrack>, std::less<>> entries;
    return entries;
}
}  // namespace

void ClipPoseLibrary::Register(std::string name, std::vector<BoneTrack> tracks) {
    Entries()[std::move(name)] = std::move(tracks);
}

// The pointer leads into the map: adding other names leaves it valid, but registering the same
// name again replaces the tracks behind it.
const std::vector<BoneTrack>* ClipPoseLibrary::Find(std::string_view name) {
    auto& e = Entries();
    auto it = e.find(name);
    return it == e.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipPoseLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Entries()) out.push_back(k);
    return out;
}

}  // namespace Engine
