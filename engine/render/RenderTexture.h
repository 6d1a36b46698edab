#pragma once
// An off-screen colour target. A camera with a target texture draws into it instead of the screen (the
// minimap camera), and the UI can show it as an image. The GPU side is created by the renderer on first use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    int Width() const { return width; }  // pixels, 1..4096
    int Height() const { return height; }
    uint64_t Id() const { return id; }  // unique per texture, never reused
    // The GL texture name once the renderer made it (0 before); UI draw lists refer to this.
    uint32_t NativeHandle() const { return nativeHandle; }
    void SetNativeHandle(uint32_t handle) { nativeHandle = handle; }
    // The name a UI image uses to show this texture: set it as the sprite's texture ("#rt:<id>").
    std::string SpritePath() const;
    // The texture id named by a sprite path, or nullopt for anything else.
    static std::optional<uint64_t> IdFromSpritePath(std::string_view path);

private:
    int width;
    int height;
    uint64_t id;
    uint32_t nativeHandle = 0;
};

}  // namespace Engine
