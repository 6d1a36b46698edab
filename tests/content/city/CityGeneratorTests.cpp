/*
 * Checks generated city layouts against the rules the game relies on: pavement heights and kerbs,
 * a valid road graph, named places, and buildings that keep clear of streets, zones and each
 * other. Each test reads a finished layout and changes nothing in it, so the tests can run in any
 * order. The tests of determinism, pavements and the road graph generate cities from several
 * seeds, while the others look at DefaultCity(). Small helpers reduce the geometry to distances
 * from street centre lines and overlaps of boxes.
 */
#include "content/city/CityGenerator.h"
#include "content/city/Pavements.h"
#include "content/city/Polyline.h"
#include "content/city/RoadGraphValidator.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace Content::City {
namespace {

using Engine::Vec3;

// Treats the box as aligned with the axes. The margin widens the sides and lowers the bottom but
// leaves the top where it is. The comparisons are strict, so with no margin a point exactly on a
// face counts as outside.
bool InsideBox(const CityBox& b, const Vec3& p, float margin = 0.0f) {
    return std::abs(p.x - b.centre.x) < b.halfExtents.x + margin &&
           std::abs(p.z - b.centre.z) < b.halfExtents.z + margin && p.y < b.centre.y + b.halfExtents.y &&
           p.y > b.centre.y - b.halfExtents.y - margin;
}

// Distance to the nearest street's centre line, not to its edge; callers compare it with half the
// road width, plus the pavement where that matters. With no streets it returns the huge starting
// value.
float StreetDistance(const CityLayout& c, const Vec3& p) {
    float best = 1e30f;
    for (const Street& s : c.streets) best = std::min(best, Polyline(s.centreLine).DistanceTo(p));
    return best;
}

TEST(CityGenerator, SameSeedSameBytesOtherSeedOtherCity) {
    // Two separate runs with one seed are compared byte by byte, so anything in the generator that
    // varies from run to run and reaches the serialized layout shows up here.
    std::vector<uint8_t> a = SerializeLayout(GenerateCity(7)), b = SerializeLayout(GenerateCity(7));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, SerializeLayout(GenerateCity(8)));
    // Ties the shared default layout to a fresh run with the default seed, so what the other tests
    // learn from DefaultCity() holds for that seed.
    EXPECT_EQ(LayoutHash(DefaultCity()), LayoutHash(GenerateCity(DefaultCitySeed)));
}

TEST(CityGenerator, PavementsAreRaisedAndKerbedWhereTheyMeetAnythingElse) {
    for (uint64_t seed : {DefaultCitySeed, uint64_t{3}}) {
        SCOPED_TRACE(seed);
        CityLayout c = GenerateCity(seed);
        ASSERT_NEAR(c.kerbHeight, 0.15f, 1e-6f);
        int pavements = 0;
        for (const Surface& s : c.surfaces) {
            if (s.kind != SurfaceKind::Pavement) continue;
            ++pavements;
            for (const Vec3& p : s.corners) ASSERT_FLOAT_EQ(p.y, c.kerbHeight);
        }
        std::vector<KerbFace> faces = KerbFaces(c);
        // Without this guard a layout with no pavements would pass the corner checks above by
        // never running them.
        ASSERT_GT(pavements, 0);
        // A face between two quads of one pavement (a bend is a chain of quads) would be a ridge to
        // trip over: every face has pavement on its inside and something else just outside it.
        for (const KerbFace& f : faces) {
            Vec3 mid = (f.a + f.b) * 0.5f;
            ASSERT_NEAR(glm::length(f.outward), 1.0f, 1e-4f);
            ASSERT_NEAR(f.outward.y, 0.0f, 1e-6f);
            // Probes 5 cm to either side of the face's middle. The outward normal was just checked
            // to be level and of unit length, so the step is a true 5 cm in plan.
            EXPECT_TRUE(OnPavement(c, mid - f.outward * 0.05f))
                << mid.x << ", " << mid.z << " " << f.a.x << "," << f.a.z << " " << f.b.x << "," << f.b.z << " n "
                << f.outward.x << "," << f.outward.z;
            EXPECT_FALSE(OnPavement(c, mid + f.outward * 0.05f)) << mid.x << ", " << mid.z;
            // The face starts at road level.
            EXPECT_FLOAT_EQ(f.a.y, 0.0f);
        }
        // Every street has a kerb to the road along both sides, half way along it.
        for (const Street& st : c.streets) {
            Polyline line(st.centreLine);
            float s = line.Length() * 0.5f;
            for (float side : {-1.0f, 1.0f}) {
                // Half the road width to one side of the centre line is where the road meets the
                // pavement, so a kerb face should pass through this point.
                Vec3 kerb = line.OffsetAt(s, side * c.roadWidth * 0.5f);
                bool found = false;
                for (const KerbFace& f : faces) {
                    Vec3 ab = f.b - f.a;
                    // Projects the kerb point onto the face as a fraction of its length: a point 2
                    // m along a 10 m face gives 20 / 100 = 0.2. The clamp below keeps the nearest
                    // point on the face when the projection falls beyond an end.
                    float t = glm::dot(Vec3(kerb.x - f.a.x, 0, kerb.z - f.a.z), ab) / glm::dot(ab, ab);
                    Vec3 q = f.a + ab * std::clamp(t, 0.0f, 1.0f);
                    // Being near is not enough. kerb minus the centre point leads away from the
                    // road, so a negative dot product means that the face looks towards the road
                    // and not out of the pavement's far side.
                    found = found || (std::hypot(q.x - kerb.x, q.z - kerb.z) < 0.05f &&
                                      glm::dot(f.outward, kerb - line.PointAt(s)) < 0.0f);
                }
                EXPECT_TRUE(found) << st.name << " side " << side;
            }
        }
    }
}

TEST(CityGenerator, WhatStandsOnAPavementStandsOnItsTop) {
    const CityLayout& c = DefaultCity();
    // The height expected under a point: the kerb height on a pavement, road level anywhere else.
    auto ground = [&](const Vec3& p) { return OnPavement(c, p) ? c.kerbHeight : 0.0f; };
    int raised = 0;
    for (const Prop& p : c.props) {
        EXPECT_FLOAT_EQ(p.position.y, ground(p.position))
            << static_cast<int>(p.kind) << " at " << p.position.x << ", " << p.position.z;
        raised += OnPavement(c, p.position);
    }
    EXPECT_GT(raised, 100) << "lamps, hydrants, bins and benches line the pavements";
    for (const TaxiSpotPlace& t : c.taxiSpots) {
        EXPECT_TRUE(OnPavement(c, t.waiterPosition)) << t.name;
        EXPECT_FLOAT_EQ(t.waiterPosition.y, c.kerbHeight) << t.name;
        EXPECT_FLOAT_EQ(t.spotPosition.y, ground(t.spotPosition)) << t.name;
    }
    // Pickups float half a metre above whatever ground is below them.
    for (const PickupPlace& p : c.pickups) EXPECT_FLOAT_EQ(p.position.y, ground(p.position) + 0.5f);
    for (const char* name : {"PlayerInitPosition", "HospitalSpawnPosition", "PoliceSpawnPosition"}) {
        const Marker* m = c.FindMarker(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_FLOAT_EQ(m->position.y, ground(m->position)) << name;
    }
    // Roads, junctions and the traffic on them stay at road level.
    for (const Surface& s : c.surfaces) {
        if (s.kind == SurfaceKind::Road || s.kind == SurfaceKind::Junction || s.kind == SurfaceKind::Crossing)
            for (const Vec3& p : s.corners) {
                // The limit leaves room for thin layers above zero, yet is well under the kerb
                // height of 0.15, so no such surface can lie at pavement level.
                ASSERT_LT(p.y, 0.05f);
            }
    }
    for (const GraphNode& n : c.graph.nodes) ASSERT_FLOAT_EQ(n.position.y, c.nodeHeight) << n.name;
}

TEST(CityGenerator, RoadGraphPassesTheValidatorForSeveralSeeds) {
    for (uint64_t seed : {DefaultCitySeed, uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{99}}) {
        SCOPED_TRACE(seed);
        // Has to exist before GenerateCity runs, since the warnings counted below are logged
        // during generation.
        Engine::LogCapture log;
        CityLayout c = GenerateCity(seed);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning), 0)
            << "every special place found room";
        auto problems = ValidateRoadGraph(c.graph);
        EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
    }
}

TEST(CityGenerator, GridOfAboutFiveByFiveBlocksCentredOnTheOrigin) {
    const CityLayout& c = DefaultCity();
    // Six road lines enclose five blocks, so the span of 400 to 500 m below means blocks averaging
    // 80 to 100 m from line to line.
    ASSERT_EQ(c.roadLinesX.size(), 6u);
    float span = c.roadLinesX.back() - c.roadLinesX.front();
    EXPECT_GE(span, 400.0f);
    EXPECT_LE(span, 500.0f);
    // Equal and opposite outer lines put the grid's middle at x = 0.
    EXPECT_FLOAT_EQ(c.roadLinesX.front(), -c.roadLinesX.back());
    EXPECT_GE(c.roadWidth, 12.0f);
    EXPECT_LE(c.roadWidth, 14.0f);
    for (const Street& s : c.streets) EXPECT_EQ(s.width, c.roadWidth);
}

TEST(CityGenerator, StreetsBendSomewhere) {
    const CityLayout& c = DefaultCity();
    int bent = 0;
    for (const Street& s : c.streets) {
        Polyline line(s.centreLine);
        // Compares the street's direction near its two ends, 0.1 m in from each. This finds
        // corners but misses an S-bend, which may leave in the direction it came; the sideways
        // test below is there for those.
        float turned = Engine::AngleBetween(line.TangentAt(0.1f), line.TangentAt(line.Length() - 0.1f));
        bool wavy = false;
        for (const Vec3& p : s.centreLine) {
            Vec3 a = s.centreLine.front(), b = s.centreLine.back();
            Vec3 d = glm::normalize(b - a);
            Vec3 q = p - a;
            // Distance in plan from the straight line between the street's ends, taken as the size
            // of a cross product with its unit direction. For a street along +X, d is (1, 0, 0),
            // and a point offset by (10, 0, 3) gives |10 * 0 - 3 * 1| = 3, over the limit of 2.
            // The two ends must differ, or normalize has no direction to return.
            float lateral = std::abs(q.x * d.z - q.z * d.x);
            wavy = wavy || lateral > 2.0f;
        }
        if (turned > 45.0f || wavy) ++bent;
    }
    EXPECT_GE(bent, 5) << "four ring corners and at least one S-bend";
}

TEST(CityGenerator, TrafficPointsAreDenserOnBends) {
    const CityLayout& c = DefaultCity();
    double curve = 0, straight = 0;
    int nc = 0, ns = 0;
    for (const GraphNode& n : c.graph.nodes) {
        // A negative next marks a node with no successor, so there is no spacing to measure and no
        // index to follow.
        if (n.next < 0) continue;
        float d = glm::distance(n.position, c.graph.nodes[static_cast<size_t>(n.next)].position);
        // A gap counts as curved only if both its nodes are on the curve. One that starts on a
        // straight counts as straight, and one that leaves a curve goes into neither sum, so the
        // mixed gap does not blur the curve's average.
        if (n.onCurve && c.graph.nodes[static_cast<size_t>(n.next)].onCurve) {
            curve += d;
            ++nc;
        } else if (!n.onCurve) {
            straight += d;
            ++ns;
        }
    }
    // These minimum counts also keep the averages below from dividing by zero.
    ASSERT_GT(nc, 10);
    ASSERT_GT(ns, 100);
    // Curve nodes must be over 2 m closer on average: with a mean gap of 6 m on bends, the
    // straights need more than 8 m.
    EXPECT_LT(curve / nc + 2.0, straight / ns);
}

TEST(CityGenerator, MainJunctionsHaveTwoPhaseSignals) {
    const CityLayout& c = DefaultCity();
    int signalled = 0;
    for (const GraphJunction& j : c.graph.junctions) {
        if (!j.signals) continue;
        ++signalled;
        EXPECT_EQ(j.entrances.size(), 4u) << j.name;
        ASSERT_EQ(j.phaseMasks.size(), 2u) << j.name;
        // Each bit stands for one entrance slot. 0b0101 opens slots 0 and 2, 0b1010 opens slots 1
        // and 3: the masks share no bit, so crossing directions are never green together, and
        // between them they cover all four entrances.
        EXPECT_EQ(j.phaseMasks[0], 0b0101) << j.name;  // west and east slots
        EXPECT_EQ(j.phaseMasks[1], 0b1010) << j.name;  // south and north slots
        EXPECT_GT(j.greenTime, 0.0f);
        EXPECT_LT(std::abs(j.position.x) + std::abs(j.position.z), 400.0f);
    }
    EXPECT_GE(signalled, 4);
}

TEST(CityGenerator, TrafficNodesNearAndFarFromThePlayerStart) {
    const CityLayout& c = DefaultCity();
    const Marker* start = c.FindMarker("PlayerInitPosition");
    ASSERT_NE(start, nullptr);
    int near = 0, far = 0;
    for (const GraphNode& n : c.graph.nodes) {
        float d = glm::distance(n.position, start->position);
        // Nodes closer than 30 m, or between 100 and 200 m, count for neither group.
        if (d >= 30.0f && d <= 100.0f) ++near;
        if (d > 200.0f) ++far;
    }
    EXPECT_GE(near, 10);
    EXPECT_GE(far, 50);
}

TEST(CityGenerator, EveryPlaceTheGameNeedsIsMarkedWithItsTag) {
    const CityLayout& c = DefaultCity();
    struct Want {
        const char* name;
        const char* tag;
        bool zone;
    };
    const Want wants[] = {
        {"PlayerInitPosition", "PlayerInitPosition", false},
        {"HospitalSpawnPosition", "HospitalSpawnPosition", false},
        {"PoliceSpawnPosition", "PoliceSpawnPosition", false},
        {"HeliGroundCollider", "HeliGroundCollider", true},
        {"GunShopZone", "", true},
        {"ClothesShopZone", "", true},
        {"DressStand", "", false},
        {"DressStandWholeBodyCamera", "", false},
        {"DressStandHeadCamera", "", false},
        {"HelicopterParking", "", false},
        {"Helipad", "", false},
        {"PoliceHelicopterCircuit", "", false},
        {"KillZone 0", "", true},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        const Marker* m = c.FindMarker(w.name);
        ASSERT_NE(m, nullptr);
        // Tag and zone flag must match exactly, so a point that becomes a zone fails just as a
        // zone that becomes a point does.
        EXPECT_EQ(m->tag, w.tag);
        EXPECT_EQ(m->IsZone(), w.zone);
    }
    std::set<std::string> names;
    // insert reports false in second when the name is already there. Places are looked up by name
    // through FindMarker, which returns a single marker, so names have to be unique.
    for (const Marker& m : c.markers) EXPECT_TRUE(names.insert(m.name).second) << "duplicate marker " << m.name;

    ASSERT_EQ(c.garages.size(), 4u);
    for (int g = 0; g < 4; ++g) {
        const Garage& garage = c.garages[static_cast<size_t>(g)];
        // A garage's number must equal its index in the list.
        EXPECT_EQ(garage.number, g);
        EXPECT_GT(glm::distance(garage.door.centre, garage.doorOpenPosition), 4.0f) << "the door track";
        EXPECT_TRUE(InsideBox(garage.shell, garage.vehicleSpawnPosition)) << garage.name;
        EXPECT_TRUE(InsideBox(garage.shell, garage.interior.centre)) << garage.name;
        // The control zone's centre lies outside the shell, while the spawn point and the interior
        // lie within it.
        EXPECT_FALSE(InsideBox(garage.shell, garage.controlZone.centre)) << garage.name;
    }
    EXPECT_EQ(c.coins.size(), 31u);
    int hospitalSpots = 0;
    for (const TaxiSpotPlace& t : c.taxiSpots) hospitalSpots += t.hospital ? 1 : 0;
    EXPECT_EQ(hospitalSpots, 1);
    EXPECT_GE(c.taxiSpots.size(), 9u);
    EXPECT_GE(c.pickups.size(), 12u);
    EXPECT_GE(c.heliCircuit.size(), 8u);
}

TEST(CityGenerator, TaxiSpotsAreSpreadSoSomeAreFarFromAnywhere) {
    const CityLayout& c = DefaultCity();
    // From any traffic point some pick-up spot lies more than 100 m away (the taxi job draws those).
    for (const GraphNode& n : c.graph.nodes) {
        int far = 0;
        for (const TaxiSpotPlace& t : c.taxiSpots)
            far += !t.hospital && glm::distance(t.spotPosition, n.position) > 100.0f;
        // The hospital is left out of the count, so five ordinary spots must be far away from
        // every traffic node.
        ASSERT_GE(far, 5) << "near " << n.name;
    }
}

TEST(CityGenerator, BuildingsVaryAndKeepOffStreetsAndEachOther) {
    const CityLayout& c = DefaultCity();
    ASSERT_GT(c.buildings.size(), 60u);
    float lo = 1e9f, hi = 0.0f;
    // Distance from the centre line to the outer edge of the pavement, the nearest a building may
    // come.
    const float kerb = c.roadWidth * 0.5f + c.pavementWidth;
    for (size_t i = 0; i < c.buildings.size(); ++i) {
        const CityBox& b = c.buildings[i].box;
        float h = b.halfExtents.y * 2.0f;
        // Shops, stations and the fountain do not count towards the range of heights. lo takes the
        // buildings' own heights and skips towers, which stand on a roof; hi takes the height of
        // the top, so a 25 m tower on a 20 m base reaches 45 m.
        if (c.buildings[i].use == BuildingUse::Plain && c.buildings[i].name != "Fountain") {
            if (c.buildings[i].standsOn < 0) lo = std::min(lo, h);
            hi = std::max(hi, b.centre.y + b.halfExtents.y);  // the skyline, towers included
        }
        // Tests a 3 x 3 grid over the footprint: corners, middles of the sides and the centre.
        // Corners alone would miss a street that runs in under the middle of a long side.
        for (float fx : {-1.0f, 0.0f, 1.0f})
            for (float fz : {-1.0f, 0.0f, 1.0f}) {
                Vec3 p = b.centre + Vec3(fx * b.halfExtents.x, 0, fz * b.halfExtents.z);
                EXPECT_GE(StreetDistance(c, p), kerb - 0.05f) << c.buildings[i].name;
            }
        // Looking only at earlier buildings visits each pair once and never compares a building
        // with itself.
        for (size_t k = 0; k < i; ++k) {
            const CityBox& o = c.buildings[k].box;
            // Boxes overlap only if they do so on all three axes. The 1 cm allowance in height
            // keeps a tower resting on its base's roof from counting as an overlap through
            // rounding.
            bool overlap = std::abs(b.centre.x - o.centre.x) < b.halfExtents.x + o.halfExtents.x &&
                           std::abs(b.centre.z - o.centre.z) < b.halfExtents.z + o.halfExtents.z &&
                           std::abs(b.centre.y - o.centre.y) < b.halfExtents.y + o.halfExtents.y - 0.01f;
            EXPECT_FALSE(overlap) << c.buildings[i].name << " / " << c.buildings[k].name;
        }
    }
    // Towers stand on their base's roof, inside its outline.
    int towers = 0;
    for (const Building& t : c.buildings) {
        // standsOn is the index of the base in the same list; a negative value means that the
        // building is no tower.
        if (t.standsOn < 0) continue;
        ++towers;
        const CityBox& base = c.buildings[static_cast<size_t>(t.standsOn)].box;
        EXPECT_NEAR(t.box.centre.y - t.box.halfExtents.y, base.centre.y + base.halfExtents.y, 1e-3f) << t.name;
        EXPECT_LT(t.box.halfExtents.x, base.halfExtents.x) << t.name;
        EXPECT_LT(t.box.halfExtents.z, base.halfExtents.z) << t.name;
    }
    EXPECT_GT(towers, 0);
    EXPECT_LT(lo, 12.0f);
    EXPECT_GT(hi, 40.0f);
    EXPECT_FALSE(c.notClimbZones.empty());
    for (const Building& b : c.buildings) {
        if (b.use == BuildingUse::Hospital || b.use == BuildingUse::PoliceStation) {
            EXPECT_TRUE(b.notClimb) << b.name;
        }
    }
}

// The same three-axis test without the height allowance. It is strict, so boxes that merely touch
// do not overlap.
bool Overlap(const CityBox& a, const CityBox& b) {
    return std::abs(a.centre.x - b.centre.x) < a.halfExtents.x + b.halfExtents.x &&
           std::abs(a.centre.z - b.centre.z) < a.halfExtents.z + b.halfExtents.z &&
           std::abs(a.centre.y - b.centre.y) < a.halfExtents.y + b.halfExtents.y;
}

TEST(CityGenerator, ZonesAndGaragesKeepClearOfBuildings) {
    const CityLayout& c = DefaultCity();
    for (const Building& b : c.buildings) {
        for (const Garage& g : c.garages) {
            EXPECT_FALSE(Overlap(b.box, g.shell)) << b.name << " / " << g.name;
            EXPECT_FALSE(Overlap(b.box, g.controlZone)) << b.name << " / " << g.name;
            // A copy of the door moved to its open position, to make sure that no building fills
            // the space the door takes up when open.
            CityBox open = g.door;
            open.centre = g.doorOpenPosition;
            EXPECT_FALSE(Overlap(b.box, open)) << b.name << " blocks the door track of " << g.name;
        }
        for (const char* zone : {"GunShopZone", "ClothesShopZone"}) {
            const Marker* m = c.FindMarker(zone);
            // Gives the marker's zone the shape of a box so that Overlap can be used. Both names
            // are among those that the test of marked places requires to exist as zones.
            CityBox z{m->position, m->zoneHalfExtents, 0.0f};
            EXPECT_FALSE(Overlap(b.box, z)) << b.name << " / " << zone;
        }
    }
}

TEST(CityGenerator, MarkersAndCoinsAreOutsideBuildings) {
    const CityLayout& c = DefaultCity();
    // Returns the name of the building or garage that holds the point, so a failure says what is
    // in the way, or an empty string when the point is free.
    auto inside = [&](const Vec3& p) {
        for (const Building& b : c.buildings)
            if (InsideBox(b.box, p)) return b.name;
        // A garage's own vehicle spawn point lies inside its shell on purpose, so a point within 1
        // cm of it is let through.
        for (const Garage& g : c.garages)
            if (InsideBox(g.shell, p) && glm::distance(p, g.vehicleSpawnPosition) > 0.01f) return g.name;
        return std::string();
    };
    for (const Marker& m : c.markers) {
        EXPECT_EQ(inside(m.position), "") << m.name;
    }
    for (const Vec3& p : c.coins) {
        EXPECT_EQ(inside(p), "") << p.x << "," << p.y << "," << p.z;
    }
    for (const TaxiSpotPlace& t : c.taxiSpots) EXPECT_EQ(inside(t.waiterPosition), "") << t.name;
    for (const PickupPlace& p : c.pickups) EXPECT_EQ(inside(p.position), "");
}

TEST(CityGenerator, LampsAndBreakableFurnitureLineTheStreets) {
    const CityLayout& c = DefaultCity();
    int lamps = 0, breakable = 0;
    for (const Prop& p : c.props) {
        lamps += p.kind == PropKind::Lamp;
        breakable += p.breakable;
        if (p.kind == PropKind::Lamp) {
            // More than half the road width from every centre line, so no lamp stands on the
            // carriageway, even near a junction where another street passes.
            EXPECT_GT(StreetDistance(c, p.position), c.roadWidth * 0.5f);
        }
    }
    EXPECT_GT(lamps, 100);
    // Even if every lamp is breakable, this holds only when other breakable furniture stands along
    // the streets too.
    EXPECT_GT(breakable, lamps);
}

}  // namespace
}  // namespace Content::City
