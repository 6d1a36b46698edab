/*
 * Fills a city that already has its streets, working on the flat x/z plane with axis-aligned
 * rectangles. One short-lived planner derives the blocks from the road lines, samples the street
 * centre lines, and then runs its placement stages in a fixed order, appending results to the
 * layout. Stages cooperate through shared state: the list of reserved rectangles, the open blocks,
 * and the buildings and props already in the layout, which later stages test before they add
 * something. A single random generator feeds the stages, so adding, removing or reordering a draw
 * changes what is placed after it.
 */
#include "content/city/BlockPlanner.h"

#include "content/city/Polyline.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Content::City {
namespace {

using Engine::Vec3;

// Ground-plane rectangle with x0 <= x1 and z0 <= z1 expected by the tests below. The y of a point
// is ignored throughout, so two things at different heights over the same spot count as being in
// the same place.
struct Rect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float W() const { return x1 - x0; }
    float D() const { return z1 - z0; }
    Vec3 Centre() const { return {(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f}; }
    // The margin is a required gap and is applied once, not once per rectangle. The comparisons
    // are strict, so with m = 0 rectangles that share an edge do not overlap, whereas Contains
    // counts points on the edge as inside.
    bool Overlaps(const Rect& o, float m = 0.0f) const {
        return x0 - m < o.x1 && o.x0 < x1 + m && z0 - m < o.z1 && o.z0 < z1 + m;
    }
    bool Contains(const Vec3& p, float m = 0.0f) const {
        return p.x >= x0 - m && p.x <= x1 + m && p.z >= z0 - m && p.z <= z1 + m;
    }
    // A negative margin grows the rectangle, which the helipad uses to reserve space around
    // itself.
    Rect Shrunk(float m) const { return {x0 + m, z0 + m, x1 - m, z1 - m}; }
    // Zero for a point inside or on the edge. Outside, each axis contributes only the amount by
    // which the point lies beyond the nearer side.
    float DistanceTo(const Vec3& p) const {
        float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
        float dz = std::max({z0 - p.z, 0.0f, p.z - z1});
        return std::sqrt(dx * dx + dz * dz);
    }
};

// World-axis footprint of a box, with the x and z extents exchanged for quarter turns. Yaw 90
// gives 135, above 90, so they swap; yaw 180 gives 225, which wraps to 45, so they stay; yaw 270
// wraps to 135 and swaps again.
Rect RectOf(const CityBox& b) {
    // City boxes are turned by multiples of 90 degrees only.
    bool swapped = std::fmod(std::abs(b.yaw) + 45.0f, 180.0f) > 90.0f;
    float hx = swapped ? b.halfExtents.z : b.halfExtents.x;
    float hz = swapped ? b.halfExtents.x : b.halfExtents.z;
    return {b.centre.x - hx, b.centre.z - hz, b.centre.x + hx, b.centre.z + hz};
}

// y0 is the underside of the box, not its centre. A tower can therefore be stacked by passing the
// height of the building below it.
CityBox BoxOf(const Rect& r, float y0, float height) {
    CityBox b;
    b.centre = {(r.x0 + r.x1) * 0.5f, y0 + height * 0.5f, (r.z0 + r.z1) * 0.5f};
    b.halfExtents = {r.W() * 0.5f, height * 0.5f, r.D() * 0.5f};
    return b;
}

// Yaw 0 looks along +z and 90 along +x, hence atan2 with x first. Code that builds a direction
// from an angle must match this with sin for x and cos for z.
float YawOf(const Vec3& d) { return Engine::Repeat(std::atan2(d.x, d.z) * Engine::Rad2Deg, 360.0f); }

// The side of a block that faces a street: a point on the block edge and the directions out of the block
// (towards the street) and along the edge.
struct Frontage {
    // The middle of the block edge, so an offset of 0 along it is the centre of that side. Outward
    // offsets are positive over the pavement and negative inside the block.
    Vec3 origin{0.0f};
    Vec3 out{0.0f};
    Vec3 along{0.0f};
    float Yaw() const { return YawOf(out); }
    Vec3 At(float a, float o, float y = 0.0f) const { return origin + along * a + out * o + Vec3(0, y, 0); }
    // A footprint: `w` along the edge centred at a, from o0 to o1 outwards (o1 > o0).
    Rect Area(float a, float w, float o0, float o1) const {
        // The two opposite corners are sorted because out and along can point in negative
        // directions. Without that, a west or south front would give a rectangle with x0 > x1 or
        // z0 > z1, and the overlap tests would fail.
        Vec3 p = At(a - w * 0.5f, o0), q = At(a + w * 0.5f, o1);
        return {std::min(p.x, q.x), std::min(p.z, q.z), std::max(p.x, q.x), std::max(p.z, q.z)};
    }
};

enum Side { West = 0, South = 1, East = 2, North = 3 };

// Positive along runs north on the west side, east on the south side, south on the east side and
// west on the north side. Check this before choosing the sign of an offset: -16 on a north side
// means 16 m to the east.
Frontage FrontOf(const Rect& block, int side) {
    Vec3 c = block.Centre();
    switch (side) {
        case West: return {{block.x0, 0, c.z}, {-1, 0, 0}, {0, 0, 1}};
        case South: return {{c.x, 0, block.z0}, {0, 0, -1}, {1, 0, 0}};
        case East: return {{block.x1, 0, c.z}, {1, 0, 0}, {0, 0, -1}};
        default: return {{c.x, 0, block.z1}, {0, 0, 1}, {-1, 0, 0}};
    }
}

class Planner {
public:
    // Derives the working widths, the street samples and the block rectangles that the stages rely
    // on. The road lines in x are used for z as well, so the grid is square and both directions
    // share the same spacing.
    Planner(const BlockPlanner& config, CityLayout& city, Engine::Random& random) : cfg(config), c(city), r(random) {
        hw = c.roadWidth * 0.5f;
        pw = c.pavementWidth;
        kerbSide = hw + pw;  // distance from a centre line to the inner edge of its pavement
        for (const Street& s : c.streets) {
            Polyline line(s.centreLine);
            // The end point is added separately because a length that is not a whole number of
            // metres would otherwise leave the last stretch without a sample.
            for (float d = 0.0f; d <= line.Length(); d += 1.0f) samples.push_back(line.PointAt(d));
            samples.push_back(line.Points().back());
        }
        const auto& L = c.roadLinesX;
        for (size_t j = 0; j + 1 < L.size(); ++j)
            for (size_t i = 0; i + 1 < L.size(); ++i)
                blocks.push_back({L[i] + kerbSide, L[j] + kerbSide, L[i + 1] - kerbSide, L[j + 1] - kerbSide});
        blocksPerRow = static_cast<int>(L.size()) - 1;
    }

    // Specials go first to claim their ground and to record the hospital front for the taxi spots.
    // Buildings must exist before furniture and pick-ups test against them, and props before
    // pick-ups and coins keep their distance from them. Rooftop coins also need the finished
    // building list.
    void Run() {
        PlaceSpecials();
        PlaceTaxiSpots();
        PlaceBuildings();
        PlaceStreetFurniture();
        PlacePickups();
        PlaceCoins();
        PlaceEdge();
        PlaceHeliCircuit();
    }

private:
    const BlockPlanner& cfg;
    CityLayout& c;
    Engine::Random& r;
    // Starting values only; the constructor replaces these three from the layout.
    float hw = 6.5f, pw = 4.0f, kerbSide = 10.5f;
    std::vector<Vec3> samples;  // street centre lines every metre
    std::vector<Rect> blocks;
    int blocksPerRow = 5;
    std::vector<Rect> reserved;   // specials, their yards and zones: no plain building or furniture
    std::vector<int> openBlocks;  // blocks kept free of plain buildings
    // Set by PlaceSpecials and read again when the park and plaza are furnished and when coins are
    // placed.
    Rect parkRect, plazaRect;

    // There is no range check. PlaceSpecials reaches two blocks either side of the middle one, so
    // the grid needs at least five blocks a side.
    const Rect& Block(int bi, int bj) const { return blocks[static_cast<size_t>(bj * blocksPerRow + bi)]; }
    int BlockIndex(int bi, int bj) const { return bj * blocksPerRow + bi; }

    // Nearest street centre line to any point of the rect.
    float StreetDistance(const Rect& rect) const {
        // Measures to the nearest one-metre sample rather than to the line itself, so the result
        // can be slightly too long: a point 10.5 m from a straight street may read up to about
        // 10.51. Returns 1e30 when there are no samples.
        float best = 1e30f;
        for (const Vec3& p : samples) best = std::min(best, rect.DistanceTo(p));
        return best;
    }
    float StreetDistance(const Vec3& p) const {
        float best = 1e30f;
        for (const Vec3& q : samples) best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
        return best;
    }
    bool Reserved(const Rect& rect, float margin) const {
        for (const Rect& x : reserved)
            if (rect.Overlaps(x, margin)) return true;
        return false;
    }
    bool Reserved(const Vec3& p, float margin) const {
        for (const Rect& x : reserved)
            if (x.Contains(p, margin)) return true;
        return false;
    }
    // Tests footprints only, so a point above a roof also counts as inside. Garages are kept in
    // their own list and have to be checked separately.
    bool InsideBuilding(const Vec3& p, float margin) const {
        for (const Building& b : c.buildings)
            if (RectOf(b.box).Contains(p, margin)) return true;
        for (const Garage& g : c.garages)
            if (RectOf(g.shell).Contains(p, margin)) return true;
        return false;
    }

    // The same small shift is added to all three channels, changing brightness more than hue. Each
    // call uses two random draws, even where the caller then overwrites the colour.
    Vec3 Colour() {
        static const Vec3 palette[] = {{0.78f, 0.74f, 0.66f}, {0.62f, 0.64f, 0.68f}, {0.74f, 0.58f, 0.48f},
                                       {0.55f, 0.60f, 0.66f}, {0.85f, 0.80f, 0.70f}, {0.50f, 0.52f, 0.55f},
                                       {0.70f, 0.66f, 0.58f}, {0.60f, 0.48f, 0.42f}};
        Vec3 base = palette[r.Range(0, 8)];
        float j = r.Range(-0.04f, 0.04f);
        return glm::clamp(base + Vec3(j), Vec3(0.0f), Vec3(1.0f));
    }

    // Leaving out the half extents gives a plain point; AddZone passes real ones to make a volume.
    void AddMarker(std::string name, std::string tag, Vec3 p, float yaw, Vec3 half = Vec3(0.0f)) {
        Marker m;
        m.name = std::move(name);
        m.tag = std::move(tag);
        m.position = p;
        m.yaw = yaw;
        m.zoneHalfExtents = half;
        c.markers.push_back(m);
    }
    void AddZone(std::string name, std::string tag, const Rect& rect, float height, float yaw = 0.0f) {
        AddMarker(std::move(name), std::move(tag), rect.Centre() + Vec3(0, height * 0.5f, 0), yaw,
                  {rect.W() * 0.5f, height * 0.5f, rect.D() * 0.5f});
    }
    // The returned reference points into the buildings vector and is only good until the next
    // building is appended. Callers finish setting fields through it first, or keep an index
    // instead.
    Building& AddBuilding(std::string name, BuildingUse use, const Rect& foot, float height, int block) {
        Building b;
        b.name = std::move(name);
        b.use = use;
        b.box = BoxOf(foot, 0.0f, height);
        b.colour = Colour();
        b.block = block;
        c.buildings.push_back(b);
        return c.buildings.back();
    }

    // along is the offset from the middle of the chosen side, in the direction FrontOf gives that
    // side.
    struct Candidate {
        int bi, bj, side;
        float along;
    };
    // The first candidate frontage whose footprint keeps clear of the streets and of earlier specials.
    bool Choose(const std::vector<Candidate>& list, float width, float depth, Candidate& chosen, Frontage& f) {
        // Candidates are tried in list order, so they run from most to least preferred. The tested
        // area reaches from the back wall to 0.5 m inside the block edge, so the front yard must
        // be clear too: with setback 4 and depth 22 it spans -26 to -0.5. On failure the output
        // arguments are left untouched.
        for (const Candidate& k : list) {
            Frontage fr = FrontOf(Block(k.bi, k.bj), k.side);
            Rect foot = fr.Area(k.along, width, -cfg.setback - depth, -0.5f);
            if (StreetDistance(foot) < kerbSide - 0.01f || Reserved(foot, 2.0f)) continue;
            chosen = k;
            f = fr;
            return true;
        }
        return false;
    }

    void Special(const char* name, BuildingUse use, const std::vector<Candidate>& list, float w, float d, float h,
                 Frontage& f, Candidate& k) {
        if (!Choose(list, w, d, k, f)) {
            // With no free site the building still goes up at the first candidate, without regard
            // to what it overlaps, so that the markers placed after this call have a front to
            // refer to. The list must not be empty.
            Engine::Log::Error("City: no room for {}.", name);
            k = list.front();
            f = FrontOf(Block(k.bi, k.bj), k.side);
        }
        Rect foot = f.Area(k.along, w, -cfg.setback - d, -cfg.setback);
        Building& b = AddBuilding(name, use, foot, h, BlockIndex(k.bi, k.bj));
        b.front = f.out;
        // This only sets the flag. The zones that act on it are built at the end of
        // PlaceBuildings, together with those of plain buildings.
        b.notClimb = use == BuildingUse::Hospital || use == BuildingUse::PoliceStation || use == BuildingUse::GunShop;
        // The claim runs 1 m past the sides and back and out to the kerb, which keeps furniture
        // off the pavement in front of the entrance. For the 38 by 22 m hospital it is 40 m wide,
        // from 27 m inside the edge to 4 m outside it.
        reserved.push_back(f.Area(k.along, w + 2.0f, -cfg.setback - d - 1.0f, pw));
    }

    void PlaceSpecials() {
        const int mid = blocksPerRow / 2;  // 2 for five blocks a side
        // The central plaza with the player's start, and the park north-west of it.
        plazaRect = Block(mid, mid);
        openBlocks.push_back(BlockIndex(mid, mid));
        // Claimed before any special is chosen, since Choose only knows about rectangles already
        // in this list.
        reserved.push_back(plazaRect);
        {
            Frontage f = FrontOf(plazaRect, South);
            // On the pavement in front of the plaza, looking east down the open street along it.
            AddMarker("PlayerInitPosition", "PlayerInitPosition", f.At(0.0f, pw * 0.5f), YawOf(f.along));
            Vec3 pc = plazaRect.Centre();
            Rect fountain{pc.x - 4.0f, pc.z - 4.0f, pc.x + 4.0f, pc.z + 4.0f};
            // Stored as a plain building so that InsideBuilding sees it. At 1 m high it stays
            // below the 8 m that PlaceCoins asks of a roof.
            Building& b = AddBuilding("Fountain", BuildingUse::Plain, fountain, 1.0f, BlockIndex(mid, mid));
            b.colour = {0.75f, 0.75f, 0.78f};
        }
        parkRect = Block(mid - 1, mid + 1);
        openBlocks.push_back(BlockIndex(mid - 1, mid + 1));
        reserved.push_back(parkRect);
        {
            Surface s;
            s.kind = SurfaceKind::Grass;
            Rect p = parkRect;
            // Surface corners go round in the same order for each quad here. Their heights differ
            // slightly, grass 0.035, pad 0.04 and paint 0.05, so the paint lies above the pad
            // instead of in the same plane.
            Vec3 q[4] = {{p.x0, 0.035f, p.z0}, {p.x1, 0.035f, p.z0}, {p.x1, 0.035f, p.z1}, {p.x0, 0.035f, p.z1}};
            for (int i = 0; i < 4; ++i) s.corners[i] = q[i];
            c.surfaces.push_back(s);
            AddMarker("Park", "", parkRect.Centre(), 0.0f);
        }
        // The helipad: a plaza north of the centre with the parked helicopter's place.
        {
            Rect block = Block(mid, mid + 1);
            Vec3 pc = block.Centre();
            Rect pad{pc.x - 10.0f, pc.z - 10.0f, pc.x + 10.0f, pc.z + 10.0f};
            // Grows the 20 m pad to a 44 m square. The block is not added to openBlocks, so plain
            // buildings may still fill the remainder of it outside this square.
            reserved.push_back(pad.Shrunk(-12.0f));
            Surface s;
            s.kind = SurfaceKind::Helipad;
            Vec3 q[4] = {
                {pad.x0, 0.04f, pad.z0}, {pad.x1, 0.04f, pad.z0}, {pad.x1, 0.04f, pad.z1}, {pad.x0, 0.04f, pad.z1}};
            for (int i = 0; i < 4; ++i) s.corners[i] = q[i];
            c.surfaces.push_back(s);
            // The "H" painted on the pad.
            const Rect marks[3] = {{pc.x - 5.0f, pc.z - 6.0f, pc.x - 3.5f, pc.z + 6.0f},
                                   {pc.x + 3.5f, pc.z - 6.0f, pc.x + 5.0f, pc.z + 6.0f},
                                   {pc.x - 3.5f, pc.z - 0.75f, pc.x + 3.5f, pc.z + 0.75f}};
            // The two uprights and the crossbar meet at 3.5 m either side of the centre without
            // overlapping, so no two painted quads cover the same spot at the same height.
            for (const Rect& m : marks) {
                Surface mark;
                mark.kind = SurfaceKind::LaneMark;
                Vec3 mq[4] = {{m.x0, 0.05f, m.z0}, {m.x1, 0.05f, m.z0}, {m.x1, 0.05f, m.z1}, {m.x0, 0.05f, m.z1}};
                for (int i = 0; i < 4; ++i) mark.corners[i] = mq[i];
                c.surfaces.push_back(mark);
            }
            AddMarker("Helipad", "", pc, 0.0f);
            AddMarker("HelicopterParking", "", pc + Vec3(0, 0.05f, 0), 180.0f);
            // The flying helicopter's floor: an invisible slab over the whole island that keeps it out
            // of the streets; the helicopter hides it to land.
            float h = c.halfSize;
            // A half height of 0.5 about 13.5 makes the slab fill 13 to 14 m.
            AddMarker("HeliGroundCollider", "HeliGroundCollider", {0.0f, 13.5f, 0.0f}, 0.0f, {h, 0.5f, h});
        }

        Frontage f;
        // Each Special call overwrites f and k, so the markers that belong to a building must be
        // added before the next call.
        Candidate k{};
        Special("Hospital", BuildingUse::Hospital,
                {{mid + 1, mid - 1, North, 0.0f}, {mid + 1, mid - 1, West, 0.0f}, {mid + 2, mid, South, 0.0f}}, 38.0f,
                22.0f, 16.0f, f, k);
        // Placed at the middle of the side, which matches the building because the hospital
        // candidates all have an offset of 0. A candidate with another offset would need k.along
        // here.
        AddMarker("HospitalSpawnPosition", "HospitalSpawnPosition", f.At(0.0f, -2.0f), f.Yaw());
        // Kept for PlaceTaxiSpots, as f and k are about to be reused.
        hospitalFront = f;
        hospitalAlong = k.along;

        Special("PoliceStation", BuildingUse::PoliceStation,
                {{mid - 1, mid - 1, East, 0.0f}, {mid - 1, mid - 1, North, 0.0f}, {mid - 2, mid - 1, East, 0.0f}},
                30.0f, 20.0f, 12.0f, f, k);
        AddMarker("PoliceSpawnPosition", "PoliceSpawnPosition", f.At(0.0f, -2.0f), f.Yaw());

        Special("GunShop", BuildingUse::GunShop,
                {{mid, mid - 1, North, -16.0f}, {mid, mid - 1, West, 0.0f}, {mid, mid - 2, North, 0.0f}}, 16.0f, 12.0f,
                7.0f, f, k);
        // Reaches from 0.5 m in front of the facade, across the yard and 2 m onto the pavement:
        // -3.5 to 2 with the default setback.
        AddZone("GunShopZone", "", f.Area(k.along, 8.0f, -cfg.setback + 0.5f, 2.0f), 3.0f, f.Yaw());
        AddMarker("GunShopItems", "", f.At(k.along, -cfg.setback + 1.0f), f.Yaw());

        // The 14 m front is shared between two uses. The zone covers offsets -6 to 0 and the dress
        // stand sits at +3, so the stand is outside the zone.
        Special("ClothesShop", BuildingUse::ClothesShop,
                {{mid + 1, mid, West, 14.0f}, {mid + 1, mid, South, 0.0f}, {mid + 1, mid + 1, West, 0.0f}}, 14.0f,
                12.0f, 6.0f, f, k);
        AddZone("ClothesShopZone", "", f.Area(k.along - 3.0f, 6.0f, -cfg.setback + 0.5f, 2.0f), 3.0f, f.Yaw());
        Vec3 stand = f.At(k.along + 3.0f, -cfg.setback + 1.5f);
        AddMarker("DressStand", "", stand, f.Yaw());
        // Both cameras stand out in front and face back along -out at the stand: one 4 m away for
        // the full figure, one 1.6 m away and higher for the head.
        AddMarker("DressStandWholeBodyCamera", "", stand + f.out * 4.0f + Vec3(0, 1.2f, 0), YawOf(-f.out));
        AddMarker("DressStandHeadCamera", "", stand + f.out * 1.6f + Vec3(0, 1.7f, 0), YawOf(-f.out));

        std::vector<std::vector<Candidate>> garageSites = {
            {{mid - 1, mid, East, -15.0f}, {mid - 1, mid, South, 0.0f}, {mid - 2, mid, East, 0.0f}},
            {{mid + 1, mid + 1, South, 15.0f}, {mid + 1, mid + 1, East, 0.0f}, {mid + 2, mid + 1, South, 0.0f}},
            {{mid - 2, mid - 1, North, 0.0f}, {mid - 2, mid - 1, East, 10.0f}, {mid - 2, mid - 2, North, 0.0f}},
            {{mid + 2, mid + 1, West, -10.0f}, {mid + 2, mid + 2, South, 0.0f}, {mid + 2, mid - 1, West, 0.0f}},
        };
        // The position in the list becomes the garage number, so reordering the sites renumbers
        // the garages.
        for (int g = 0; g < 4; ++g) PlaceGarage(g, garageSites[static_cast<size_t>(g)]);
    }

    Frontage hospitalFront;
    float hospitalAlong = 0.0f;

    // Finds a site much as Choose does, but with room for the sliding door, then describes the
    // garage as separate boxes for shell, walls, door and zones. Offsets are relative to the block
    // edge: the front is at -0.5 and the back at -8.5.
    void PlaceGarage(int number, const std::vector<Candidate>& sites) {
        const float width = 6.0f, depth = 8.0f, height = 4.0f, wall = 0.3f, front = 0.5f;
        Candidate k{};
        Frontage f;
        bool found = false;
        for (const Candidate& s : sites) {
            Frontage fr = FrontOf(Block(s.bi, s.bj), s.side);
            // The garage covers -3 to 3 along the edge and the tested strip -3.5 to 9.5. The extra
            // length lies on the positive side, where the door goes: moved by 5.8 m, the 5.4 m
            // door covers 3.1 to 8.5.
            Rect room = fr.Area(s.along + width * 0.5f, width * 2.0f + 1.0f, -front - depth, -0.1f);
            if (StreetDistance(room) < kerbSide - 0.01f || Reserved(room, 1.0f)) continue;
            k = s;
            f = fr;
            found = true;
            break;
        }
        if (!found) {
            Engine::Log::Error("City: no room for garage {}.", number);
            k = sites.front();
            f = FrontOf(Block(k.bi, k.bj), k.side);
        }
        Garage g;
        g.number = number;
        g.name = fmt::format("Garage {}", number);
        g.yaw = f.Yaw();
        auto box = [&](float a, float w, float o0, float o1, float y0, float h) {
            return BoxOf(f.Area(a, w, o0, o1), y0, h);
        };
        float a = k.along, back = -front - depth;
        g.shell = box(a, width, back, -front, 0.0f, height);
        g.walls.push_back(box(a, width, back, back + wall, 0.0f, height));                         // back
        // Shifted inwards by half the wall thickness so that the outer face is flush with the
        // shell.
        g.walls.push_back(box(a - width * 0.5f + wall * 0.5f, wall, back, -front, 0.0f, height));  // side
        g.walls.push_back(box(a + width * 0.5f - wall * 0.5f, wall, back, -front, 0.0f, height));  // side
        g.walls.push_back(box(a, width, back, -front, height - wall, wall));                       // roof
        // Fills the gap between the top of the door at 3.4 m and the underside of the roof at 3.7
        // m. A change to the 0.6 here must be repeated in the door height.
        g.walls.push_back(box(a, width, -front - wall, -front, height - 0.6f, 0.6f - wall));       // lintel
        // Closed, the door is flush with the front at -0.5. Open, it is also moved 0.25 m
        // outwards, to between -0.45 and -0.25, so it clears the front plane by 5 cm while
        // sliding.
        g.door = box(a, width - 2.0f * wall, -front - 0.2f, -front, 0.0f, height - 0.6f);
        // The door slides sideways along its track, in front of the wall beside the garage.
        g.doorOpenPosition = g.door.centre + f.along * (width - 0.2f) + f.out * 0.25f;
        // Kept 0.1 m off the back wall, side walls and roof, and ending at the inner face of the
        // lintel at -0.8, so the volume does not cut into the walls.
        g.interior = box(a, width - 2.0f * wall - 0.2f, back + wall + 0.1f, -front - 0.3f, 0.0f, height - wall - 0.1f);
        g.controlZone = box(a, width + 2.0f, -front, pw - 0.5f, 0.0f, 3.0f);
        // Works out to -4.5, the midpoint between back and front, and 0.5 m above the ground.
        g.vehicleSpawnPosition = f.At(a, back * 0.5f - front * 0.5f, 0.5f);
        c.garages.push_back(g);
        // Covers the door's travel as well as the garage, and the pavement out to the kerb, so
        // nothing is placed in the driveway.
        reserved.push_back(f.Area(a + width * 0.5f, width * 2.0f + 1.0f, back - 1.0f, pw));
    }

    void PlaceTaxiSpots() {
        const int count = cfg.taxiSpotCount;
        size_t n = c.streets.size();
        for (int k = 0; k < count; ++k) {
            for (int attempt = 0; attempt < 12; ++attempt) {
                // Spreads the spots evenly over the street list, adds a jitter of 0 to 3, and
                // jumps seven streets on for each retry. With 24 streets and 12 spots, k = 5
                // starts at 10; jitter 2 on the second attempt gives 19. At least one street is
                // required when count is positive.
                size_t idx = (static_cast<size_t>(k) * n / static_cast<size_t>(count) +
                              static_cast<size_t>(r.Range(0, 4)) + static_cast<size_t>(attempt) * 7) %
                             n;
                Polyline line(c.streets[idx].centreLine);
                float sign = r.Range(0, 2) == 0 ? -1.0f : 1.0f;
                float s = line.Length() * r.Range(0.35f, 0.65f);
                Vec3 spot = line.OffsetAt(s, sign * (hw + 0.6f));
                Vec3 waiter = line.OffsetAt(s, sign * (hw + 2.5f));
                // The waiter stands hw + 2.5 from its own street, so the distance test is there
                // for places where another street or a bend comes closer.
                if (Reserved(spot, 3.0f) || Reserved(waiter, 3.0f) || StreetDistance(waiter) < hw + 2.0f) continue;
                bool crowded = false;
                for (const TaxiSpotPlace& t : c.taxiSpots)
                    crowded = crowded || glm::distance(t.spotPosition, spot) < 40.0f;
                if (crowded) continue;
                TaxiSpotPlace t;
                // Numbered by the spots placed so far, so the names stay consecutive when a spot
                // finds no place in its 12 attempts and is dropped.
                t.name = fmt::format("TaxiSpot {}", c.taxiSpots.size());
                t.spotPosition = spot;
                t.waiterPosition = waiter;
                t.waiterYaw = YawOf(spot - waiter);
                c.taxiSpots.push_back(t);
                reserved.push_back(Rect{spot.x - 1.5f, spot.z - 1.5f, spot.x + 1.5f, spot.z + 1.5f});
                break;
            }
        }
        // Added outside the loop and on top of the configured count. It lies on the pavement the
        // hospital has reserved, so the checks above would reject it; that same reservation keeps
        // furniture away from it.
        TaxiSpotPlace h;
        h.name = "HospitalSpot";
        h.hospital = true;
        h.spotPosition = hospitalFront.At(hospitalAlong + 8.0f, pw - 0.6f);
        h.waiterPosition = hospitalFront.At(hospitalAlong + 8.0f, pw - 2.5f);
        h.waiterYaw = hospitalFront.Yaw();
        c.taxiSpots.push_back(h);
    }

    // Cuts a rectangle in two recursively until neither side can give two lots of minLot, or, from
    // the third level on, stops early with a 30% chance. This yields lots of mixed sizes.
    void Split(const Rect& rect, int depth, std::vector<Rect>& out) {
        bool canX = rect.W() >= 2.0f * cfg.minLot, canZ = rect.D() >= 2.0f * cfg.minLot;
        if ((!canX && !canZ) || (depth >= 2 && r.Value() < 0.3f)) {
            out.push_back(rect);
            return;
        }
        // The longer side is cut, with a coin toss for squares, unless only one side is long
        // enough.
        bool alongX = canX && (!canZ || rect.W() > rect.D() || (rect.W() == rect.D() && r.Range(0, 2) == 0));
        float lo = alongX ? rect.x0 : rect.z0, hi = alongX ? rect.x1 : rect.z1;
        float cut = lo + (hi - lo) * r.Range(0.35f, 0.65f);
        // Keeps both halves at least minLot wide. A 40 m side would be cut between 14 and 26; with
        // minLot 17 that narrows to 17 to 23. The length test above guarantees that the lower
        // limit does not pass the upper one.
        cut = std::clamp(cut, lo + cfg.minLot, hi - cfg.minLot);
        Rect a = rect, b = rect;
        if (alongX) {
            a.x1 = cut;
            b.x0 = cut;
        } else {
            a.z1 = cut;
            b.z0 = cut;
        }
        Split(a, depth + 1, out);
        Split(b, depth + 1, out);
    }

    void PlaceBuildings() {
        for (int bj = 0; bj < blocksPerRow; ++bj)
            for (int bi = 0; bi < blocksPerRow; ++bi) {
                int index = BlockIndex(bi, bj);
                if (std::find(openBlocks.begin(), openBlocks.end(), index) != openBlocks.end()) continue;
                std::vector<Rect> lots;
                Split(Block(bi, bj), 0, lots);
                for (const Rect& lot : lots) {
                    // Each side gets its own gap, so neighbouring buildings stand 3 to 7 m apart,
                    // leaving the alleys where PlaceCoins looks for room.
                    float sx0 = r.Range(1.5f, 3.5f), sx1 = r.Range(1.5f, 3.5f), sz0 = r.Range(1.5f, 3.5f),
                          sz1 = r.Range(1.5f, 3.5f);
                    Rect foot{lot.x0 + sx0, lot.z0 + sz0, lot.x1 - sx1, lot.z1 - sz1};
                    // These draws are made before the lot is accepted or rejected. Moving the
                    // rejection up would change the random sequence and with it the rest of the
                    // city.
                    bool empty = r.Value() < 0.1f;
                    float dist = glm::length(foot.Centre());
                    float t = std::clamp(1.0f - dist / 320.0f, 0.0f, 1.0f);
                    // Heights fall off with the square of closeness to the world origin, rounded
                    // to half metres. At the origin the range is 17 to 82 m, at 160 m it is 9.5 to
                    // 35.5, and from 320 m outwards 7 to 20.
                    float height = std::round((r.Range(7.0f, 20.0f) + t * t * r.Range(10.0f, 62.0f)) * 2.0f) * 0.5f;
                    if (empty || foot.W() < 8.0f || foot.D() < 8.0f) continue;
                    if (Reserved(foot, 2.0f) || StreetDistance(foot) < kerbSide + 1.0f) continue;
                    // The size is read before the building is appended, so the number in the name
                    // equals its index.
                    Building& b = AddBuilding(fmt::format("Building {}", c.buildings.size()), BuildingUse::Plain, foot,
                                              height, index);
                    b.notClimb = height > 25.0f && r.Value() < 0.35f;
                    // Some tall blocks carry a narrower tower on their roof.
                    if (height > 20.0f && foot.W() > 14.0f && foot.D() > 14.0f && r.Value() < 0.5f) {
                        // An index is kept because appending the tower can move the vector's
                        // storage and leave b dangling. The tower stores it in standsOn, which
                        // tells PlaceCoins that the lower roof is covered.
                        int base = static_cast<int>(c.buildings.size()) - 1;
                        // Taken off both sides, so the tower keeps 40 to 64% of the width: a 20 m
                        // front with 0.25 loses 5 m at each end and leaves 10 m.
                        float ix = foot.W() * r.Range(0.18f, 0.3f), iz = foot.D() * r.Range(0.18f, 0.3f);
                        Rect top{foot.x0 + ix, foot.z0 + iz, foot.x1 - ix, foot.z1 - iz};
                        float towerHeight = std::round(height * r.Range(0.3f, 0.7f) * 2.0f) * 0.5f;
                        Building tower;
                        tower.name = fmt::format("Building {}", c.buildings.size());
                        tower.box = BoxOf(top, height, towerHeight);
                        tower.colour =
                            glm::clamp(c.buildings[static_cast<size_t>(base)].colour * 1.08f, Vec3(0.0f), Vec3(1.0f));
                        tower.block = index;
                        tower.standsOn = base;
                        tower.notClimb = c.buildings[static_cast<size_t>(base)].notClimb;
                        c.buildings.push_back(tower);
                    }
                }
            }
        // Runs after the last building is added, so one pass covers specials, plain buildings and
        // towers alike.
        for (const Building& b : c.buildings) {
            if (!b.notClimb) continue;
            CityBox z = b.box;
            // Together with the shift of the centre below, this leaves the bottom where it was and
            // raises the top 1 m above the roof, while the sides move out by 1 m.
            z.halfExtents += Vec3(1.0f, 0.5f, 1.0f);
            z.centre.y += 0.5f;
            c.notClimbZones.push_back(z);
        }
    }

    // Drops the prop silently when the place is taken, so the furniture counts are upper limits.
    // The park and plaza are reserved, which is why their props are appended directly instead.
    void AddProp(PropKind kind, Vec3 p, float yaw, bool breakable) {
        if (Reserved(p, 0.8f) || InsideBuilding(p, 0.5f)) return;
        Prop prop;
        prop.kind = kind;
        prop.position = {p.x, 0.0f, p.z};
        prop.yaw = yaw;
        prop.breakable = breakable;
        c.props.push_back(prop);
    }

    void PlaceStreetFurniture() {
        const float cw = 4.0f;
        for (const Street& st : c.streets) {
            Polyline line(st.centreLine);
            float len = line.Length();
            for (float sign : {-1.0f, 1.0f}) {
                // Lamps near the kerb, their heads over the road.
                float start = hw + cw + 3.0f + r.Range(0.0f, 4.0f);
                // Each side of the street has its own random start, so lamps need not face each
                // other in pairs. On a 100 m street with the default widths, a start of 15 gives
                // lamps at 15, 45 and 75, as the loop ends at 87.5.
                for (float s = start; s < len - hw - cw - 2.0f; s += cfg.lampSpacing) {
                    Vec3 p = line.OffsetAt(s, sign * (hw + 0.6f));
                    if (StreetDistance(p) < hw + 0.3f) continue;  // a bend of another street
                    AddProp(PropKind::Lamp, p, YawOf(line.LeftAt(s) * -sign), true);
                }
                float mid = len * 0.5f;
                if (r.Value() < 0.5f)
                    AddProp(PropKind::Hydrant, line.OffsetAt(mid + r.Range(-15.0f, 15.0f), sign * (hw + 0.5f)), 0.0f,
                            true);
                if (r.Value() < 0.6f)
                    AddProp(PropKind::Bin, line.OffsetAt(mid + r.Range(-20.0f, 20.0f), sign * (hw + 0.8f)), 0.0f, true);
                if (r.Value() < 0.4f) {
                    float s = mid + r.Range(-20.0f, 20.0f);
                    // Set at the inner edge of the pavement, with its yaw turned towards the road
                    // like the lamps.
                    AddProp(PropKind::Bench, line.OffsetAt(s, sign * (hw + pw - 0.6f)), YawOf(line.LeftAt(s) * -sign),
                            true);
                }
                if (r.Value() < 0.2f)
                    AddProp(PropKind::Mailbox, line.OffsetAt(mid + r.Range(-20.0f, 20.0f), sign * (hw + 0.7f)), 0.0f,
                            true);
            }
        }
        // Park: trees round a lawn, benches on the paths.
        Rect p = parkRect.Shrunk(3.0f);
        // 36 is the number of tries, not of trees. Points within 12 m of the centre are skipped to
        // leave the lawn open, and AddTree refuses those too close to another tree.
        for (int k = 0; k < 36; ++k) {
            Vec3 q{r.Range(p.x0, p.x1), 0.0f, r.Range(p.z0, p.z1)};
            if (glm::distance(q, parkRect.Centre()) < 12.0f) continue;
            AddTree(q);
        }
        for (int k = 0; k < 8; ++k) {
            float a = static_cast<float>(k) * 45.0f;
            Vec3 d{std::sin(a * Engine::Deg2Rad), 0.0f, std::cos(a * Engine::Deg2Rad)};
            // The half turn makes each bench face the centre: at 90 degrees it stands to the east
            // and gets yaw 270, looking west.
            c.props.push_back(
                {PropKind::Bench, parkRect.Centre() + d * 14.0f, Engine::Repeat(a + 180.0f, 360.0f), true});
        }
        // Plaza: a ring of trees and benches round the fountain, bollards along its edge.
        Vec3 pc = plazaRect.Centre();
        // The benches at 12 m look inwards at the fountain, and the trees stand behind them at 22
        // m.
        for (int k = 0; k < 12; ++k) {
            float a = static_cast<float>(k) * 30.0f;
            Vec3 d{std::sin(a * Engine::Deg2Rad), 0.0f, std::cos(a * Engine::Deg2Rad)};
            c.props.push_back({PropKind::Tree, pc + d * 22.0f, 0.0f, false});
            c.props.push_back({PropKind::Bench, pc + d * 12.0f, Engine::Repeat(a + 180.0f, 360.0f), true});
        }
        for (float x = plazaRect.x0 + 4.0f; x < plazaRect.x1 - 2.0f; x += 8.0f)
            for (float z : {plazaRect.z0 + 0.8f, plazaRect.z1 - 0.8f})
                if (std::abs(x - pc.x) > 5.0f) c.props.push_back({PropKind::Bollard, {x, 0.0f, z}, 0.0f, true});
    }

    // Keeps trees 5 m apart across park, plaza and promenade alike. It checks nothing else, so
    // callers must see to streets and other obstacles.
    void AddTree(const Vec3& q) {
        for (const Prop& o : c.props)
            if (o.kind == PropKind::Tree && glm::distance(o.position, q) < 5.0f) return;
        c.props.push_back({PropKind::Tree, q, 0.0f, false});
    }

    // A free point on the pavement of a random street.
    Vec3 PavementPoint(float lateralMin, float lateralMax) {
        // The offsets are measured from the centre line, and the middle half of the street is used
        // to stay away from its ends. Needs at least one street to draw from.
        for (int attempt = 0; attempt < 50; ++attempt) {
            const Street& st = c.streets[static_cast<size_t>(r.Range(0, static_cast<int>(c.streets.size())))];
            Polyline line(st.centreLine);
            float sign = r.Range(0, 2) == 0 ? -1.0f : 1.0f;
            float s = line.Length() * r.Range(0.25f, 0.75f);
            Vec3 p = line.OffsetAt(s, sign * r.Range(lateralMin, lateralMax));
            // A point beside its own street can still land on the roadway of another one, which
            // the distance test catches.
            if (StreetDistance(p) < hw + 1.0f || Reserved(p, 1.0f) || InsideBuilding(p, 1.0f) || NearProp(p, 1.5f))
                continue;
            return p;
        }
        // Never seen with the default layout; the plaza is always free.
        Engine::Log::Warning("City: no free pavement point found; using the plaza.");
        // This place is not tested. At 25 m from the centre it lies outside the 22 m ring of
        // trees.
        return plazaRect.Centre() + Vec3(r.Range(-10.0f, 10.0f), 0.0f, -25.0f);
    }
    // Heights are flattened because coin positions are raised 1 m; comparing in 3D would make
    // props seem further away than they are on the ground.
    bool NearProp(const Vec3& p, float d) const {
        for (const Prop& o : c.props)
            if (glm::distance(Vec3(o.position.x, 0, o.position.z), Vec3(p.x, 0, p.z)) < d) return true;
        return false;
    }

    void PlacePickups() {
        for (int k = 0; k < cfg.pickupCount; ++k) {
            PickupPlace p;
            // A fixed cycle of four, two of them money: 24 pick-ups give 12 money, 6 heal boxes
            // and 6 armours.
            int roll = k % 4;
            p.kind = roll < 2 ? PickupKind::Money : roll == 2 ? PickupKind::HealBox : PickupKind::Armor;
            p.position = PavementPoint(hw + 1.5f, hw + pw - 0.5f) + Vec3(0, 0.5f, 0);
            // Multiples of 10 from 50 to 200, as the upper bound of an integer range is excluded.
            p.value = p.kind == PickupKind::Money ? r.Range(5, 21) * 10 : 0;
            c.pickups.push_back(p);
        }
    }

    // Measured in 3D, so a coin on a high roof does not block one on the ground below.
    bool CoinFree(const Vec3& p) const {
        for (const Vec3& q : c.coins)
            if (glm::distance(p, q) < 3.0f) return false;
        return true;
    }

    // Up to 9 coins go on roofs, 6 in the park and 8 in yards; the pavements then fill up to the
    // total. With the default 31 that leaves 8 for the pavements, or more where an earlier group
    // fell short.
    void PlaceCoins() {
        const int total = cfg.bitcoinCount;
        // Rooftops, reached by rope or flight.
        std::vector<size_t> roofs;
        // Marks buildings with a tower on top. A coin goes over the centre of a roof, which on
        // those would be inside the tower; the tower's own roof can be used instead.
        std::vector<char> carries(c.buildings.size(), 0);
        for (const Building& b : c.buildings)
            if (b.standsOn >= 0) carries[static_cast<size_t>(b.standsOn)] = 1;
        for (size_t i = 0; i < c.buildings.size(); ++i)
            if (c.buildings[i].use == BuildingUse::Plain && !carries[i] &&
                c.buildings[i].box.halfExtents.y * 2.0f >= 8.0f)
                roofs.push_back(i);
        int wantRoofs = std::min<int>(9, static_cast<int>(roofs.size()));
        for (int k = 0; k < wantRoofs; ++k) {
            size_t pick = static_cast<size_t>(r.Range(0, static_cast<int>(roofs.size())));
            const CityBox& b = c.buildings[roofs[pick]].box;
            // Removing the picked roof keeps it from getting a second coin.
            roofs.erase(roofs.begin() + static_cast<long>(pick));
            c.coins.push_back({b.centre.x, b.centre.y + b.halfExtents.y + 1.0f, b.centre.z});
        }
        // The park.
        Rect p = parkRect.Shrunk(5.0f);
        for (int k = 0, guard = 0; k < 6 && guard < 200; ++guard) {
            Vec3 q{r.Range(p.x0, p.x1), 1.0f, r.Range(p.z0, p.z1)};
            // No test against Reserved here, because the whole park is reserved and would refuse
            // each point. The guard bounds the tries when the park is too full.
            if (NearProp(q, 2.0f) || !CoinFree(q)) continue;
            c.coins.push_back(q);
            ++k;
        }
        // Yards and alleys between buildings.
        for (int k = 0, guard = 0; k < 8 && guard < 2000; ++guard) {
            const Rect& b = blocks[static_cast<size_t>(r.Range(0, static_cast<int>(blocks.size())))];
            Vec3 q{r.Range(b.x0 + 1.0f, b.x1 - 1.0f), 1.0f, r.Range(b.z0 + 1.0f, b.z1 - 1.0f)};
            // The reservation test keeps these coins out of the plaza, the park and the yards of
            // specials, leaving the gaps between plain buildings.
            if (InsideBuilding(q, 1.0f) || Reserved(q, 1.0f) || StreetDistance(q) < kerbSide + 1.0f ||
                NearProp(q, 2.0f) || !CoinFree(q))
                continue;
            c.coins.push_back(q);
            ++k;
        }
        // The rest along the pavements.
        for (int guard = 0; static_cast<int>(c.coins.size()) < total && guard < 500; ++guard) {
            Vec3 q = PavementPoint(hw + 1.5f, hw + pw - 0.5f) + Vec3(0, 1.0f, 0);
            if (CoinFree(q)) c.coins.push_back(q);
        }
    }

    void PlaceEdge() {
        // The island ends in a low sea wall; beyond it the sea, with kill zones under its surface.
        float h = c.halfSize, sea = 300.0f;
        // The first two zones span the full width including the corners, and the other two fill
        // the sides between them. They start 0.5 m beyond the island's edge.
        Rect zones[4] = {{-h - sea, -h - sea, h + sea, -h - 0.5f},
                         {-h - sea, h + 0.5f, h + sea, h + sea},
                         {-h - sea, -h, -h - 0.5f, h},
                         {h + 0.5f, -h, h + sea, h}};
        for (int k = 0; k < 4; ++k) {
            Rect z = zones[k];
            // A half height of 19 about -21 makes the zone reach from -40 to -2, so it begins 2 m
            // below ground level.
            AddMarker(fmt::format("KillZone {}", k), "", z.Centre() + Vec3(0, -21.0f, 0), 0.0f,
                      {z.W() * 0.5f, 19.0f, z.D() * 0.5f});
        }
        for (int k = 0; k < 4; ++k) {
            const float t = 0.5f, hgt = 1.0f;
            // The last two walls are shortened by the wall thickness at both ends, so the corners
            // belong to the first two and no boxes overlap.
            Rect w = k == 0   ? Rect{-h, -h, h, -h + t}
                     : k == 1 ? Rect{-h, h - t, h, h}
                     : k == 2 ? Rect{-h, -h + t, -h + t, h - t}
                              : Rect{h - t, -h + t, h, h - t};
            c.seaWalls.push_back(BoxOf(w, 0.0f, hgt));
        }
        // Trees along the promenade between the ring road and the sea wall.
        float edge = c.roadLinesX.back() + kerbSide;
        for (float s = -h + 8.0f; s < h - 8.0f; s += 16.0f)
            for (int side = 0; side < 4; ++side) {
                // Midway between the outer pavement and the sea wall, varied by up to 3 m so the
                // rows are not perfectly straight.
                float off = (edge + h) * 0.5f + r.Range(-3.0f, 3.0f);
                Vec3 q = side == 0   ? Vec3(s, 0, -off)
                         : side == 1 ? Vec3(s, 0, off)
                         : side == 2 ? Vec3(-off, 0, s)
                                     : Vec3(off, 0, s);
                // Skips places where a street comes near the edge; AddTree then thins out the
                // corners, where two rows meet.
                if (StreetDistance(q) > kerbSide + 2.0f) AddTree(q);
            }
    }

    void PlaceHeliCircuit() {
        const int points = 16;
        for (int k = 0; k < points; ++k) {
            // Sixteen equal steps round the world origin, starting at +z. The first point is not
            // repeated at the end, so a closed loop has to join the last to the first.
            float a = static_cast<float>(k) / static_cast<float>(points) * 6.2831853f;
            float radius = 150.0f + r.Range(-15.0f, 15.0f);
            c.heliCircuit.push_back({std::sin(a) * radius, r.Range(45.0f, 55.0f), std::cos(a) * radius});
        }
        AddMarker("PoliceHelicopterCircuit", "", {0.0f, 50.0f, 0.0f}, 0.0f);
    }
};

}  // namespace

// The planner only holds references to its arguments and is gone when the call ends. It appends
// without clearing, so planning the same layout twice would add a second set of content.
void BlockPlanner::Plan(CityLayout& city, Engine::Random& random) const { Planner(*this, city, random).Run(); }

}  // namespace Content::City
