// What a stored voxel layer or polygon tile must hold before the library may follow it. The library
// trusts its data completely: an index past an array, a polygon edge whose neighbour does not share it,
// a vertex far outside its tile or a one-sided voxel connection turns into a wild read, a division by
// zero or a query that never returns. Everything here holds for whatever our bake makes and whatever
// the tile cache rebuilds from a sound layer, so a mesh is only refused when it was damaged.
#include "engine/navigation/NavMeshImpl.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

size_t Align4(size_t v) { return (v + 3) & ~size_t(3); }

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// Horizontal slack for rounding in tile corners and vertex positions: far below a cell.
float HorizontalSlack(const NavBakeSettings& s) { return 0.25f * s.cellSize; }
// Vertical slack: a layer's cells beside a portal are raised to the neighbour's floor, at most a climb up.
float VerticalSlack(const NavBakeSettings& s) { return s.agentMaxClimb + 2.0f * s.cellHeight; }

float TileWorld(const NavBakeSettings& s) { return static_cast<float>(s.tileSize) * s.cellSize; }

// The corner of tile (x, z) and the height range of the whole mesh, against which a blob's bounds are held.
const char* BoundsProblem(const float* bmin, const float* bmax, int tx, int tz, const NavBakeSettings& s,
                          const NavTileGrid& g) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(bmin[k]) || !std::isfinite(bmax[k])) return "its bounds are not finite";
    const float tw = TileWorld(s), slack = HorizontalSlack(s), up = VerticalSlack(s);
    if (!Near(bmin[0], g.origin[0] + static_cast<float>(tx) * tw, slack) ||
        !Near(bmin[2], g.origin[2] + static_cast<float>(tz) * tw, slack) || !Near(bmax[0] - bmin[0], tw, slack) ||
        !Near(bmax[2] - bmin[2], tw, slack))
        return "its bounds are not those of its tile";
    if (bmin[1] > bmax[1] || bmin[1] < g.origin[1] - up || bmax[1] > g.boundsMax[1] + up)
        return "its height range lies outside the mesh";
    return nullptr;
}

// A point of the tile: inside its bounds, give or take rounding (and a climb up, see VerticalSlack).
bool InsideTile(const float* v, const float* bmin, const float* bmax, const NavBakeSettings& s) {
    const float slack = HorizontalSlack(s), up = VerticalSlack(s);
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && v[0] >= bmin[0] - slack &&
           v[0] <= bmax[0] + slack && v[2] >= bmin[2] - slack && v[2] <= bmax[2] + slack && v[1] >= bmin[1] - up &&
           v[1] <= bmax[1] + up;
}

// Twice the signed area of the corner a-b-c seen from above; the library winds polygons so it is <= 0.
float Corner(const float* a, const float* b, const float* c) {
    return (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]);
}

// The voxel-connection directions of the layer format: -x, +z, +x, -z.
constexpr int DirX[4] = {-1, 0, 1, 0};
constexpr int DirZ[4] = {0, 1, 0, -1};

}  // namespace

const char* NavSettingsProblem(const NavBakeSettings& s) {
    // Settings are stored as the bake used them, which is always after sanitising; anything else (a cell
    // size of 1e-10 that makes a query walk billions of tiles) was never baked.
    const NavBakeSettings clean = NavSanitisedSettings(s);
    const bool same = clean.cellSize == s.cellSize && clean.cellHeight == s.cellHeight &&
                      clean.agentRadius == s.agentRadius && clean.agentHeight == s.agentHeight &&
                      clean.agentMaxClimb == s.agentMaxClimb && clean.agentMaxSlope == s.agentMaxSlope &&
                      clean.tileSize == s.tileSize && clean.regionMinSize == s.regionMinSize &&
                      clean.edgeMaxError == s.edgeMaxError && clean.maxObstacles == s.maxObstacles;
    return same ? nullptr : "the bake settings are out of range";
}

const char* NavGridProblem(const NavBakeSettings& s, const NavTileGrid& g) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(g.origin[k]) || !std::isfinite(g.boundsMax[k]) || g.boundsMax[k] < g.origin[k])
            return "the mesh bounds are damaged";
    if (g.tilesX < 1 || g.tilesZ < 1 || static_cast<long long>(g.tilesX) * g.tilesZ > (1 << 14))
        return "the tile count is out of range";
    // The bake covers its bounds with whole tiles; allow one either way for rounding.
    const float tw = TileWorld(s);
    const double wantX = std::max(1.0, std::ceil(static_cast<double>((g.boundsMax[0] - g.origin[0]) / tw)));
    const double wantZ = std::max(1.0, std::ceil(static_cast<double>((g.boundsMax[2] - g.origin[2]) / tw)));
    if (std::fabs(wantX - g.tilesX) > 1.0 || std::fabs(wantZ - g.tilesZ) > 1.0)
        return "the tile grid does not cover the mesh bounds";
    return nullptr;
}

// A voxel layer as the pass-through compressor stores it: header, then heights, areas and connections.
const char* NavLayerProblem(const uint8_t* data, size_t size, const NavBakeSettings& s, const NavTileGrid& g) {
    const size_t headerSize = Align4(sizeof(dtTileCacheLayerHeader));
    if (size < headerSize) return "it is shorter than its header";
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return "it is not a voxel layer";
    if (h.tx < 0 || h.tx >= g.tilesX || h.ty < 0 || h.ty >= g.tilesZ || h.tlayer < 0 || h.tlayer > 255)
        return "its tile is outside the grid";
    // The bake cuts the border off, so every layer is exactly one tile of cells.
    if (h.width != s.tileSize || h.height != s.tileSize || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy ||
        h.maxy >= h.height)
        return "its cell counts are damaged";
    if (size != headerSize + static_cast<size_t>(h.width) * h.height * 3) return "its size does not match its cells";
    if (const char* why = BoundsProblem(h.bmin, h.bmax, h.tx, h.ty, s, g)) return why;
    if (h.hmin > h.hmax ||
        !Near(h.bmax[1] - h.bmin[1], static_cast<float>(h.hmax - h.hmin) * s.cellHeight, s.cellHeight))
        return "its height range is damaged";

    const int w = h.width, d = h.height;
    const uint8_t* heights = data + headerSize;
    const uint8_t* areas = heights + static_cast<size_t>(w) * d;
    const uint8_t* cons = areas + static_cast<size_t>(w) * d;
    const int climbCells = static_cast<int>(std::ceil(s.agentMaxClimb / s.cellHeight)) + 1;
    const int topCell = h.hmax - h.hmin + climbCells;
    for (int z = 0; z < d; ++z) {
        for (int x = 0; x < w; ++x) {
            const int i = x + z * w;
            if (areas[i] == DT_TILECACHE_NULL_AREA) {
                if (cons[i] != 0) return "an empty cell has connections";
                continue;
            }
            if (heights[i] > topCell) return "a cell lies above the layer";
            // Contour building walks these connections; one that leaves the layer or is not returned
            // sends it off the grid (or into a division by zero on a contour of no points).
            for (int dir = 0; dir < 4; ++dir) {
                if (!(cons[i] & (1 << dir))) continue;
                const int nx = x + DirX[dir], nz = z + DirZ[dir];
                if (nx < 0 || nz < 0 || nx >= w || nz >= d) return "a cell connects out of the layer";
                const int n = nx + nz * w;
                if (areas[n] == DT_TILECACHE_NULL_AREA || !(cons[n] & (1 << ((dir + 2) & 3))))
                    return "a cell connects to one that does not connect back";
            }
        }
    }
    return nullptr;
}

// A polygon tile: its sections must add up to its size, every index must stay inside its tile, every
// point inside its bounds, every polygon convex and every shared edge shared by both sides.
const char* NavTileProblem(const uint8_t* data, size_t size, const NavBakeSettings& s, const NavTileGrid& g) {
    if (size < sizeof(dtMeshHeader)) return "it is shorter than its header";
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);  // dtAlloc'ed, so aligned
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION) return "it is not a polygon tile";
    if (h->x < 0 || h->x >= g.tilesX || h->y < 0 || h->y >= g.tilesZ || h->layer < 0 || h->layer > 255)
        return "its tile is outside the grid";
    const int counts[] = {h->polyCount,       h->vertCount,      h->maxLinkCount, h->detailMeshCount,
                          h->detailVertCount, h->detailTriCount, h->bvNodeCount,  h->offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 20)) return "a count is out of range";
    // Our bakes make no off-mesh links and give every polygon a detail mesh; the library indexes detail
    // meshes by polygon and writes its link free list from the last slot, so both must hold.
    if (h->polyCount < 1 || h->polyCount > g.maxPolys || h->vertCount < 3 || h->vertCount > 0xFFFF ||
        h->detailMeshCount != h->polyCount || h->offMeshConCount != 0 || h->offMeshBase != h->polyCount ||
        h->maxLinkCount < 1)
        return "its counts do not fit together";
    const float walk[] = {h->walkableHeight, h->walkableRadius, h->walkableClimb};
    for (float f : walk)
        if (!std::isfinite(f) || f < 0.0f || f > 10.0f) return "its agent sizes are out of range";
    if (!std::isfinite(h->bvQuantFactor) || !(h->bvQuantFactor > 0.0f)) return "its search-tree scale is damaged";
    if (const char* why = BoundsProblem(h->bmin, h->bmax, h->x, h->y, s, g)) return why;

    const size_t headerSize = Align4(sizeof(dtMeshHeader));
    const size_t vertsSize = Align4(sizeof(float) * 3 * h->vertCount);
    const size_t polysSize = Align4(sizeof(dtPoly) * h->polyCount);
    const size_t linksSize = Align4(sizeof(dtLink) * h->maxLinkCount);
    const size_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * h->detailMeshCount);
    const size_t detailVertsSize = Align4(sizeof(float) * 3 * h->detailVertCount);
    const size_t detailTrisSize = Align4(4 * static_cast<size_t>(h->detailTriCount));
    const size_t bvSize = Align4(sizeof(dtBVNode) * h->bvNodeCount);
    const size_t offSize = Align4(sizeof(dtOffMeshConnection) * h->offMeshConCount);
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + bvSize +
            offSize !=
        size)
        return "its sections do not add up to its size";
    const uint8_t* at = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += vertsSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    at += polysSize + linksSize;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += detailMeshesSize;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += detailVertsSize;
    const uint8_t* detailTris = at;
    at += detailTrisSize;
    const auto* bv = reinterpret_cast<const dtBVNode*>(at);

    for (int i = 0; i < h->vertCount; ++i)
        if (!InsideTile(verts + i * 3, h->bmin, h->bmax, s)) return "a vertex lies outside its tile";
    for (int i = 0; i < h->detailVertCount; ++i)
        if (!InsideTile(detailVerts + i * 3, h->bmin, h->bmax, s)) return "a detail vertex lies outside its tile";

    // A reflex corner is a clear turn the wrong way: rounding of a straight run stays far below this.
    const float reflex = 0.01f * s.cellSize * s.cellSize;
    // Every polygon's corners first: the edge checks below look into neighbouring polygons too.
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return "a polygon has a bad type or corner count";
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h->vertCount) return "a polygon corner is past the vertices";
            for (int m = 0; m < k; ++m)
                if (p.verts[m] == p.verts[k]) return "a polygon uses one vertex twice";
        }
    }
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& p = polys[i];
        for (int k = 0; k < p.vertCount; ++k) {
            const float* a = verts + p.verts[k] * 3;
            const float* b = verts + p.verts[(k + 1) % p.vertCount] * 3;
            const float* c = verts + p.verts[(k + 2) % p.vertCount] * 3;
            if (Corner(a, b, c) > reflex) return "a polygon is not convex";
        }
        for (int k = 0; k < p.vertCount; ++k) {
            const unsigned short n = p.neis[k];
            const unsigned short va = p.verts[k], vb = p.verts[(k + 1) % p.vertCount];
            if (n == 0) continue;
            if (n & DT_EXT_LINK) {
                // A portal to the next tile lies on the tile's side that its number names.
                const int side = n & 0xff;
                if ((n & ~(DT_EXT_LINK | 0xff)) != 0 || (side != 0 && side != 2 && side != 4 && side != 6))
                    return "a polygon edge names no tile side";
                const int axis = side == 0 || side == 4 ? 0 : 2;
                const float edge = side == 0   ? h->bmax[0]
                                   : side == 4 ? h->bmin[0]
                                   : side == 2 ? h->bmax[2]
                                               : h->bmin[2];
                if (!Near(verts[va * 3 + axis], edge, HorizontalSlack(s)) ||
                    !Near(verts[vb * 3 + axis], edge, HorizontalSlack(s)))
                    return "a portal edge is not on its tile side";
                continue;
            }
            // An inner neighbour walks the same edge the other way and names this polygon back; queries that
            // cross edges (ray casts) go round in circles otherwise.
            const int j = n - 1;
            if (j >= h->polyCount || j == i) return "a polygon names a neighbour that does not exist";
            const dtPoly& q = polys[j];
            bool shared = false;
            for (int m = 0; m < q.vertCount && !shared; ++m)
                shared = q.verts[m] == vb && q.verts[(m + 1) % q.vertCount] == va && q.neis[m] == i + 1;
            if (!shared) return "a polygon's neighbour does not share its edge";
        }
    }
    for (int i = 0; i < h->detailMeshCount; ++i) {
        const dtPolyDetail& dm = details[i];
        if (static_cast<size_t>(dm.vertBase) + dm.vertCount > static_cast<size_t>(h->detailVertCount) ||
            static_cast<size_t>(dm.triBase) + dm.triCount > static_cast<size_t>(h->detailTriCount))
            return "a detail mesh is past its arrays";
        // The closest-point query takes the nearest detail edge, and off the polygon the nearest outline
        // edge: a polygon needs triangles, and one of them must mark an outline edge.
        if (dm.triCount < 1) return "a polygon has no detail triangles";
        const int limit = polys[i].vertCount + dm.vertCount;
        bool outline = false;
        for (int t = 0; t < dm.triCount; ++t) {
            const uint8_t* tri = detailTris + (static_cast<size_t>(dm.triBase) + t) * 4;
            if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit) return "a detail triangle is past its vertices";
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) return "a detail triangle is degenerate";
            constexpr int anyOutlineEdge =
                DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
            outline = outline || (tri[3] & anyOutlineEdge) != 0;
        }
        if (!outline) return "a polygon's detail mesh marks none of its outline";
    }
    for (int i = 0; i < h->bvNodeCount; ++i) {
        const int idx = bv[i].i;
        if (idx >= h->polyCount) return "a search-tree leaf is past the polygons";
        if (idx < 0 && i - idx > h->bvNodeCount) return "a search-tree jump leaves the tree";
    }
    return nullptr;
}

}  // namespace Engine
