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
#include <set>
#include <tuple>

namespace Engine {

namespace {

// Writes a baked navigation mesh to bytes or a file and rebuilds one from them. Saving collects
// the tile cache's layers and then the polygon tiles into a payload, and puts a header in front
// with their counts, size and checksum. Loading walks the same layout in the same order, checks
// the header and checksum before it creates a mesh, then tests each entry and hands it to the
// Detour library. Layers must come before tiles, because a tile is accepted only if its layer is
// already known. The write and read sequences mirror each other, so a change to one needs the same
// change in the other and a new format version.
constexpr char Magic[8] = {'S', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
// The loader accepts this exact value and nothing older or newer.
constexpr uint32_t FormatVersion = 1;
constexpr uint64_t MaxFileBytes = 512ull << 20;  // far above a city; refuses absurd sizes early
// Limits a single entry to 16 MiB, tested before memory is allocated for it.
constexpr uint32_t MaxBlobBytes = 16u << 20;
// Magic, version, source hash, settings, grid, costs, counts, payload size, checksum.
constexpr size_t HeaderBytes = 8 + 4 + 8 + 40 + 12 + 12 + 8 + 4 * NavMaxAreas + 4 + 4 + 8 + 8;

// r must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined. The hash uses 31
// and 11.
uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

}  // namespace

// Word-at-a-time hash (multiply-rotate rounds); catches flipped bits and cut files.
uint64_t NavFileChecksum(const uint8_t* p, size_t n) {
    constexpr uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t h = 0x27D4EB2F165667C5ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Copied with memcpy because p + i may not be aligned for a 64-bit read.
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

// Recomputes the last 16 header bytes, payload size and then checksum, after the bytes behind the
// header were edited. The checksum covers only the payload; header fields are checked one by one
// on load. Returns false if there is no room for a header.
bool NavFileReseal(std::vector<uint8_t>& bytes) {
    if (bytes.size() < HeaderBytes) return false;
    const uint64_t payload = bytes.size() - HeaderBytes;
    const uint64_t sum = NavFileChecksum(bytes.data() + HeaderBytes, payload);
    std::memcpy(bytes.data() + HeaderBytes - 16, &payload, 8);
    std::memcpy(bytes.data() + HeaderBytes - 8, &sum, 8);
    return true;
}

namespace {

// Appends values as their raw bytes in the machine's own order, without padding between them.
// Reader copies them back the same way, so T must be a plain type of fixed size.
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

// Keeps at <= n, so n - at cannot wrap around. A failed read moves nothing and leaves the target
// as it was.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p(data), n(size) {}
    template <class T>
    bool Get(T& v) {
        // Compares with what is left instead of adding to at, which could overflow for a huge
        // count in Take.
        if (n - at < sizeof(T)) return false;
        std::memcpy(&v, p + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    // Points into the caller's buffer without copying, so the result lives only as long as that
    // buffer.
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

// Ten values of four bytes, the 40 in HeaderBytes. GetSettings must read them in this order.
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
    // Read through fixed-width integers, as written, so the layout does not depend on the size of
    // int.
    int32_t tileSize = 0, maxObstacles = 0;
    // Stops at the first short read, which leaves s partly filled; the caller drops it when this
    // returns false.
    bool ok = r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.agentMaxClimb) && r.Get(s.agentMaxSlope) &&
              r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(tileSize) && r.Get(s.regionMinSize) &&
              r.Get(s.edgeMaxError) && r.Get(maxObstacles);
    s.tileSize = tileSize;
    s.maxObstacles = maxObstacles;
    return ok;
}

}  // namespace

// Returns an empty vector on failure, which Save takes as its sign to stop. A saved mesh is never
// empty, because the header is always written.
std::vector<uint8_t> NavMesh::SaveToMemory() const {
    const NavMeshImpl& im = *impl;
    // Obstacles change the polygon tiles, and the file has no place for the obstacles themselves,
    // so a carved mesh would load with holes nothing could remove.
    if (im.obstacleCount > 0) {
        Log::Error("Navigation: cannot save a mesh carved by {} obstacles; save it as baked", im.obstacleCount);
        return {};
    }
    // Built apart from the header, which needs the counts, size and checksum before the first
    // payload byte.
    Writer payload;
    uint32_t layers = 0, tiles = 0;
    for (int i = 0; i < im.tileCache->getTileCount(); ++i) {
        const dtCompressedTile* t = im.tileCache->getTile(i);
        // Unused slots have no header or data. Skipping them means the counts cover only entries
        // really written.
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
    // bytes is a member of w, so without the move it would be copied on return.
    return std::move(w.bytes);
}

bool NavMesh::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = SaveToMemory();
    if (bytes.empty()) return false;
    // Write beside the target, then rename, so a crash never leaves half a file under the real name.
    const std::string temp = path + ".tmp";
    {
        // The stream lives in its own scope so that the file is closed before it is renamed.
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
    // Until this succeeds a file already under the real name is untouched; on failure only the
    // temporary one is removed.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Navigation: cannot move \"{}\" to \"{}\"", temp, path);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::string& path, const NavProgress& progress) {
    // Opened at the end so that tellg gives the size; the read below seeks back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Navigation: cannot open \"{}\"", path);
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    // Also catches the -1 that tellg returns on failure, and runs before the buffer is allocated.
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
    // LoadFromMemory logs the exact cause; the line after it adds which file it was.
    auto mesh = LoadFromMemory(bytes, progress);
    if (!mesh) Log::Error("Navigation: \"{}\" is not a usable navigation mesh", path);
    return mesh;
}

// Checks run from cheap to costly: magic, version, header fields, payload size, checksum, then the
// entries. Returning null midway lets the unique_ptr drop the partly filled mesh.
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
    // Once ok turns false the && chains stop reading, so one test after the last field covers the
    // whole header.
    bool ok = r.Get(sourceHash) && GetSettings(r, settings);
    for (float& v : grid.origin) ok = ok && r.Get(v) && std::isfinite(v);
    for (float& v : grid.boundsMax) ok = ok && r.Get(v) && std::isfinite(v);
    // Both sides must be positive, and the product is formed in 64 bits so that two large values
    // cannot wrap to a small one.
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
    // An exact match is required, so both a cut file and one with extra bytes stop here, before
    // the hash is computed.
    if (payloadSize != r.Left()) {
        Log::Error("Navigation: the mesh file is {} bytes short or long",
                   static_cast<long long>(payloadSize) - static_cast<long long>(r.Left()));
        return nullptr;
    }
    if (NavFileChecksum(bytes.data() + r.Offset(), r.Left()) != checksum) {
        Log::Error("Navigation: the mesh file is corrupt (checksum mismatch)");
        return nullptr;
    }
    grid.tilesX = tilesX;
    grid.tilesZ = tilesZ;
    const char* headerProblem = NavSettingsProblem(settings);
    if (!headerProblem) headerProblem = NavGridProblem(settings, grid);
    if (headerProblem) {
        Log::Error("Navigation: the mesh file header is damaged ({})", headerProblem);
        return nullptr;
    }
    // The capacity is not stored but derived from the layer count as in the bake, which gives
    // references the same split: 300 layers make 512 tiles, 9 bits, and 8192 polygons each. More
    // tiles than layers cannot be right, as each tile needs its own layer.
    if (layers == 0 || tiles > layers || !NavChooseGridCapacity(static_cast<int>(layers), grid)) {
        Log::Error("Navigation: the mesh file holds {} layers and {} tiles", layers, tiles);
        return nullptr;
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    NavMeshImpl& im = *mesh->impl;
    if (!im.Init(settings, grid)) return nullptr;
    im.defaultCosts = costs;
    im.sourceHash = sourceHash;

    // Each polygon tile is built from the voxel layer at its place, and a rebuild (for an obstacle) replaces
    // the tile there: so layers sit at distinct places and every tile has its layer.
    struct Place {
        // Grid cell and layer number together form the key, since one cell can hold several
        // stacked layers.
        int x, z, layer;
        bool operator<(const Place& o) const { return std::tie(x, z, layer) < std::tie(o.x, o.z, o.layer); }
    };
    std::set<Place> layerPlaces, tilePlaces;
    const uint32_t total = layers + tiles;
    for (uint32_t i = 0; i < total; ++i) {
        const bool isLayer = i < layers;
        uint32_t size = 0;
        // The size is tested before Take uses it, and Take returns null when fewer bytes remain,
        // so both cases end in the same error.
        const uint8_t* src = r.Get(size) && size > 0 && size <= MaxBlobBytes ? r.Take(size) : nullptr;
        if (!src) {
            Log::Error("Navigation: entry {} of the mesh file is cut short", i);
            return nullptr;
        }
        // The library releases this buffer with its own allocator, so it must come from dtAlloc.
        // The copy also gives the headers aligned memory, which a position in the file does not.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            Log::Error("Navigation: out of memory loading the mesh");
            return nullptr;
        }
        std::memcpy(data, src, size);
        // Must run before the casts below, which read header fields straight from the buffer.
        const char* problem =
            isLayer ? NavLayerProblem(data, size, settings, grid) : NavTileProblem(data, size, settings, grid);
        if (!problem) {
            Place at{};
            if (isLayer) {
                const auto* h = reinterpret_cast<const dtTileCacheLayerHeader*>(data);
                at = {h->tx, h->ty, h->tlayer};
                if (!layerPlaces.insert(at).second) problem = "a second layer at the same place";
            } else {
                const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
                at = {h->x, h->y, h->layer};
                // Works because layers come first in the file, so layerPlaces is complete when the
                // first tile arrives.
                if (!layerPlaces.count(at)) problem = "no voxel layer at its place";
                else if (!tilePlaces.insert(at).second) problem = "a second tile at the same place";
            }
        }
        // A problem found above skips addTile. On success the library owns the buffer through the
        // free-data flag; otherwise it is still ours and is freed below.
        const bool added =
            !problem &&
            (isLayer
                 ? dtStatusSucceed(
                       im.tileCache->addTile(data, static_cast<int>(size), DT_COMPRESSEDTILE_FREE_DATA, nullptr))
                 : dtStatusSucceed(im.navMesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr)));
        if (!added) {
            dtFree(data);
            Log::Error("Navigation: {} {} of the mesh file is invalid ({})", isLayer ? "layer" : "tile", i,
                       problem ? problem : "the library refused it");
            return nullptr;
        }
        // Reports after every 64th entry and after the last: with 100 entries that is at 0.64 and
        // 1.0.
        if (progress && (i % 64 == 63 || i + 1 == total))
            progress(static_cast<float>(i + 1) / static_cast<float>(total));
    }
    // The payload size already matched, so bytes left here mean the counts in the header are lower
    // than what the payload holds.
    if (r.Left() != 0) {
        Log::Error("Navigation: the mesh file has {} bytes past its last tile", r.Left());
        return nullptr;
    }
    return mesh;
}

}  // namespace Engine
