/*
 * Gives each render texture a process-wide id and converts it to and from the text form that UI
 * sprites use.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace Engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

RenderTexture::RenderTexture(int w, int h)
    : width(std::clamp(w, 1, 4096)), height(std::clamp(h, 1, 4096)), id(nextTextureId++) {}

std::string RenderTexture::SpritePath() const { return "#rt:" + std::to_string(id); }

std::optional<uint64_t> RenderTexture::IdFromSpritePath(std::string_view path) {
    constexpr std::string_view prefix = "#rt:";
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    path.remove_prefix(prefix.size());
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(path.data(), path.data() + path.size(), v);
    // Trailing characters and overflowing numbers are refused, and so is 0, which no texture gets
    // because ids start at 1.
    if (ec != std::errc() || end != path.data() + path.size() || v == 0) return std::nullopt;
    return v;
}

}  // namespace Engine
