// The baked navigation-mesh file. The checksum is recomputed first, as a deliberate forger would, so the
// damage reaches the checks of every layer and tile. A file is refused, or the mesh answers queries over
// its whole area, carves and uncarves an obstacle, and saves a file that loads again.
#include "FuzzSupport.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshImpl.h"

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    std::vector<uint8_t> bytes(data, data + size);
    NavFileReseal(bytes);
    auto mesh = NavMesh::LoadFromMemory(bytes);
    if (!mesh) return 0;

    const Vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    const Vec3 mid = (lo + hi) * 0.5f;
    const Vec3 a = glm::mix(lo, hi, 0.1f), b = glm::mix(lo, hi, 0.9f);
    Random random(size);
    for (const Vec3& p : {lo, mid, a, b, Vec3(a.x, mid.y, b.z)}) {
        const NavMeshHit hit = mesh->SamplePosition(p, 4.0f);
        if (hit.hit) FUZZ_CHECK(Finite(hit.position) && hit.area >= 0);
        const NavMeshHit near = mesh->RandomPointNear(p, 6.0f, random);
        if (near.hit) FUZZ_CHECK(Finite(near.position));
    }
    for (const auto& [from, to] :
         {std::pair{a, b}, std::pair{b, a}, std::pair{Vec3(a.x, a.y, b.z), Vec3(b.x, b.y, a.z)}}) {
        const NavMeshPath path = mesh->CalculatePath(from, to);
        for (const Vec3& c : path.corners) FUZZ_CHECK(Finite(c));
        const NavMeshHit ray = mesh->Raycast(from, to);
        FUZZ_CHECK(Finite(ray.position));
    }
    // A carving box across the middle rebuilds the tiles under it from their stored layers, twice.
    const NavObstacleId id = mesh->AddBoxObstacle(mid, (hi - lo) * Vec3(0.3f, 0.5f, 0.05f), 30.0f);
    mesh->UpdateObstacles();
    (void)mesh->CalculatePath(a, b);
    (void)mesh->Raycast(a, b);
    mesh->RemoveObstacle(id);
    mesh->UpdateObstacles();
    const std::vector<uint8_t> saved = mesh->SaveToMemory();
    FUZZ_CHECK(!saved.empty());
    FUZZ_CHECK(NavMesh::LoadFromMemory(saved) != nullptr);
    return 0;
}
