/*
 * Reads and writes PNG pictures through stb and looks up single pixels, with one layout
 * throughout: four bytes per pixel, rows packed without padding from the top.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {

glm::u8vec4 Bitmap::At(int x, int y) const {
    if (Empty() || x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // Widened to size_t before multiplying, so a large picture cannot overflow int. At width 10,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Bitmap::WritePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("Cannot write an empty image to '{}'.", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Cannot write the image '{}'.", path);
        return false;
    }
    return true;
}

Bitmap Bitmap::ReadPng(const std::string& path) {
    Bitmap img;
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand the pixels to RGBA whatever the file holds; n receives the
    // file's own channel count and is not needed.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Cannot read the image '{}'.", path);
        return img;
    }
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace Engine
