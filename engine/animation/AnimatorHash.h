#pragma once
// The one string hash of the animation layer: parameter names, state names, full state paths
// ("Base Layer.Grounded") and tags are all addressed by it. FNV-1a over the UTF-8 bytes, 32 bits,
// reinterpreted as a signed int (so it round-trips through int fields). Stable across runs and platforms;
// the empty string hashes to 0x811C9DC5 (as int: -2128831035).
#include <cstdint>
#include <string_view>

namespace Engine {

constexpr int AnimatorHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace Engine
