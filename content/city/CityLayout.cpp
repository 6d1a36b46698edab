/*
 * Flattens a layout into one run of bytes and reduces these to a 64-bit hash. Writer appends plain
 * values to a growing vector, SerializeLayout feeds it the layout's fields in a fixed order, and
 * LayoutHash runs over the result. The navmesh key is built on that hash, so changing the order,
 * the width or the set of fields written here gives baked files new names.
 */
#include "content/city/CityLayout.h"

#include <cstring>

namespace Content::City {
namespace {

class Writer {
public:
    std::vector<uint8_t> bytes;

    // Copies memory as it stands, so numbers come out in the machine's byte order. Structs are
    // written member by member rather than passed here whole, which keeps their padding bytes out
    // of the hash.
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void U64(uint64_t v) { Raw(&v, sizeof v); }
    void I32(int v) {
        int32_t x = v;
        Raw(&x, sizeof x);
    }
    void U8(uint8_t v) { Raw(&v, 1); }
    void F(float v) { Raw(&v, sizeof v); }
    void V(const Engine::Vec3& v) {
        F(v.x);
        F(v.y);
        F(v.z);
    }
    // The length goes first, so the pairs "ab", "c" and "a", "bc" give different bytes.
    void S(const std::string& s) {
        U64(s.size());
        Raw(s.data(), s.size());
    }
    void Box(const CityBox& b) {
        V(b.centre);
        V(b.halfExtents);
        F(b.yaw);
    }
    // Writes the count before the elements, so an empty list still leaves eight zero bytes and
    // neighbouring lists cannot run into each other.
    template <class T, class Fn>
    void List(const std::vector<T>& v, Fn fn) {
        U64(v.size());
        for (const T& x : v) fn(x);
    }
};

}  // namespace

// Searches linearly and returns the first marker of that name, or null. The pointer aims into
// markers, so it lasts only until that vector changes.
const Marker* CityLayout::FindMarker(const std::string& name) const {
    for (const Marker& m : markers)
        if (m.name == name) return &m;
    return nullptr;
}

std::vector<uint8_t> SerializeLayout(const CityLayout& c) {
    Writer w;
    w.U64(c.seed);
    // Having the version in the bytes changes the hash on a bump even where the layout came out
    // the same.
    w.I32(static_cast<int>(GeneratorVersion));
    w.F(c.halfSize);
    w.F(c.roadWidth);
    w.F(c.pavementWidth);
    w.F(c.nodeHeight);
    w.F(c.kerbHeight);
    w.List(c.roadLinesX, [&](float f) { w.F(f); });
    w.List(c.roadLinesZ, [&](float f) { w.F(f); });
    w.List(c.streets, [&](const Street& s) {
        w.S(s.name);
        w.List(s.centreLine, [&](const Engine::Vec3& p) { w.V(p); });
        w.F(s.width);
        w.I32(s.fromJunction);
        w.I32(s.toJunction);
        w.I32(s.graphPath);
    });
    w.List(c.surfaces, [&](const Surface& s) {
        w.U8(static_cast<uint8_t>(s.kind));
        for (const auto& p : s.corners) w.V(p);
    });
    w.List(c.buildings, [&](const Building& b) {
        w.S(b.name);
        w.U8(static_cast<uint8_t>(b.use));
        w.Box(b.box);
        w.V(b.colour);
        w.U8(b.notClimb);
        w.I32(b.block);
        w.I32(b.standsOn);
        w.V(b.front);
    });
    w.List(c.notClimbZones, [&](const CityBox& b) { w.Box(b); });
    w.List(c.props, [&](const Prop& p) {
        w.U8(static_cast<uint8_t>(p.kind));
        w.V(p.position);
        w.F(p.yaw);
        w.U8(p.breakable);
    });
    w.List(c.garages, [&](const Garage& g) {
        w.I32(g.number);
        w.S(g.name);
        w.Box(g.shell);
        w.List(g.walls, [&](const CityBox& b) { w.Box(b); });
        w.Box(g.door);
        w.V(g.doorOpenPosition);
        w.Box(g.interior);
        w.Box(g.controlZone);
        w.V(g.vehicleSpawnPosition);
        w.F(g.yaw);
    });
    w.List(c.taxiSpots, [&](const TaxiSpotPlace& t) {
        w.S(t.name);
        w.V(t.spotPosition);
        w.V(t.waiterPosition);
        w.F(t.waiterYaw);
        w.U8(t.hospital);
    });
    w.List(c.pickups, [&](const PickupPlace& p) {
        w.U8(static_cast<uint8_t>(p.kind));
        w.V(p.position);
        w.I32(p.value);
    });
    w.List(c.coins, [&](const Engine::Vec3& p) { w.V(p); });
    w.List(c.markers, [&](const Marker& m) {
        w.S(m.name);
        w.S(m.tag);
        w.V(m.position);
        w.F(m.yaw);
        w.V(m.zoneHalfExtents);
    });
    w.List(c.heliCircuit, [&](const Engine::Vec3& p) { w.V(p); });
    w.List(c.seaWalls, [&](const CityBox& b) { w.Box(b); });
    const RoadGraph& g = c.graph;
    w.List(g.nodes, [&](const GraphNode& n) {
        w.I32(n.id);
        w.V(n.position);
        w.I32(n.path);
        w.I32(n.previous);
        w.I32(n.next);
        w.I32(n.previousJunction);
        w.I32(n.nextJunction);
        w.F(n.widthDistance);
        w.U8(n.twoWay);
        w.U8(n.onCurve);
        w.S(n.name);
    });
    w.List(g.paths, [&](const GraphPath& p) {
        w.S(p.name);
        w.List(p.nodes, [&](int id) { w.I32(id); });
    });
    w.List(g.junctions, [&](const GraphJunction& j) {
        w.I32(j.id);
        w.S(j.name);
        w.V(j.position);
        w.List(j.entrances, [&](const JunctionEntrance& e) {
            w.I32(e.node);
            w.I32(e.wayMode);
        });
        w.U8(j.signals);
        w.List(j.phaseMasks, [&](int m) { w.I32(m); });
        w.F(j.greenTime);
    });
    // A member of a local object is not moved on return by itself; without std::move the whole
    // buffer would be copied.
    return std::move(w.bytes);
}

uint64_t LayoutHash(const CityLayout& layout) {
    std::vector<uint8_t> bytes = SerializeLayout(layout);
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        // Xor before multiply, wrapping modulo 2^64, makes a byte's position count as well as its
        // value.
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace Content::City
