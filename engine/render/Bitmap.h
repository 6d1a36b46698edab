#pragma once
// An 8-bit RGBA picture, rows from the top. Screenshots and render-test captures.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool Empty() const { return width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4; }
    // The pixel at (x, y) from the top-left corner, 0..255 per channel; zero outside the image.
    glm::u8vec4 At(int x, int y) const;
    // Writes a PNG; false (logged) when the file cannot be written or the image is empty.
    bool WritePng(const std::string& path) const;
    // Reads a PNG (for tests); an empty image (logged) on failure.
    static Bitmap ReadPng(const std::string& path);
};

}  // namespace Engine
