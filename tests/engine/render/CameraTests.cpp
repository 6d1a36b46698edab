/*
 * Checks the camera's projection against points whose place in the image can be worked out by
 * hand, then its rays, clip planes and the choice of the main camera. Each test has its own World
 * and gets its cameras from MakeCamera, which leaves them ready without a tick. Viewport
 * coordinates put the image centre at 0.5, screen coordinates scale that to pixels, and the sign
 * of z tells whether a point is in front of the camera.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

Camera& MakeCamera(World& world, const Vec3& pos, const Vec3& euler, const char* name = "Camera") {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    // Runs the pending creation now, so the camera is live and Camera::Main can find it before any
    // tick.
    world.FlushCreations();
    return c;
}

}  // namespace

// The world is left-handed: a camera looking along +Z sees +X on its right and +Y up.
TEST(Camera, ProjectsWorldAxesOntoTheImageWithoutMirroring) {
    World world;
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 point;
        int side;  // -1 left / below, +1 right / above
        bool horizontal;
    };
    const Case cases[] = {
        {"+X is right when looking along +Z", {0, 0, 0}, {3, 0, 10}, +1, true},
        {"-X is left", {0, 0, 0}, {-3, 0, 10}, -1, true},
        {"+Y is up", {0, 0, 0}, {0, 3, 10}, +1, false},
        {"looking along +X (yaw 90), -Z is right", {0, 90, 0}, {10, 0, -3}, +1, true},
        {"looking along -Z (yaw 180), -X is right", {0, 180, 0}, {-3, 0, -10}, +1, true},
        {"pitched down 90, +Z is the top of the image", {90, 0, 0}, {0, -10, 3}, +1, false},
    };
    // In the yaw 90 case the camera looks along +X, so the point (10, 0, -3) lies 10 ahead and 3
    // to its right, and x must come out above 0.5.
    for (const auto& c : cases) {
        Camera& cam = MakeCamera(world, Vec3(0.0f), c.euler);
        Vec3 v = cam.WorldToViewportPoint(c.point, 16.0f / 9.0f);
        float coord = c.horizontal ? v.x : v.y;
        if (c.side > 0) EXPECT_GT(coord, 0.5f) << c.name;
        else EXPECT_LT(coord, 0.5f) << c.name;
        EXPECT_GT(v.z, 0.0f) << c.name << ": in front";
    }
}

TEST(Camera, ViewportPointRoundTripsThroughTheRay) {
    World world;
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera(world, Vec3(1, 2, 3), Vec3(20, 35, 0));
        cam.orthographic = ortho;
        Vec3 target(4.0f, 0.5f, 12.0f);
        Vec3 vp = cam.WorldToViewportPoint(target, 1.5f);
        // Only x and y go into the ray; the depth is dropped. The nearest point of the ray to the
        // target, found by a dot product with the unit direction, then equals the target only if
        // the ray really passes through it.
        Ray r = cam.ViewportPointToRay(Vec2(vp), 1.5f);
        // The target lies on the ray at its camera depth.
        Vec3 onRay = r.origin + r.direction * glm::dot(target - r.origin, r.direction);
        EXPECT_NEAR(glm::length(onRay - target), 0.0f, 1e-3f) << (ortho ? "orthographic" : "perspective");
    }
}

TEST(Camera, ScreenPointsUseTheViewportAndLowerLeftOrigin) {
    World world;
    Camera& cam = MakeCamera(world, Vec3(0.0f), Vec3(0.0f));
    Vec3 centre = cam.WorldToScreenPoint(Vec3(0, 0, 10), 800, 600);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    cam.viewport = Vec4(0.5f, 0.0f, 0.5f, 1.0f);  // right half
    // The right half of 800 pixels starts at 400 and is 400 wide, so its centre is 400 + 0.5 * 400
    // = 600.
    Vec3 half = cam.WorldToScreenPoint(Vec3(0, 0, 10), 800, 600);
    EXPECT_NEAR(half.x, 600.0f, 1e-3f);
    Vec3 above = cam.WorldToScreenPoint(Vec3(0, 1, 10), 800, 600);
    EXPECT_GT(above.y, half.y) << "y grows upwards";
    EXPECT_LT(cam.WorldToViewportPoint(Vec3(0, 0, -5), 1.0f).z, 0.0f) << "behind the camera";
}

TEST(Camera, FarClipMovesTheFarPlaneAndBadValuesAreClamped) {
    World world;
    Camera& cam = MakeCamera(world, Vec3(0.0f), Vec3(0.0f));
    cam.farClipPlane = 500.0f;
    auto depthOf = [&](float z) {
        // Vectors are columns, so the view matrix applies first and the projection second. After
        // the division by w the far plane sits at depth 1, which 499 and 501 straddle for a far
        // clip of 500.
        Vec4 clip = cam.ProjectionMatrix(1.0f) * cam.ViewMatrix() * Vec4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    EXPECT_LT(depthOf(499.0f), 1.0f);
    EXPECT_GT(depthOf(501.0f), 1.0f) << "beyond the far clip";
    // The fields accept any number; the clamped getters and the projection matrix have to make
    // usable values of them.
    cam.fieldOfView = 0.0f;
    cam.nearClipPlane = -1.0f;
    cam.farClipPlane = -5.0f;
    EXPECT_EQ(cam.ClampedFov(), 1.0f);
    EXPECT_GT(cam.ClampedNear(), 0.0f);
    EXPECT_GT(cam.ClampedFar(), cam.ClampedNear());
    // An aspect of 0 is bad input too: dividing by it unguarded would put infinities into the
    // matrix.
    Mat4 p = cam.ProjectionMatrix(0.0f);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(p[i][k]));
}

TEST(Camera, MainIsTheDeepestLiveScreenCamera) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& a = MakeCamera(world, Vec3(0.0f), Vec3(0.0f), "A");
    Camera& b = MakeCamera(world, Vec3(0.0f), Vec3(0.0f), "B");
    Camera& map = MakeCamera(world, Vec3(0.0f), Vec3(0.0f), "Map");
    map.depth = 10.0f;
    // Map has the greatest depth of the three but draws into a texture, so it must not be chosen
    // as the main screen camera.
    map.targetTexture = std::make_shared<RenderTexture>(128, 128);
    EXPECT_EQ(Camera::Main(world), &a) << "equal depth: the first created";
    b.depth = 1.0f;
    EXPECT_EQ(Camera::Main(world), &b);
    b.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &a) << "an inactive camera is not live";
    // Made active again first, so that the next result is due to the destruction and not to the
    // inactive state.
    b.Owner().SetActive(true);
    world.Destroy(&b.Owner());
    world.Tick(0.01f);
    EXPECT_EQ(Camera::Main(world), &a) << "a destroyed camera leaves the registry";
    // A and Map remain: a camera with a target texture is still registered, although Main passes
    // over it.
    EXPECT_EQ(RenderRegistry::Of(world).Cameras().size(), 2u);
}
