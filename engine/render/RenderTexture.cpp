#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace Engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

RenderTexture::RenderTexture(int w, int h)
    : width(std::clamp(w, 1, 4096)), height(std::clamp(h, 1, 4096)), id(nextTextureId++) {}

}  // namespace Engine
