#pragma once
// A list of sound clips (audio asset paths), e.g. the yells of burning people.
#include "engine/core/Json.h"
#include "engine/core/Random.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace App {

class AudioClipsAsset {
public:
    static std::shared_ptr<const AudioClipsAsset> FromJson(const Engine::JsonValue& root);
    static std::shared_ptr<const AudioClipsAsset> Load(std::string_view relativePath);

    // One clip chosen uniformly; "" for an empty list (reported when the asset loads).
    const std::string& GetRandomClip(Engine::Random& random) const;

    std::vector<std::string> clips;
};

}  // namespace App
