// Draws small scenes with known colours through the software GL renderer (SDL's offscreen driver, no
// display needed) and checks pixels at known places. A missing GL context fails these tests: it never
// skips them.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace {

// Pixel positions in the tests are derived from this size, and SetUp refuses to run a test if the
// renderer reports another one.
constexpr int W = 320;
constexpr int H = 240;
const Vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const Vec4 Green{0.1f, 0.6f, 0.1f, 1.0f};
const Vec4 Blue{0.0f, 0.0f, 1.0f, 1.0f};

// Images land under the working directory of the test run. An existing directory is fine, but one
// that can't be created throws and fails the calling test.
std::string OutputPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::current_path() / "render-output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The colour tests work on 0..255 channels and demand that the other two stay low, so an even red
// and blue mix such as (128, 0, 128) is neither Reddish nor Bluish.
bool Reddish(glm::u8vec4 p) { return p.r > 120 && p.g < 60 && p.b < 60; }
bool Bluish(glm::u8vec4 p) { return p.b > 120 && p.r < 60 && p.g < 60; }
// The green limit keeps a pure blue box, (0, 0, 255), from passing as sky.
bool SkyLike(glm::u8vec4 p) { return p.b > 150 && p.b > p.r && p.g > 100; }
// Green is compared with the other channels rather than held to a high absolute level, because the
// ground is lit and its brightness varies. The sums are done in int, so adding 20 to 255 does not
// wrap.
bool Greenish(glm::u8vec4 p) { return p.g > 60 && p.g > p.r + 20 && p.g > p.b + 20; }

// One renderer serves the whole suite, while each test builds its own World. The World is a local
// of the test body, so it is gone before TearDownTestSuite deletes the renderer.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before Renderer::Create, because SDL picks its video driver when video is
        // initialised. The last argument overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RendererOptions o;
        o.width = W;
        o.height = H;
        o.hidden = true;
        o.resizable = false;
        // The static raw pointer takes over ownership here and TearDownTestSuite gives it up. A
        // failed creation is not reported at this point: the pointer stays null, the reason is
        // kept in error, and SetUp fails every test with it.
        renderer = Renderer::Create(o, &error).release();
    }
    static void TearDownTestSuite() {
        delete renderer;
        renderer = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(renderer, nullptr) << "no GL context under SDL_VIDEODRIVER=offscreen: " << error;
        ASSERT_EQ(renderer->Width(), W);
        ASSERT_EQ(renderer->Height(), H);
    }

    // Ground plane, camera 2 m up and 10 m behind the origin looking along +Z, a red box at the origin.
    Camera& BuildScene(World& world) {
        auto& reg = RenderRegistry::Of(world);
        // Fog would tint distant surfaces and spoil the colour checks; the fog test switches it on
        // for itself.
        reg.settings.fogMode = FogMode::Off;
        GameObject& ground = world.CreateObject("Ground");
        // The plane primitive is one unit wide, so this makes ground from -100 to 100 in X and Z.
        ground.GetTransform().SetLocalScale(Vec3(200.0f, 1.0f, 200.0f));
        ground.AddComponent<MeshRenderer>(PrimitiveType::Plane, Material::Colored(Green));
        GameObject& box = world.CreateObject("RedBox");
        box.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
        // The unit box becomes 2 units wide and, centred at y = 1, spans y 0 to 2: it stands on
        // the ground with its near face at z = -1. Several tests place things relative to that
        // face.
        box.GetTransform().SetLocalScale(Vec3(2.0f));
        Material red = Material::Colored(Red);
        // Unlit, so the box's pixels do not depend on the sun's angle and can be compared with
        // exact values.
        red.unlit = true;
        box.AddComponent<MeshRenderer>(PrimitiveType::Box, red);
        GameObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles(Vec3(50.0f, 30.0f, 0.0f));
        sun.AddComponent<DirectionalLight>();
        GameObject& camObj = world.CreateObject("Camera");
        camObj.GetTransform().SetPosition(Vec3(0.0f, 2.0f, -10.0f));
        Camera& cam = camObj.AddComponent<Camera>();
        world.Tick(1.0f / 60.0f);
        return cam;
    }

    static Renderer* renderer;
    static std::string error;
};

Renderer* RenderTest::renderer = nullptr;
std::string RenderTest::error;

}  // namespace

TEST_F(RenderTest, SkyGroundAndRedBoxLandWhereTheyShould) {
    World world;
    Camera& cam = BuildScene(world);
    // A blue box on +X must show on the right half: the world is left-handed (X right, Z forward).
    GameObject& right = world.CreateObject("BlueBoxOnTheRight");
    // Left at unit scale, this box covers x 3.5 to 4.5, clear of the red box, which ends at x = 1.
    right.GetTransform().SetPosition(Vec3(4.0f, 1.0f, 0.0f));
    Material blue = Material::Colored(Blue);
    blue.unlit = true;
    right.AddComponent<MeshRenderer>(PrimitiveType::Box, blue);
    world.Tick(1.0f / 60.0f);

    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    ASSERT_FALSE(img.Empty());
    img.WritePng(OutputPath("scene.png"));

    EXPECT_TRUE(SkyLike(img.At(W / 2, 5))) << "sky at the top";
    EXPECT_TRUE(Greenish(img.At(W / 2, H - 5))) << "ground at the bottom";
    Vec3 boxPx = cam.WorldToScreenPoint(Vec3(0.0f, 1.0f, 0.0f), W, H);
    EXPECT_NEAR(boxPx.x, W / 2.0f, 1.0f);
    // WorldToScreenPoint counts y up from the bottom while bitmap rows count down from the top, so
    // the row is H - 1 - y: screen y 0 is row 239 and y 100 is row 139. The other tests convert
    // the same way.
    glm::u8vec4 centre = img.At(static_cast<int>(boxPx.x), H - 1 - static_cast<int>(boxPx.y));
    EXPECT_TRUE(Reddish(centre)) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
    EXPECT_EQ(centre.r, 255) << "unlit red stays exactly red";

    Vec3 bluePx = cam.WorldToScreenPoint(Vec3(4.0f, 1.0f, 0.0f), W, H);
    EXPECT_GT(bluePx.x, W / 2.0f);
    EXPECT_TRUE(Bluish(img.At(static_cast<int>(bluePx.x), H - 1 - static_cast<int>(bluePx.y))));
    // W - 1 - x is the mirrored column, for example 200 becomes 119. A flipped X axis would put
    // the blue box there.
    EXPECT_FALSE(Bluish(img.At(W - 1 - static_cast<int>(bluePx.x), H - 1 - static_cast<int>(bluePx.y))))
        << "the mirror image position on the left must not be blue";

    const FrameStats& st = renderer->Stats();
    // The red and blue boxes share one mesh and differ only in colour, so they join one batch and
    // the ground makes the second. The three objects are the ground and the two boxes; the sun and
    // camera have no MeshRenderer.
    EXPECT_EQ(st.batches, 2) << "plane and box meshes: two instanced batches";
    EXPECT_EQ(st.objects, 3);
}

TEST_F(RenderTest, LitFacesFacingTheSunAreBrighterThanFacesAwayAndFogFadesDistance) {
    World world;
    BuildScene(world);
    auto& reg = RenderRegistry::Of(world);
    // A lit white box seen from the front-left: its -Z face (towards the camera) and the top.
    GameObject& box = world.CreateObject("White");
    // At unit scale the box spans x -3.5 to -2.5 and its camera-side face is at z = -0.5, which is
    // the point sampled below.
    box.GetTransform().SetPosition(Vec3(-3.0f, 1.0f, 0.0f));
    box.AddComponent<MeshRenderer>(PrimitiveType::Box, Material::Colored(1, 1, 1));
    world.Tick(1.0f / 60.0f);
    Camera* cam = Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    // Computed once, since the camera and the box stay put and only the sun turns between frames.
    Vec3 facePx = cam->WorldToScreenPoint(Vec3(-3.0f, 1.0f, -0.5f), W, H);
    // Renders a fresh frame for the given sun angles and returns the sum of the three channels, 0
    // to 765. The margin of 200 below is therefore about 67 per channel, and the ambient floor of
    // 60 about 20.
    auto faceBrightness = [&](const Vec3& sunEuler) {
        world.FindByName("Sun")->GetTransform().SetEulerAngles(sunEuler);
        renderer->Render(world);
        glm::u8vec4 p = renderer->ReadPixels().At(static_cast<int>(facePx.x), H - 1 - static_cast<int>(facePx.y));
        return int(p.r) + int(p.g) + int(p.b);
    };
    int sunBehindCamera = faceBrightness(Vec3(0.0f, 0.0f, 0.0f));  // light travels along +Z onto the -Z face
    int sunBehindBox = faceBrightness(Vec3(0.0f, 180.0f, 0.0f));
    EXPECT_GT(sunBehindCamera, sunBehindBox + 200);
    EXPECT_GT(sunBehindBox, 60) << "ambient light keeps faces away from the sun visible";

    // Puts back the sun angles from BuildScene, so the frames with and without fog differ in the
    // fog alone.
    world.FindByName("Sun")->GetTransform().SetEulerAngles(Vec3(50.0f, 30.0f, 0.0f));
    renderer->Render(world);
    Bitmap noFog = renderer->ReadPixels();

    reg.settings.fogMode = FogMode::Linear;
    // Magenta has no green, so fog on green ground shows in all three channels: red and blue rise
    // while green falls.
    reg.settings.fogColor = Vec3(1.0f, 0.0f, 1.0f);
    reg.settings.fogStart = 0.0f;
    // Linear fog grows evenly between start and end: a surface 6 units away is half fog colour,
    // and from 12 units on only the fog colour is left.
    reg.settings.fogEnd = 12.0f;
    renderer->Render(world);
    Bitmap fog = renderer->ReadPixels();
    fog.WritePng(OutputPath("fog.png"));
    // The ground near the horizon is far away: fully fogged to magenta. Just below the camera it is not.
    glm::u8vec4 farGround = fog.At(W / 2 + 40, H / 2 + 10);
    EXPECT_GT(farGround.r, 200);
    EXPECT_GT(farGround.b, 200);
    EXPECT_LT(farGround.g, 60);
    // The same pixel without fog must be ground. Otherwise the magenta above could have come from
    // something other than fogged ground.
    glm::u8vec4 before = noFog.At(W / 2 + 40, H / 2 + 10);
    EXPECT_TRUE(Greenish(before));
}

TEST_F(RenderTest, ThousandsOfBoxesDrawInOneInstancedCallAndCullingDropsWhatIsBehind) {
    World world;
    auto& reg = RenderRegistry::Of(world);
    reg.settings.fogMode = FogMode::Off;
    auto mesh = Mesh::Primitive(PrimitiveType::Box);
    for (int i = 0; i < 50; ++i)
        for (int k = 0; k < 40; ++k) {
            GameObject& o = world.CreateObject("b");
            // The grid runs from x = -50 (i = 0) to 48 (i = 49) and from z = 5 (k = 0) to 83 (k =
            // 39), 2000 boxes in front of the camera at z = -5.
            o.GetTransform().SetPosition(
                Vec3(static_cast<float>(i - 25) * 2.0f, 0.5f, static_cast<float>(k) * 2.0f + 5.0f));
            // The red channel takes 50 different values, so batches split by colour would show up
            // as 50 instead of 1.
            o.AddComponent<MeshRenderer>(mesh, Material::Colored(static_cast<float>(i) / 50.0f, 0.5f, 0.3f));
        }
    GameObject& behind = world.CreateObject("behind");
    behind.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -50.0f));
    behind.AddComponent<MeshRenderer>(mesh);
    GameObject& camObj = world.CreateObject("Camera");
    camObj.GetTransform().SetPosition(Vec3(0.0f, 10.0f, -5.0f));
    camObj.GetTransform().SetEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
    camObj.AddComponent<Camera>();
    world.Tick(1.0f / 60.0f);
    renderer->Render(world);
    const FrameStats& st = renderer->Stats();
    EXPECT_EQ(st.batches, 1) << "one mesh, many colours: one batch";
    // drawCalls includes the shadow pass, so that part is taken off before counting the sky and
    // the box batch.
    EXPECT_EQ(st.drawCalls - st.shadowDrawCalls, 2) << "sky + one instanced draw";
    // No DirectionalLight is added to this world, yet one shadow draw is expected: the shadow pass
    // does not wait for that component.
    EXPECT_EQ(st.shadowDrawCalls, 1) << "the shadow map draws the casters as one batch too";
    EXPECT_GE(st.culled, 1) << "the box behind the camera is culled";
    // 50 * 40 grid boxes plus the one behind. Each renderer must be counted once, as drawn or as
    // culled. The check above is only a lower bound because grid boxes at the edges may fall
    // outside the view too.
    EXPECT_EQ(st.objects + st.culled, 2001);
}

TEST_F(RenderTest, InactiveDisabledAndMaskedRenderersAreNotDrawn) {
    World world;
    Camera& cam = BuildScene(world);
    GameObject* box = world.FindByName("RedBox");
    ASSERT_NE(box, nullptr);
    // Each case pairs a way of hiding the box with the step that undoes it. The lambdas capture
    // box, mr and cam by reference, so the cases must not outlive this test body.
    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    MeshRenderer* mr = box->GetComponent<MeshRenderer>();
    Case cases[] = {
        {"inactive object", [&] { box->SetActive(false); }, [&] { box->SetActive(true); }},
        {"disabled renderer", [&] { mr->SetEnabled(false); }, [&] { mr->SetEnabled(true); }},
        {"layer outside the mask",
         [&] {
             // Both steps are needed: a mask with every bit set would still include layer 5.
             // Clearing bit 5 leaves the other layers visible, so the ground is still drawn.
             box->SetLayer(5);
             cam.cullingMask = ~(1u << 5);
         },
         [&] {
             box->SetLayer(0);
             cam.cullingMask = ~0u;
         }},
    };
    Vec3 px = cam.WorldToScreenPoint(Vec3(0.0f, 1.0f, 0.0f), W, H);
    int x = static_cast<int>(px.x), y = H - 1 - static_cast<int>(px.y);
    for (auto& c : cases) {
        c.hide();
        world.Tick(1.0f / 60.0f);
        renderer->Render(world);
        EXPECT_FALSE(Reddish(renderer->ReadPixels().At(x, y))) << c.name;
        // Showing the box again proves that the hiding step caused the change, and leaves the
        // scene intact for the next case.
        c.show();
        world.Tick(1.0f / 60.0f);
        renderer->Render(world);
        EXPECT_TRUE(Reddish(renderer->ReadPixels().At(x, y))) << c.name << " (shown again)";
    }
}

TEST_F(RenderTest, OrthographicCameraDrawsIntoATextureThatTheOverlayShows) {
    World world;
    BuildScene(world);
    auto map = std::make_shared<RenderTexture>(64, 64);
    GameObject& top = world.CreateObject("MapCamera");
    top.GetTransform().SetPosition(Vec3(0.0f, 50.0f, 0.0f));
    top.GetTransform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // looking straight down, +Z up the image
    Camera& mapCam = top.AddComponent<Camera>();
    mapCam.orthographic = true;
    // This is half the height of the view, so the 64-pixel image covers 8 units at 8 pixels per
    // unit. The red box fills rows 24 to 40, and the marker centred at z = 3 lies 24 pixels above
    // the middle, at row 8.
    mapCam.orthographicSize = 4.0f;
    mapCam.targetTexture = map;
    // Black passes neither Reddish nor Bluish, so an image that was cleared but never drawn into
    // fails the checks below.
    mapCam.clear = CameraClear::SolidColor;
    mapCam.backgroundColor = Vec4(0, 0, 0, 1);
    // A blue marker north (+Z) of the red box: it must be at the top of the map.
    GameObject& north = world.CreateObject("North");
    north.GetTransform().SetPosition(Vec3(0.0f, 0.5f, 3.0f));
    Material blue = Material::Colored(Blue);
    blue.unlit = true;
    north.AddComponent<MeshRenderer>(PrimitiveType::Box, blue);
    world.Tick(1.0f / 60.0f);
    ASSERT_EQ(Camera::Main(world)->Owner().Name(), "Camera") << "a texture camera is never the main camera";

    renderer->Render(world);
    ASSERT_NE(map->NativeHandle(), 0u);
    Bitmap tex = renderer->ReadTexture(*map);
    ASSERT_EQ(tex.width, 64);
    EXPECT_TRUE(Reddish(tex.At(32, 32)));
    EXPECT_TRUE(Bluish(tex.At(32, 32 - 24))) << "north is up on the map";
    // The mirrored row shows only ground; a vertically flipped image would have the blue marker
    // here.
    EXPECT_FALSE(Bluish(tex.At(32, 32 + 24)));

    // The position is the image's top-left corner: 320 - 74 = 246, and 246 + 64 = 310 leaves a
    // 10-pixel margin on the right. Overlay items are queued first and appear with the next
    // Render.
    renderer->Overlay().AddImage(OverlayTexture::NativeTexture(map->NativeHandle()), Vec2(W - 74, 10), Vec2(64, 64));
    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    img.WritePng(OutputPath("minimap.png"));
    EXPECT_TRUE(Reddish(img.At(W - 74 + 32, 10 + 32)));
    EXPECT_TRUE(Bluish(img.At(W - 74 + 32, 10 + 32 - 24))) << "the overlay keeps the map upright";

    // The same texture shown by a UI image through its sprite path, as the minimap does.
    UiSystem& ui = UiSystem::Of(world);
    ui.SetScreenSize(Vec2(W, H));
    GameObject& canvasObj = world.CreateObject("Canvas");
    // With the reference resolution equal to the screen size, one UI unit is one pixel, which the
    // pixel checks below rely on.
    canvasObj.AddComponent<Canvas>().referenceResolution = Vec2(W, H);
    GameObject& mapImage = world.CreateObject("MiniMap", &canvasObj);
    UiRect& r = mapImage.AddComponent<UiRect>();
    // Anchors and pivot all at zero make anchoredPosition the distance from the screen's
    // lower-left corner to the image's lower-left corner.
    r.anchorMin = r.anchorMax = r.pivot = Vec2(0.0f);
    r.anchoredPosition = Vec2(10, 10);  // lower-left corner, y up
    r.sizeDelta = Vec2(64, 64);
    mapImage.AddComponent<Engine::Image>().sprite.texture = map->SpritePath();
    world.Tick(1.0f / 60.0f);
    // The height is needed to turn the UI's upward y into the overlay's downward rows: y 10 to 74
    // becomes rows 166 to 230.
    renderer->Overlay().AddUiDrawList(ui.BuildDrawList(), ui.GetFont(), static_cast<float>(H));
    renderer->Render(world);
    img = renderer->ReadPixels();
    img.WritePng(OutputPath("minimap-ui.png"));
    // The image spans rows H-74 .. H-10 from the top.
    EXPECT_TRUE(Reddish(img.At(10 + 32, H - 74 + 32)));
    EXPECT_TRUE(Bluish(img.At(10 + 32, H - 74 + 32 - 24))) << "north is up in the UI image too";
}

TEST(RenderTexture, SpritePathsNameTexturesAndNothingElse) {
    RenderTexture t(16, 16);
    EXPECT_EQ(RenderTexture::IdFromSpritePath(t.SpritePath()), t.Id());
    // Zero is not a usable id, the prefix is case-sensitive, and the whole remainder must be
    // digits: a sign or a trailing letter rejects the path instead of being skipped.
    for (const char* bad : {"", "#rt:", "#rt:0", "#rt:12x", "ui/map.png", "#RT:5", "#rt:-3"})
        EXPECT_FALSE(RenderTexture::IdFromSpritePath(bad).has_value()) << bad;
    // Sizes outside the range are clamped rather than refused, each side by itself: 100000 comes
    // down to 4096 and -5 goes up to 1.
    RenderTexture huge(100000, -5);
    EXPECT_EQ(huge.Width(), 4096);
    EXPECT_EQ(huge.Height(), 1);
}

// Counts bright and dark pixels in a screen rectangle (top-left origin).
static void CountInk(const Bitmap& img, int x0, int y0, int x1, int y1, int& bright, int& dark) {
    // Both counts restart here, so earlier values in the caller's variables don't matter. x1 and
    // y1 are exclusive: (10, 10) to (210, 50) covers 200 * 40 = 8000 pixels. Mid-tones, such as
    // the soft edges of glyphs, count as neither bright nor dark.
    bright = dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            glm::u8vec4 p = img.At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
            if (p.r < 30 && p.g < 30 && p.b < 30) ++dark;
        }
}

TEST_F(RenderTest, ChineseOverlayTextDrawsVisibleGlyphs) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded()) << "no font at " << Font::DefaultPath;
    World world;
    BuildScene(world);
    auto& ov = renderer->Overlay();
    // Added before the text so that the glyphs are drawn on top. The black backing also hides the
    // scene, leaving the white glyphs as the source of bright pixels in the rectangle.
    ov.AddRect(Vec2(10, 10), Vec2(200, 40), Vec4(0, 0, 0, 1));
    Vec2 size = ov.AddText(&font, "任务成功！小城", Vec2(16, 14), 28.0f, Vec4(1, 1, 1, 1));
    EXPECT_GT(size.x, 100.0f);
    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    img.WritePng(OutputPath("overlay-text.png"));
    int bright = 0, dark = 0;
    CountInk(img, 10, 10, 210, 50, bright, dark);
    EXPECT_GT(bright, 150) << "glyph strokes";
    EXPECT_GT(dark, 2000) << "the label's background is still there around them";
}

// A UI label with a Chinese text, drawn from the UI toolkit's draw list and font atlas.
TEST_F(RenderTest, UiLabelWithChineseTextIsNotBlank) {
    World world;
    BuildScene(world);
    UiSystem& ui = UiSystem::Of(world);
    ui.SetScreenSize(Vec2(W, H));
    GameObject& canvasObj = world.CreateObject("Canvas");
    Canvas& canvas = canvasObj.AddComponent<Canvas>();
    canvas.referenceResolution = Vec2(W, H);
    GameObject& panel = world.CreateObject("Panel", &canvasObj);
    UiRect& pr = panel.AddComponent<UiRect>();
    pr.anchorMin = pr.anchorMax = pr.pivot = Vec2(0.0f);
    pr.anchoredPosition = Vec2(20, 20);  // lower-left corner, y up
    pr.sizeDelta = Vec2(280, 60);
    panel.AddComponent<Engine::Image>().color = Vec4(0, 0, 0, 1);
    GameObject& text = world.CreateObject("Label", &panel);
    // The label takes its size from the panel, so its text lies inside the rectangle that is
    // counted below.
    text.AddComponent<UiRect>().Stretch();
    Label& label = text.AddComponent<Label>();
    label.text = "恭喜！任务成功";
    label.fontSize = 32.0f;
    label.color = Vec4(1, 1, 1, 1);
    world.Tick(1.0f / 60.0f);

    // The list has to be built after the text, size and colour are set, and its glyphs are checked
    // before drawing: a missing glyph would otherwise show up only as a lower pixel count.
    UiDrawList list = ui.BuildDrawList();
    EXPECT_EQ(list.missingGlyphs, 0);
    renderer->Overlay().AddUiDrawList(list, ui.GetFont(), static_cast<float>(H));
    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    img.WritePng(OutputPath("ui-label.png"));
    int bright = 0, dark = 0;
    // The panel spans y 20..80 from the bottom: rows H-80 .. H-20 from the top.
    CountInk(img, 20, H - 80, 300, H - 20, bright, dark);
    EXPECT_GT(bright, 200) << "glyph strokes";
    EXPECT_GT(dark, 4000) << "the panel's black background";
    // Column 10 lies left of the panel, which starts at x = 20, so the overlay must leave the
    // scene untouched there.
    EXPECT_TRUE(Greenish(img.At(10, H - 50))) << "the ground beside the panel";
}

TEST_F(RenderTest, LinesParticlesAndDecalsShow) {
    World world;
    Camera& cam = BuildScene(world);
    GameObject& laser = world.CreateObject("Laser");
    LineRenderer& line = laser.AddComponent<LineRenderer>();
    line.positions = {Vec3(-6.0f, 4.0f, 0.0f), Vec3(6.0f, 4.0f, 0.0f)};
    line.startWidth = line.endWidth = 0.4f;
    line.startColor = line.endColor = Vec4(1, 1, 0, 1);

    GameObject& mark = world.CreateObject("Scorch");
    // The decal lies at exactly the ground's height, so it shows only if it wins the depth
    // comparison against a surface in the same plane.
    mark.GetTransform().SetPosition(Vec3(-4.0f, 0.0f, -4.0f));
    Decal& d = mark.AddComponent<Decal>();
    d.size = Vec2(2.0f, 2.0f);
    d.color = Vec4(0, 0, 0, 1);

    GameObject& sparks = world.CreateObject("Sparks");
    sparks.GetTransform().SetPosition(Vec3(4.0f, 4.0f, 0.0f));
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    // No automatic start, no speed and a long lifetime: the single particle emitted below stays at
    // the emitter's position, where its pixel can be predicted.
    ps.playOnAwake = false;
    ps.startSpeed = 0.0f;
    ps.startSize = 1.5f;
    ps.startColor = ps.endColor = Vec4(1, 1, 1, 1);
    ps.startLifetime = 10.0f;
    world.Tick(1.0f / 60.0f);
    // Emitted after the tick and just before rendering, so no simulated time passes between the
    // two.
    ps.Emit(1);

    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    img.WritePng(OutputPath("effects.png"));
    auto at = [&](const Vec3& p) {
        Vec3 s = cam.WorldToScreenPoint(p, W, H);
        return img.At(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    };
    // Sampled at x = -2, well away from the particle at x = 4, which sits on the same line.
    glm::u8vec4 l = at(Vec3(-2.0f, 4.0f, 0.0f));
    EXPECT_TRUE(l.r > 200 && l.g > 200 && l.b < 80) << "yellow laser";
    glm::u8vec4 dc = at(Vec3(-4.0f, 0.0f, -4.0f));
    EXPECT_TRUE(dc.r < 20 && dc.g < 20 && dc.b < 20) << "black decal on the ground";
    // The yellow laser also runs through this point, so a high blue value shows that the particle
    // covers it.
    glm::u8vec4 sp = at(Vec3(4.0f, 4.0f, 0.0f));
    EXPECT_TRUE(sp.r > 200 && sp.g > 200 && sp.b > 200) << "white particle";
    // Inside the 1.5 m square but outside its circle.
    glm::u8vec4 corner = at(Vec3(4.0f + 0.65f, 4.0f + 0.65f, 0.0f));
    // The offset of 0.65 is within the half side of 0.75, but the distance from the centre is
    // about 0.92, beyond the radius of 0.75. It also clears the laser, which reaches only 0.2
    // above its centre line.
    EXPECT_FALSE(corner.r > 200 && corner.g > 200 && corner.b > 200) << "particles are round, not square";
}

// Static parts merged into one mesh keep their own colours and draw in one call.
TEST_F(RenderTest, MergedMeshKeepsEachPartsColourInOneDraw) {
    World world;
    auto& reg = RenderRegistry::Of(world);
    reg.settings.fogMode = FogMode::Off;
    MeshBuilder b;
    // The colour applies to the boxes added after it, so each SetColor must come before its
    // AddBox.
    b.SetColor(Red);
    b.AddBox(Vec3(-2.0f, 0.0f, 0.0f), Vec3(1.5f));
    b.SetColor(Blue);
    b.AddBox(Vec3(2.0f, 0.0f, 0.0f), Vec3(1.5f));
    std::shared_ptr<const Mesh> merged = b.Build("TwoBoxes");
    GameObject& o = world.CreateObject("Merged");
    // The material's own colour stays at its default, so the red and blue seen below must come
    // from the mesh itself.
    Material unlit;
    unlit.unlit = true;
    o.AddComponent<MeshRenderer>(merged, unlit);
    GameObject& camObj = world.CreateObject("Camera");
    camObj.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -8.0f));
    Camera& cam = camObj.AddComponent<Camera>();
    world.Tick(1.0f / 60.0f);
    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    auto at = [&](const Vec3& p) {
        Vec3 s = cam.WorldToScreenPoint(p, W, H);
        return img.At(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    };
    // The sample points are on the sides of the boxes nearest the camera, at half their size of
    // 1.5 in front of z = 0.
    EXPECT_TRUE(Reddish(at(Vec3(-2.0f, 0.0f, -0.75f))));
    EXPECT_TRUE(Bluish(at(Vec3(2.0f, 0.0f, -0.75f))));
    EXPECT_EQ(renderer->Stats().batches, 1);
}

// The sun travels towards +X and down: the ground on the +X side of a box lies in its shadow, the
// ground on the -X side does not; with shadows off both are lit alike.
TEST_F(RenderTest, SunShadowFallsOnTheFarSideOfABox) {
    World world;
    auto& reg = RenderRegistry::Of(world);
    reg.settings.fogMode = FogMode::Off;
    // At full strength the sun adds nothing inside the shadow, which gives the widest gap to the
    // lit side and leaves only ambient light to check.
    reg.settings.shadowStrength = 1.0f;
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetLocalScale(Vec3(60.0f, 1.0f, 60.0f));
    ground.AddComponent<MeshRenderer>(PrimitiveType::Plane, Material::Colored(0.8f, 0.8f, 0.8f));
    GameObject& box = world.CreateObject("Box");
    box.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    box.GetTransform().SetLocalScale(Vec3(2.0f));
    box.AddComponent<MeshRenderer>(PrimitiveType::Box, Material::Colored(0.8f, 0.2f, 0.2f));
    GameObject& sun = world.CreateObject("Sun");
    // A yaw of 90 turns the light from +Z to +X. The box is 2 high and ends at x = 1, and 2 /
    // tan(50°) is about 1.68, so its shadow reaches x = 2.68. The sample at x = 2 is inside it,
    // and the one at x = -2 is on the sunny side.
    sun.GetTransform().SetEulerAngles(Vec3(50.0f, 90.0f, 0.0f));  // down 50 degrees, towards +X
    sun.AddComponent<DirectionalLight>();
    GameObject& camObj = world.CreateObject("Camera");
    camObj.GetTransform().SetPosition(Vec3(0.0f, 12.0f, -10.0f));
    camObj.GetTransform().SetEulerAngles(Vec3(45.0f, 0.0f, 0.0f));
    Camera& cam = camObj.AddComponent<Camera>();
    world.Tick(1.0f / 60.0f);

    // Takes the image as a parameter because the frames with and without shadows are compared
    // after both have been read.
    auto brightness = [&](const Bitmap& img, const Vec3& p) {
        Vec3 s = cam.WorldToScreenPoint(p, W, H);
        glm::u8vec4 c = img.At(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
        return int(c.r) + int(c.g) + int(c.b);
    };
    const Vec3 shadowSide(2.0f, 0.0f, 0.0f), litSide(-2.0f, 0.0f, 0.0f);
    renderer->Render(world);
    Bitmap on = renderer->ReadPixels();
    on.WritePng(OutputPath("shadow.png"));
    EXPECT_GT(renderer->Stats().shadowCasters, 0);
    EXPECT_GT(brightness(on, litSide), brightness(on, shadowSide) + 150);
    EXPECT_GT(brightness(on, shadowSide), 60) << "ambient light remains in the shadow";

    reg.settings.shadows = false;
    renderer->Render(world);
    Bitmap off = renderer->ReadPixels();
    // Both points lie on the same flat ground under the same light, so without shadows they differ
    // at most by small rounding, here 6 out of 765.
    EXPECT_NEAR(brightness(off, litSide), brightness(off, shadowSide), 6);
    EXPECT_EQ(renderer->Stats().shadowDrawCalls, 0);
    EXPECT_NEAR(brightness(off, litSide), brightness(on, litSide), 6) << "lit ground is the same either way";
}

// A half-transparent blue pane in front of the red box lets the red through (blended after the opaque
// pass); behind the box it is hidden by it. Additive sparks brighten what is behind them.
TEST_F(RenderTest, TransparentMeshesBlendOverOpaqueOnesAndRespectDepth) {
    World world;
    Camera& cam = BuildScene(world);
    Material glass = Material::Colored(0.0f, 0.0f, 1.0f, 0.5f);
    glass.unlit = true;
    GameObject& front = world.CreateObject("FrontPane");
    // The pane covers x -1 to 0 at z = -2, one unit in front of the box's near face and over its
    // left half only, which leaves the right half free for the hidden pane's check.
    front.GetTransform().SetPosition(Vec3(-0.5f, 1.0f, -2.0f));
    front.GetTransform().SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    front.AddComponent<MeshRenderer>(PrimitiveType::Quad, glass);
    GameObject& behind = world.CreateObject("BehindPane");
    // Beyond the box's far face at z = 1, so the opaque pass has already written nearer depth
    // there.
    behind.GetTransform().SetPosition(Vec3(0.5f, 1.0f, 3.0f));
    behind.GetTransform().SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    behind.AddComponent<MeshRenderer>(PrimitiveType::Quad, glass);
    GameObject& sparks = world.CreateObject("Sparks");
    // Seen from the camera, the spark's centre is just above the front pane: its slope is -0.4 /
    // 8.5 = -0.047, against -0.5 / 8 = -0.063 for the pane's top edge. Behind it is plain red box.
    sparks.GetTransform().SetPosition(Vec3(0.0f, 1.6f, -1.5f));
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.additive = true;
    ps.startSpeed = 0.0f;
    ps.startSize = 0.6f;
    ps.startLifetime = 10.0f;
    ps.startColor = ps.endColor = Vec4(0.0f, 0.8f, 0.0f, 1.0f);
    world.Tick(1.0f / 60.0f);
    ps.Emit(1);
    renderer->Render(world);
    Bitmap img = renderer->ReadPixels();
    img.WritePng(OutputPath("transparent.png"));
    auto at = [&](const Vec3& p) {
        Vec3 s = cam.WorldToScreenPoint(p, W, H);
        return img.At(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    };
    // With alpha 0.5, blue over red gives 0.5 * 255 = 127.5 in both channels.
    glm::u8vec4 mixed = at(Vec3(-0.5f, 1.0f, -2.0f));
    EXPECT_NEAR(mixed.r, 128, 12) << "half the red box behind";
    EXPECT_NEAR(mixed.b, 128, 12) << "half the blue pane";
    // The line of sight to this point meets the box's near face at about (0.35, 1.03), clear of
    // the front pane, which ends at x = 0.
    glm::u8vec4 hidden = at(Vec3(0.5f, 0.6f, 3.0f));
    EXPECT_EQ(hidden.r, 255) << "a pane behind the box does not show through it";
    EXPECT_LT(hidden.b, 10);
    // Adding 0.8 * 255 = 204 green to pure red gives about (255, 204, 0); ordinary blending would
    // have lowered the red.
    glm::u8vec4 spark = at(Vec3(0.0f, 1.6f, -1.5f));
    EXPECT_GT(spark.r, 200) << "additive: the red stays";
    EXPECT_GT(spark.g, 150) << "and the spark's green adds to it";
}
