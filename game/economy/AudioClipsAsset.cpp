/*
 * Reads a list of clip paths from JSON, shares it through AssetCache and picks random entries from
 * it.
 */
#include "game/economy/AudioClipsAsset.h"

#include "game/economy/AssetCache.h"

namespace App {

std::shared_ptr<const AudioClipsAsset> AudioClipsAsset::FromJson(const Engine::JsonValue& root) {
    auto a = std::make_shared<AudioClipsAsset>();
    Engine::JsonValue list = root["clips"];
    if (!list.IsArray()) {
        list.ReportError("expected an array of clip paths");
        // Returns an empty asset instead of nullptr, so the cache keeps it and later requests do
        // not parse the file again.
        return a;
    }
    Engine::ReadRecords(list, a->clips, [](const Engine::JsonValue& e, std::string& clip) { return e.Read(clip); });
    if (a->clips.empty()) list.ReportError("expected at least one clip");
    return a;
}

std::shared_ptr<const AudioClipsAsset> AudioClipsAsset::Load(std::string_view relativePath) {
    return AssetCache<AudioClipsAsset>::Load(relativePath);
}

const std::string& AudioClipsAsset::GetRandomClip(Engine::Random& random) const {
    // Static, so the reference returned for an empty list stays valid after the call.
    static const std::string none;
    if (clips.empty()) return none;
    return clips[static_cast<size_t>(random.Range(0, static_cast<int>(clips.size())))];
}

}  // namespace App
