#pragma once
// What the user interface wants drawn this frame, back to front, in screen pixels (origin lower-left,
// y up). Each quad names a texture by index into `textures`: 0 is plain white, 1 the font atlas
// (Font::AtlasPixels, single channel: sample it as coverage), the rest are sprite asset paths. UVs have
// their origin at the texture's top-left (rows go down), as the atlas and image files are laid out.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct UiQuad {
    std::array<glm::vec2, 4> corners{};  // lower-left, lower-right, upper-right, upper-left
    std::array<glm::vec2, 4> uv{};
    glm::vec4 color{1.0f};  // premultiplied by every canvas group's alpha above
    uint32_t texture = 0;
    // Screen rectangle to clip the quad to (the renderer's scissor box); the whole plane by default.
    glm::vec2 clipMin{-1e30f};
    glm::vec2 clipMax{1e30f};
};

struct UiDrawList {
    static constexpr uint32_t WhiteTexture = 0;
    static constexpr uint32_t FontAtlasTexture = 1;

    std::vector<UiQuad> quads;
    std::vector<std::string> textures{"", "#font"};
    uint64_t fontAtlasVersion = 0;  // re-upload the atlas when this differs from the last upload
    int missingGlyphs = 0;          // glyphs the font could not show in this list's texts

    uint32_t TextureIndex(const std::string& path);
};

}  // namespace Engine
