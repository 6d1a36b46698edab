#pragma once
// A camera at its object's pose looking along the object's forward (+Z), +X to the right of the image
// and +Y up. Perspective or orthographic; draws to the screen or into a target texture.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <memory>

namespace Engine {

class RenderRegistry;
class RenderTexture;
class World;

enum class CameraClear { Sky, SolidColor, DepthOnly };

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;     // vertical, degrees, clamped to 1..179
    float nearClipPlane = 0.3f;    // metres, > 0
    float farClipPlane = 1000.0f;  // metres, > near
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in metres
    float depth = 0.0f;  // cameras draw in increasing depth; the screen camera of greatest depth is the main one
    CameraClear clear = CameraClear::Sky;
    Vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};  // for SolidColor
    uint32_t cullingMask = 0xFFFFFFFFu;            // object layers drawn (bit n = layer n)
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};         // x, y, width, height in 0..1 of the target, origin lower left
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    // The live screen camera (no target texture) of greatest depth; the first created wins a tie. nullptr if none.
    static Camera* Main(World& world);

    float ClampedFov() const;
    float ClampedNear() const;
    float ClampedFar() const;
    // World to the renderer's eye space (right-handed, looking down -Z); the mirror of our left-handed
    // world is folded in here, so +X of the camera stays on the right of the image.
    Mat4 ViewMatrix() const;
    // Where the camera is drawn from (its object's drawn pose, engine/core/DrawPoses.h): the renderer's
    // view. Game logic (aiming, screen points) keeps the transform's.
    Vec3 DrawnPosition() const;
    Quat DrawnRotation() const;
    Mat4 DrawnViewMatrix() const;
    // Eye space to clip space for an image of this aspect (width / height).
    Mat4 ProjectionMatrix(float aspect) const;
    // Aspect of the camera's viewport on a target of that size.
    float AspectFor(int targetWidth, int targetHeight) const;

    // (x, y) in 0..1 of the viewport from the lower-left corner, z = metres in front of the camera
    // (negative behind it).
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
    // Pixels from the lower-left corner of a target of that size, z as above.
    Vec3 WorldToScreenPoint(const Vec3& world, int targetWidth, int targetHeight) const;
    // The ray from the camera through a viewport point (0..1, lower left origin).
    Ray ViewportPointToRay(const Vec2& point, float aspect) const;
    Ray ScreenPointToRay(const Vec2& pixels, int targetWidth, int targetHeight) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderRegistry* registry = nullptr;
    int registryIndex = -1;
};

}  // namespace Engine
