// The baked-mesh file: a versioned header, then the voxel layers and the polygon tiles, each with its
// size, all covered by a 64-bit checksum. Every count and index a tile holds is checked before the
// library sees it, so a damaged or hostile file is refused, never followed.
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshImpl.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {

constexpr char Magic[8] = {'S', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t FormatVersion = 1;
constexpr uint64_t MaxFileBytes = 512ull << 20;   // far above a city; refuses absurd sizes early
constexpr uint32_t MaxBlobBytes = 16u << 20;

uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

}  // namespace

// Word-at-a-time hash (multiply-rotate rounds); catches flipped bits and cut files.
uint64_t NavFileChecksum(const uint8_t* p, size_t n) {
    constexpr uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t h = 0x27D4EB2F165667C5ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = Rotl(h ^ (w * k2), 31) * k1;
    }
    for (; i < n; ++i) h = Rotl(h ^ (p[i] * k1), 11) * k2;
    h ^= h >> 33;
    h *= k2;
    h ^= h >> 29;
    return h;
}

namespace {

class Writer {
public:
    std::vector<uint8_t> bytes;
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p(data), n(size) {}
    template <class T>
    bool Get(T& v) {
        if (n - at < sizeof(T)) return false;
        std::memcpy(&v, p + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    const uint8_t* Take(size_t count) {
        if (n - at < count) return nullptr;
        const uint8_t* r = p + at;
        at += count;
        return r;
    }
    size_t Offset() const { return at; }
    size_t Left() const { return n - at; }

private:
    const uint8_t* p;
    size_t n;
    size_t at = 0;
};

void PutSettings(Writer& w, const NavBakeSettings& s) {
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.agentMaxClimb);
    w.Put(s.agentMaxSlope);
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(static_cast<int32_t>(s.tileSize));
    w.Put(s.regionMinSize);
    w.Put(s.edgeMaxError);
    w.Put(static_cast<int32_t>(s.maxObstacles));
}

bool GetSettings(Reader& r, NavBakeSettings& s) {
    int32_t tileSize = 0, maxObstacles = 0;
    bool ok = r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.agentMaxClimb) && r.Get(s.agentMaxSlope) &&
              r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(tileSize) && r.Get(s.regionMinSize) &&
              r.Get(s.edgeMaxError) && r.Get(maxObstacles);
    s.tileSize = tileSize;
    s.maxObstacles = maxObstacles;
    if (!ok) return false;
    auto finitePos = [](float v, float hi) { return std::isfinite(v) && v > 0.0f && v <= hi; };
    return finitePos(s.cellSize, 2.0f) && finitePos(s.cellHeight, 1.0f) && finitePos(s.agentHeight, 10.0f) &&
           std::isfinite(s.agentRadius) && s.agentRadius >= 0.0f && s.agentRadius <= 5.0f &&
           std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0.0f && std::isfinite(s.agentMaxSlope) &&
           std::isfinite(s.regionMinSize) && finitePos(s.edgeMaxError, 10.0f) && s.tileSize >= 16 &&
           s.tileSize <= 255 && s.maxObstacles >= 1 && s.maxObstacles <= 4096;
}

size_t Align4(size_t v) { return (v + 3) & ~size_t(3); }

// A voxel layer as the pass-through compressor stores it: header, then heights, areas and connections.
bool LayerValid(const uint8_t* data, uint32_t size, const NavTileGrid& g) {
    const size_t headerSize = Align4(sizeof(dtTileCacheLayerHeader));
    if (size < headerSize) return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return false;
    if (h.tx < 0 || h.tx >= g.tilesX || h.ty < 0 || h.ty >= g.tilesZ || h.tlayer < 0 || h.tlayer > 255) return false;
    if (h.width == 0 || h.height == 0 || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy ||
        h.maxy >= h.height)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k])) return false;
    return size == headerSize + static_cast<size_t>(h.width) * h.height * 3;
}

// A polygon tile: its sections must add up to its size and every index must stay inside its tile.
bool TileValid(const uint8_t* data, uint32_t size, const NavTileGrid& g) {
    if (size < sizeof(dtMeshHeader)) return false;
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);  // dtAlloc'ed, so aligned
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION) return false;
    if (h->x < 0 || h->x >= g.tilesX || h->y < 0 || h->y >= g.tilesZ || h->layer < 0 || h->layer > 255) return false;
    const int counts[] = {h->polyCount, h->vertCount, h->maxLinkCount, h->detailMeshCount, h->detailVertCount,
                          h->detailTriCount, h->bvNodeCount, h->offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 20)) return false;
    // Our bakes make no off-mesh links and give every polygon a detail mesh; the library indexes detail
    // meshes by polygon and writes its link free list from the last slot, so both must hold.
    if (h->polyCount > g.maxPolys || h->vertCount > 0xFFFF || h->detailMeshCount != h->polyCount ||
        h->offMeshConCount != 0 || h->offMeshBase != h->polyCount || h->maxLinkCount < 1)
        return false;
    const float floats[] = {h->walkableHeight, h->walkableRadius, h->walkableClimb, h->bvQuantFactor,
                            h->bmin[0], h->bmin[1], h->bmin[2], h->bmax[0], h->bmax[1], h->bmax[2]};
    for (float f : floats)
        if (!std::isfinite(f)) return false;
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
            offSize != size)
        return false;
    const uint8_t* at = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += vertsSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    at += polysSize + linksSize;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += detailMeshesSize + detailVertsSize;
    const uint8_t* detailTris = at;
    at += detailTrisSize;
    const auto* bv = reinterpret_cast<const dtBVNode*>(at);

    for (int i = 0; i < h->vertCount * 3; ++i)
        if (!std::isfinite(verts[i])) return false;
    // Detour reserves links itself: each polygon edge may use one, plus the tile's boundary links.
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount < 1 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
        if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3) return false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h->vertCount) return false;
            const unsigned short n = p.neis[k];
            if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h->polyCount) return false;
            if ((n & DT_EXT_LINK) && (n & 0xff) > 7 && (n & 0xff) != 0xff) return false;
        }
    }
    for (int i = 0; i < h->detailMeshCount; ++i) {
        const dtPolyDetail& d = details[i];
        if (static_cast<size_t>(d.vertBase) + d.vertCount > static_cast<size_t>(h->detailVertCount)) return false;
        if (static_cast<size_t>(d.triBase) + d.triCount > static_cast<size_t>(h->detailTriCount)) return false;
        const int limit = polys[i].vertCount + d.vertCount;
        for (int t = 0; t < d.triCount; ++t) {
            const uint8_t* tri = detailTris + (static_cast<size_t>(d.triBase) + t) * 4;
            if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit) return false;
        }
    }
    for (int i = 0; i < h->bvNodeCount; ++i) {
        const int idx = bv[i].i;
        if (idx >= h->polyCount) return false;
        if (idx < 0 && i - idx > h->bvNodeCount) return false;  // escape past the end
    }
    const auto* detailVerts = reinterpret_cast<const float*>(data + headerSize + vertsSize + polysSize + linksSize +
                                                             detailMeshesSize);
    for (int i = 0; i < h->detailVertCount * 3; ++i)
        if (!std::isfinite(detailVerts[i])) return false;
    return true;
}

}  // namespace

std::vector<uint8_t> NavMesh::SaveToMemory() const {
    const NavMeshImpl& im = *impl;
    if (im.obstacleCount > 0) {
        Log::Error("Navigation: cannot save a mesh carved by {} obstacles; save it as baked", im.obstacleCount);
        return {};
    }
    Writer payload;
    uint32_t layers = 0, tiles = 0;
    for (int i = 0; i < im.tileCache->getTileCount(); ++i) {
        const dtCompressedTile* t = im.tileCache->getTile(i);
        if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
        payload.Put(static_cast<uint32_t>(t->dataSize));
        payload.PutBytes(t->data, static_cast<size_t>(t->dataSize));
        ++layers;
    }
    const dtNavMesh& nm = *im.navMesh;
    for (int i = 0; i < nm.getMaxTiles(); ++i) {
        const dtMeshTile* t = nm.getTile(i);
        if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
        payload.Put(static_cast<uint32_t>(t->dataSize));
        payload.PutBytes(t->data, static_cast<size_t>(t->dataSize));
        ++tiles;
    }

    Writer w;
    w.PutBytes(Magic, sizeof Magic);
    w.Put(FormatVersion);
    w.Put(im.sourceHash);
    PutSettings(w, im.settings);
    for (float v : im.grid.origin) w.Put(v);
    for (float v : im.grid.boundsMax) w.Put(v);
    w.Put(static_cast<int32_t>(im.grid.tilesX));
    w.Put(static_cast<int32_t>(im.grid.tilesZ));
    for (int a = 0; a < NavMaxAreas; ++a) w.Put(im.defaultCosts.cost[a]);
    w.Put(layers);
    w.Put(tiles);
    w.Put(static_cast<uint64_t>(payload.bytes.size()));
    w.Put(NavFileChecksum(payload.bytes.data(), payload.bytes.size()));
    w.PutBytes(payload.bytes.data(), payload.bytes.size());
    return std::move(w.bytes);
}

bool NavMesh::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = SaveToMemory();
    if (bytes.empty()) return false;
    // Write beside the target, then rename, so a crash never leaves half a file under the real name.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("Navigation: cannot write \"{}\"", temp);
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.good()) {
            Log::Error("Navigation: writing \"{}\" failed", temp);
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Navigation: cannot move \"{}\" to \"{}\"", temp, path);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::string& path, const NavProgress& progress) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Navigation: cannot open \"{}\"", path);
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > MaxFileBytes) {
        Log::Error("Navigation: \"{}\" has an impossible size ({} bytes)", path, static_cast<long long>(size));
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        Log::Error("Navigation: reading \"{}\" failed", path);
        return nullptr;
    }
    auto mesh = LoadFromMemory(bytes, progress);
    if (!mesh) Log::Error("Navigation: \"{}\" is not a usable navigation mesh", path);
    return mesh;
}

std::unique_ptr<NavMesh> NavMesh::LoadFromMemory(const std::vector<uint8_t>& bytes, const NavProgress& progress) {
    Reader r(bytes.data(), bytes.size());
    const uint8_t* magic = r.Take(sizeof Magic);
    if (!magic || std::memcmp(magic, Magic, sizeof Magic) != 0) {
        Log::Error("Navigation: not a navigation mesh file");
        return nullptr;
    }
    uint32_t version = 0;
    if (!r.Get(version) || version != FormatVersion) {
        Log::Error("Navigation: mesh file version {} is not {}", version, FormatVersion);
        return nullptr;
    }
    NavBakeSettings settings;
    NavTileGrid grid;
    int32_t tilesX = 0, tilesZ = 0;
    NavAreaCosts costs;
    uint64_t sourceHash = 0;
    bool ok = r.Get(sourceHash) && GetSettings(r, settings);
    for (float& v : grid.origin) ok = ok && r.Get(v) && std::isfinite(v);
    for (float& v : grid.boundsMax) ok = ok && r.Get(v) && std::isfinite(v);
    ok = ok && r.Get(tilesX) && r.Get(tilesZ) && tilesX > 0 && tilesZ > 0 &&
         static_cast<long long>(tilesX) * tilesZ <= (1 << 14);
    for (float& c : costs.cost) ok = ok && r.Get(c) && std::isfinite(c) && c >= 0.0f;
    uint32_t layers = 0, tiles = 0;
    uint64_t payloadSize = 0, checksum = 0;
    ok = ok && r.Get(layers) && r.Get(tiles) && r.Get(payloadSize) && r.Get(checksum);
    if (!ok) {
        Log::Error("Navigation: the mesh file header is damaged");
        return nullptr;
    }
    if (payloadSize != r.Left()) {
        Log::Error("Navigation: the mesh file is {} bytes short or long", static_cast<long long>(payloadSize) -
                                                                           static_cast<long long>(r.Left()));
        return nullptr;
    }
    if (NavFileChecksum(bytes.data() + r.Offset(), r.Left()) != checksum) {
        Log::Error("Navigation: the mesh file is corrupt (checksum mismatch)");
        return nullptr;
    }
    grid.tilesX = tilesX;
    grid.tilesZ = tilesZ;
    if (layers == 0 || tiles > layers || !NavChooseGridCapacity(static_cast<int>(layers), grid)) {
        Log::Error("Navigation: the mesh file holds {} layers and {} tiles", layers, tiles);
        return nullptr;
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    NavMeshImpl& im = *mesh->impl;
    if (!im.Init(settings, grid)) return nullptr;
    im.defaultCosts = costs;
    im.sourceHash = sourceHash;

    const uint32_t total = layers + tiles;
    for (uint32_t i = 0; i < total; ++i) {
        const bool isLayer = i < layers;
        uint32_t size = 0;
        const uint8_t* src = r.Get(size) && size > 0 && size <= MaxBlobBytes ? r.Take(size) : nullptr;
        if (!src) {
            Log::Error("Navigation: entry {} of the mesh file is cut short", i);
            return nullptr;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            Log::Error("Navigation: out of memory loading the mesh");
            return nullptr;
        }
        std::memcpy(data, src, size);
        const bool valid = isLayer ? LayerValid(data, size, grid) : TileValid(data, size, grid);
        const bool added =
            valid && (isLayer ? dtStatusSucceed(im.tileCache->addTile(data, static_cast<int>(size),
                                                                      DT_COMPRESSEDTILE_FREE_DATA, nullptr))
                              : dtStatusSucceed(im.navMesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA,
                                                                    0, nullptr)));
        if (!added) {
            dtFree(data);
            Log::Error("Navigation: {} {} of the mesh file is invalid", isLayer ? "layer" : "tile", i);
            return nullptr;
        }
        if (progress && (i % 64 == 63 || i + 1 == total)) progress(static_cast<float>(i + 1) / static_cast<float>(total));
    }
    if (r.Left() != 0) {
        Log::Error("Navigation: the mesh file has {} bytes past its last tile", r.Left());
        return nullptr;
    }
    return mesh;
}

}  // namespace Engine
