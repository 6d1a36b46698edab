// sc_city_shot OUT_DIR: draws the city from above and from street level into OUT_DIR/city-above.png and
// OUT_DIR/city-street.png (a developer tool; needs a GL 3.3 context, e.g. SDL_VIDEODRIVER=offscreen).
#include "content/city/CityGenerator.h"
#include "content/city/CitySceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

// Loads the city scene into a world without a visible window and saves a series of pictures of it
// through one camera that moves from view to view. The viewpoints come partly from fixed
// coordinates and partly from the city layout: the player's start, a bent street, the first garage
// and the hospital. Each picture follows the same order: place the camera, render, read the pixels
// back, write the PNG, present. The navmesh picture comes last, because it adds coloured overlay
// meshes to the same scene.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    Engine::RendererOptions options;
    options.hidden = true;
    options.width = 1600;
    options.height = 900;
    auto renderer = Engine::Renderer::Create(options);
    if (!renderer) return 1;

    Engine::World world(1);
    world.LoadScene(Content::City::CitySceneName, Content::City::CitySceneBuildIndex,
                    [](Engine::Scene& s) { Content::City::BuildCityScene(s); });
    Engine::GameObject& cam = world.ActiveScene().CreateObject("ShotCamera");
    auto& camera = cam.AddComponent<Engine::Camera>();
    // The overhead view looks from about 625 m away (480 up, 400 back), so the far plane must lie
    // well beyond that.
    camera.farClipPlane = 2000.0f;
    world.Tick(1.0f / 60.0f);

    const Content::City::CityLayout& city = Content::City::DefaultCity();
    const Content::City::Marker* start = city.FindMarker("PlayerInitPosition");
    Engine::Vec3 s = start ? start->position : Engine::Vec3(0.0f);
    // A street with an S-bend, seen from above its middle.
    Engine::Vec3 bend(0.0f);
    for (const auto& st : city.streets) {
        Engine::Vec3 a = st.centreLine.front(), b = st.centreLine.back();
        // The two ends agree in x or z to within 1 cm although the line between them has more than
        // 20 points. The first such street wins; without one, the view stays centred on the
        // origin.
        bool straightEnds = std::abs(a.x - b.x) < 0.01f || std::abs(a.z - b.z) < 0.01f;
        if (st.centreLine.size() > 20 && straightEnds) {
            bend = (a + b) * 0.5f;
            break;
        }
    }
    // Garage 0 from across its street, and the hospital's front.
    Engine::Vec3 garageEye(0.0f), garageAt(0.0f), hospitalEye(0.0f), hospitalAt(0.0f);
    if (!city.garages.empty()) {
        const auto& g = city.garages.front();
        // Turning the forward axis by the garage's yaw gives the direction out of its door. The
        // eye goes 18 m that way; the extra (4, 3, 4) is in world axes and does not turn with the
        // garage.
        Engine::Vec3 out = Engine::EulerToQuat({0.0f, g.yaw, 0.0f}) * Engine::WorldForward();
        garageAt = g.door.centre;
        garageEye = g.door.centre + out * 18.0f + Engine::Vec3(4.0f, 3.0f, 4.0f);
    }
    if (const auto* h = city.FindMarker("HospitalSpawnPosition")) {
        Engine::Vec3 out = Engine::EulerToQuat({0.0f, h->yaw, 0.0f}) * Engine::WorldForward();
        hospitalAt = h->position + Engine::Vec3(0.0f, 6.0f, 0.0f);
        // (out.z, 0, -out.x) is `out` turned a quarter to its right: for out = (0, 0, 1) it is (1,
        // 0, 0). The eye is thus 13 m in front and 20 m to the side, giving a slanted view of the
        // front.
        hospitalEye =
            h->position + out * 13.0f + Engine::Vec3(0.0f, 2.5f, 0.0f) + Engine::Vec3(out.z, 0.0f, -out.x) * 20.0f;
    }
    struct View {
        const char* file;
        Engine::Vec3 eye, target;
        float fov;
    };
    const View views[] = {
        {"city-above.png", {0.0f, 480.0f, -420.0f}, {0.0f, 0.0f, -20.0f}, 55.0f},
        {"city-street.png", s + Engine::Vec3(4.0f, 1.7f, -8.0f), s + Engine::Vec3(60.0f, 1.0f, -14.0f), 65.0f},
        {"city-oblique.png", {-120.0f, 60.0f, -160.0f}, {-20.0f, 0.0f, -40.0f}, 60.0f},
        {"city-bend.png", bend + Engine::Vec3(0.0f, 70.0f, -45.0f), bend, 60.0f},
        {"city-corner.png", {150.0f, 45.0f, -150.0f}, {200.0f, 0.0f, -200.0f}, 60.0f},
        {"city-garage.png", garageEye, garageAt, 60.0f},
        {"city-hospital.png", hospitalEye, hospitalAt, 60.0f},
    };
    int failures = 0;
    for (const View& v : views) {
        cam.GetTransform().SetPosition(v.eye);
        cam.GetTransform().LookAt(v.target);
        camera.fieldOfView = v.fov;
        renderer->Render(world);
        std::string path = (std::filesystem::path(argv[1]) / v.file).string();
        // The pixels are read before Present, since OpenGL leaves the back buffer undefined after
        // a swap. A failed write is only counted, so the remaining pictures are still made.
        if (renderer->ReadPixels().WritePng(path)) std::printf("wrote %s\n", path.c_str());
        else ++failures;
        renderer->Present();
    }
    // The navmesh from above, coloured by area, over the city.
    if (auto* nav = world.GetSystem<Engine::NavigationWorld>(); nav && nav->GetNavMesh()) {
        Engine::NavDebugDraw draw;
        draw.AddMesh(*nav->GetNavMesh());
        // A material has one colour, so triangles are collected by colour and each group becomes
        // one mesh.
        std::map<int, Engine::MeshBuilder> byArea;
        for (const auto& t : draw.triangles) {
            // Packs the colour as 8 bits per channel, which serves as the map key: (1, 0.5, 0)
            // gives 255, 127, 0, or 0xFF7F00. Channels must lie in 0..1, or they would spill into
            // their neighbours.
            int key = static_cast<int>(t.color.r * 255) << 16 | static_cast<int>(t.color.g * 255) << 8 |
                      static_cast<int>(t.color.b * 255);
            // Raises the overlay 0.3 m so that it does not flicker against the ground it lies on.
            Engine::Vec3 lift(0.0f, 0.3f, 0.0f);
            // A negative y of the cross product means the triangle faces down; swapping b and c
            // turns it over, so the whole overlay faces the camera above.
            if (glm::cross(t.b - t.a, t.c - t.a).y >= 0.0f) byArea[key].AddTriangle(t.a + lift, t.b + lift, t.c + lift);
            else byArea[key].AddTriangle(t.a + lift, t.c + lift, t.b + lift);
        }
        Engine::GameObject& overlay = world.ActiveScene().CreateObject("NavmeshOverlay");
        for (auto& [key, builder] : byArea) {
            Engine::GameObject& o = world.ActiveScene().CreateObject("Area", &overlay);
            // Unpacks the key again; 127 comes back as 0.498, close enough for a debug colour.
            Engine::Material m = Engine::Material::Colored(((key >> 16) & 255) / 255.0f, ((key >> 8) & 255) / 255.0f,
                                                           (key & 255) / 255.0f);
            m.unlit = true;
            o.AddComponent<Engine::MeshRenderer>(builder.Build("NavmeshArea"), m);
        }
        world.Tick(1.0f / 60.0f);
        Engine::Vec3 focus = s + Engine::Vec3(0.0f, 0.0f, -20.0f);
        // The 1 m offset in z keeps the view from being exactly vertical, where the look direction
        // would be parallel to the up axis and the camera's roll undefined.
        cam.GetTransform().SetPosition(focus + Engine::Vec3(0.0f, 160.0f, -1.0f));
        cam.GetTransform().LookAt(focus);
        camera.fieldOfView = 60.0f;
        renderer->Render(world);
        std::string path = (std::filesystem::path(argv[1]) / "city-navmesh.png").string();
        if (renderer->ReadPixels().WritePng(path)) std::printf("wrote %s\n", path.c_str());
        else ++failures;
        renderer->Present();
    }
    return failures == 0 ? 0 : 1;
}
