/*
 * Lays out a grid city: from a list of grid lines it derives junctions, streets, the traffic road
 * graph and the flat surfaces of the ground. Plan runs in stages that feed one another: junctions,
 * street drafts between them, paths of spaced points, entrances, signals, then quads. Two tables
 * tie the stages together: the lookup from grid position to junction, and the arms, which record
 * the path ends that meet at a junction and their directions. Later stages depend on the order of
 * both drafts and arms, so the stages cannot be swapped freely.
 */
#include "content/city/StreetPlanner.h"

#include "content/city/Polyline.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Content::City {
namespace {

using Engine::Vec3;

constexpr float RoadY = 0.02f;  // road, junction and crossing surfaces over the ground
constexpr float MarkY = 0.04f;
constexpr float WaterY = -1.5f;

// The values double as the slot order of entrances and as indexes into has[], so renumbering them
// changes both.
enum Dir { West = 0, South = 1, East = 2, North = 3 };

// Picks the dominant axis; a tie goes to x, so (1, 0, 1) counts as East. North is +z.
int DirOf(const Vec3& d) {
    if (std::abs(d.x) >= std::abs(d.z)) return d.x < 0.0f ? West : East;
    return d.z < 0.0f ? South : North;
}

struct StreetDraft {
    int a = -1, b = -1;                           // junction ids
    std::vector<Vec3> line;                       // y = 0
    std::vector<std::pair<float, float>> curves;  // arc-length intervals that bend
};

// One path end at a junction. dir points away from the junction, along the street.
struct Arm {
    int dir;
    int node;
    bool start;  // the node is the first point of its path
};

void AddQuad(CityLayout& c, SurfaceKind kind, Vec3 a, Vec3 b, Vec3 d, Vec3 e, float y) {
    a.y = b.y = d.y = e.y = y;
    Surface s;
    s.kind = kind;
    s.corners[0] = a;
    s.corners[1] = b;
    s.corners[2] = d;
    s.corners[3] = e;
    c.surfaces.push_back(s);
}

// Expects x0 < x1 and z0 < z1, so that the corners turn the same way round as the quads of
// AddStrip.
void AddRect(CityLayout& c, SurfaceKind kind, float x0, float z0, float x1, float z1, float y) {
    AddQuad(c, kind, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, y);
}

// Takes the direction across half a metre around s, which blends the two segments at a vertex and
// keeps strip edges from jumping there. PointAt clamps s, so at the line's ends the span is
// one-sided. Heading along +x, left is +z.
Vec3 SmoothLeft(const Polyline& p, float s) {
    Vec3 d = p.PointAt(s + 0.25f) - p.PointAt(s - 0.25f);
    d.y = 0.0f;
    d = Engine::SafeNormalize(d, p.TangentAt(s));
    return {-d.z, 0.0f, d.x};
}

// Quads covering arc length [sa, sb] between lateral offsets la < lb (left positive).
void AddStrip(CityLayout& c, SurfaceKind kind, const Polyline& p, float sa, float sb, float la, float lb, float y) {
    if (sb <= sa) return;
    // The samples include the line's own vertices, so the quads follow a bend. Neighbouring quads
    // use the same point and normal at their shared edge and leave no gap.
    std::vector<float> s = p.Samples(sa, sb);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        Vec3 p0 = p.PointAt(s[i]), p1 = p.PointAt(s[i + 1]);
        Vec3 n0 = SmoothLeft(p, s[i]), n1 = SmoothLeft(p, s[i + 1]);
        AddQuad(c, kind, p0 + n0 * la, p1 + n1 * la, p1 + n1 * lb, p0 + n0 * lb, y);
    }
}

bool InCurve(const StreetDraft& d, float s) {
    for (auto [a, b] : d.curves)
        if (s >= a && s <= b) return true;
    return false;
}

}  // namespace

// Adds to c without clearing it. Needs at least three lines, ascending and centred on 0: the
// corner bends join the junctions next to the corners, and later steps treat the last line as the
// bound on both sides.
void StreetPlanner::Plan(CityLayout& c, Engine::Random& random) const {
    const int n = static_cast<int>(lines.size());
    const float hw = roadWidth * 0.5f;
    c.roadLinesX = lines;
    c.roadLinesZ = lines;
    c.roadWidth = roadWidth;
    c.pavementWidth = pavementWidth;
    c.nodeHeight = nodeHeight;
    c.halfSize = lines.back() + islandMargin;
    RoadGraph& g = c.graph;

    // Junctions at every grid crossing except the four corners, which are bends.
    std::vector<int> jAt(static_cast<size_t>(n * n), -1);
    auto corner = [&](int i, int j) { return (i == 0 || i == n - 1) && (j == 0 || j == n - 1); };
    // Looks up row by row. Corners hold -1, which at() cannot take, so the street loops below stay
    // off them.
    auto J = [&](int i, int j) { return jAt[static_cast<size_t>(j * n + i)]; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (corner(i, j)) continue;
            GraphJunction junction;
            junction.id = static_cast<int>(g.junctions.size());
            junction.name = fmt::format("Junction {}", junction.id);
            junction.position = {lines[static_cast<size_t>(i)], nodeHeight, lines[static_cast<size_t>(j)]};
            jAt[static_cast<size_t>(j * n + i)] = junction.id;
            g.junctions.push_back(junction);
        }
    auto at = [&](int jid) {
        Vec3 p = g.junctions[static_cast<size_t>(jid)].position;
        p.y = 0.0f;
        return p;
    };

    // Streets. The outer ring runs anticlockwise seen from above, so every ring junction has at most two
    // path starts and two path ends, which keeps the entrance names unique ("0", "1" / "2", "3").
    std::vector<StreetDraft> drafts;
    auto straight = [&](int a, int b) {
        StreetDraft d;
        d.a = a;
        d.b = b;
        d.line = {at(a), at(b)};
        drafts.push_back(d);
    };
    // With six lines there are 36 - 4 = 32 junctions, 20 + 20 interior streets here, then 12 ring
    // streets and 4 bends.
    for (int j = 1; j < n - 1; ++j)
        for (int i = 0; i < n - 1; ++i) straight(J(i, j), J(i + 1, j));
    for (int i = 1; i < n - 1; ++i)
        for (int j = 0; j < n - 1; ++j) straight(J(i, j), J(i, j + 1));
    // Interior streets come first in drafts, so this count separates them from the ring when
    // streets are chosen for bending.
    size_t interiorCount = drafts.size();
    for (int i = 1; i < n - 2; ++i) straight(J(i, 0), J(i + 1, 0));
    for (int j = 1; j < n - 2; ++j) straight(J(n - 1, j), J(n - 1, j + 1));
    for (int i = n - 2; i > 1; --i) straight(J(i, n - 1), J(i - 1, n - 1));
    for (int j = n - 2; j > 1; --j) straight(J(0, j), J(0, j - 1));
    // Joins two ring junctions by a leg, a quarter circle and a second leg. The arc's centre o
    // lies cornerRadius from both legs; t = 0 gives p1, and a quarter turn gives the point where
    // the second leg begins. The legs must meet at right angles and be no shorter than
    // cornerRadius.
    auto bend = [&](int a, Vec3 cornerPoint, int b) {
        StreetDraft d;
        d.a = a;
        d.b = b;
        Vec3 A = at(a), B = at(b);
        Vec3 dirA = glm::normalize(cornerPoint - A), dirB = glm::normalize(B - cornerPoint);
        Vec3 p1 = cornerPoint - dirA * cornerRadius;
        Vec3 o = p1 + dirB * cornerRadius;
        d.line.push_back(A);
        // Keeps the chords to about 1 m: a radius of 10 m has an arc of 15.7 m, so 16 steps.
        int steps = static_cast<int>(std::ceil(cornerRadius * 1.5707964f / 1.0f));
        for (int k = 0; k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps) * 1.5707964f;
            d.line.push_back(o + (-dirB * std::cos(t) + dirA * std::sin(t)) * cornerRadius);
        }
        d.line.push_back(B);
        float sa = glm::distance(A, p1);
        d.curves.push_back({sa, sa + cornerRadius * 1.5707964f});
        drafts.push_back(d);
    };
    float lo = lines.front(), hi = lines.back();
    bend(J(n - 2, 0), {hi, 0, lo}, J(n - 1, 1));
    bend(J(n - 1, n - 2), {hi, 0, hi}, J(n - 2, n - 1));
    bend(J(1, n - 1), {lo, 0, hi}, J(0, n - 2));
    bend(J(0, 1), {lo, 0, lo}, J(1, 0));

    // A few interior streets get a gentle S-bend away from their ends.
    std::vector<size_t> candidates;
    for (size_t k = 0; k < interiorCount; ++k) {
        Vec3 A = at(drafts[k].a), B = at(drafts[k].b);
        bool inner = std::abs(A.x) < hi && std::abs(A.z) < hi && std::abs(B.x) < hi && std::abs(B.z) < hi;
        if (inner) candidates.push_back(k);
    }
    for (int b = 0; b < bends && !candidates.empty(); ++b) {
        // The integer Range must leave out its upper bound here, as the result is an index.
        // Erasing the pick keeps a street from being bent twice.
        size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())));
        StreetDraft& d = drafts[candidates[pick]];
        candidates.erase(candidates.begin() + static_cast<long>(pick));
        Vec3 A = d.line.front(), B = d.line.back();
        float len = glm::distance(A, B);
        Vec3 t = (B - A) / len, left{-t.z, 0.0f, t.x};
        float amplitude = random.Range(4.5f, 6.0f) * (random.Range(0, 2) == 0 ? -1.0f : 1.0f);
        const float keep = 20.0f;  // straight near the junctions
        d.line.clear();
        // Stops just short of len because B is added after the loop; a point almost on top of it
        // would make a near-zero segment.
        for (float s = 0.0f; s < len - 0.01f; s += 1.0f) {
            // u is 0 over the first 20 m and 1 over the last 20 m, which needs a street longer
            // than 40 m. With amplitude 5, u = 0.25 gives 5 * 1 * 0.71 = 3.5 m, u = 0.5 gives 0
            // and u = 0.75 gives -3.5 m. The second sine flattens the slope at both ends, so the
            // wave starts without a kink.
            float u = std::clamp((s - keep) / (len - 2.0f * keep), 0.0f, 1.0f);
            // One full wave: out on one side, back over the line, out on the other, home.
            float offset = amplitude * std::sin(6.2831853f * u) * std::sin(3.1415927f * u);
            d.line.push_back(A + t * s + left * offset);
        }
        d.line.push_back(B);
        d.curves.push_back({keep, len - keep});
    }

    // Traffic paths along every street; arms remember where each path meets its junctions.
    std::vector<std::vector<Arm>> arms(g.junctions.size());
    for (size_t k = 0; k < drafts.size(); ++k) {
        const StreetDraft& d = drafts[k];
        Polyline line(d.line);
        float len = line.Length();
        float s0 = entranceDistance, s1 = len - entranceDistance;
        // Place points evenly in "spacing units": one unit is straightSpacing on straight road and
        // curveSpacing on bends, so bends get denser points and every gap stays near its target.
        const float ds = 0.25f;
        // cum[i] holds the units covered after i steps from s0. If the spacings were 12 and 8 m,
        // 60 m of straight and 24 m of bend would give 5 + 3 = 8 units.
        std::vector<float> cum{0.0f};
        for (float s = s0; s < s1; s += ds) {
            float step = std::min(ds, s1 - s);
            cum.push_back(cum.back() + step / (InCurve(d, s + step * 0.5f) ? curveSpacing : straightSpacing));
        }
        float units = cum.back();
        // Rounding to whole gaps stretches or shrinks them evenly: 5.4 units become 5 gaps of
        // 1.08. The minimum of 1 gives a path its two end points.
        int gaps = std::max(1, static_cast<int>(std::lround(units)));
        GraphPath path;
        path.name = fmt::format("Path {}", g.paths.size());
        int pathId = static_cast<int>(g.paths.size());
        size_t ci = 0;
        for (int q = 0; q <= gaps; ++q) {
            float target = units * static_cast<float>(q) / static_cast<float>(gaps);
            while (ci + 1 < cum.size() && cum[ci + 1] < target) ++ci;
            // The ends are set exactly. Between them s is interpolated inside one step: cum values
            // 2.99 and 3.01 around a target of 3 give f = 0.5, half of ds. The last step may be
            // shorter than ds, hence the limit to s1.
            float s;
            if (q == 0) s = s0;
            else if (q == gaps) s = s1;
            else {
                float span = ci + 1 < cum.size() ? cum[ci + 1] - cum[ci] : 0.0f;
                float f = span > 0.0f ? (target - cum[ci]) / span : 0.0f;
                s = std::min(s1, s0 + (static_cast<float>(ci) + f) * ds);
            }
            GraphNode node;
            node.id = static_cast<int>(g.nodes.size());
            node.position = line.PointAt(s);
            node.position.y = nodeHeight;
            node.path = pathId;
            // Street cars keep 3 m right of the centre line up to this: the right-hand lane's middle, clear of
            // cars parked at the kerb.
            node.widthDistance = hw - 2.9f;
            node.twoWay = true;
            node.onCurve = InCurve(d, s);
            node.name = fmt::format("Node {}", q);
            if (!path.nodes.empty()) {
                node.previous = path.nodes.back();
                g.nodes[static_cast<size_t>(node.previous)].next = node.id;
            }
            path.nodes.push_back(node.id);
            g.nodes.push_back(node);
        }
        g.nodes[static_cast<size_t>(path.nodes.front())].previousJunction = d.a;
        g.nodes[static_cast<size_t>(path.nodes.back())].nextJunction = d.b;
        // The tangent at the far end points into the junction and is negated to point away. A
        // street along +x is an East arm at its start and a West arm at its end.
        arms[static_cast<size_t>(d.a)].push_back({DirOf(line.TangentAt(0.5f)), path.nodes.front(), true});
        arms[static_cast<size_t>(d.b)].push_back({DirOf(-line.TangentAt(len - 0.5f)), path.nodes.back(), false});
        g.paths.push_back(path);

        Street street;
        street.name = fmt::format("Street {}", c.streets.size());
        street.centreLine = d.line;
        street.width = roadWidth;
        street.fromJunction = d.a;
        street.toJunction = d.b;
        street.graphPath = pathId;
        c.streets.push_back(street);
    }

    // Entrances in the slot order west, south, east, north; names by the exit-direction rule.
    for (size_t jj = 0; jj < g.junctions.size(); ++jj) {
        auto& list = arms[jj];
        // After sorting, an arm's position in the list equals its entrance slot; the signal masks
        // below depend on that.
        std::sort(list.begin(), list.end(), [](const Arm& x, const Arm& y) { return x.dir < y.dir; });
        int starts = 0, ends = 0;
        GraphJunction& junction = g.junctions[jj];
        for (const Arm& arm : list) {
            // At an inner junction paths end from the west and south and start to the east and
            // north, so its slots are named 2, 3, 0, 1. A third start or end repeats the last name
            // and logs a warning.
            std::string name =
                arm.start ? std::to_string(std::min(starts++, 1)) : std::to_string(2 + std::min(ends++, 1));
            if (starts > 2 || ends > 2)
                Engine::Log::Warning("{} has more than two path {}s; entrance names repeat.", junction.name,
                                     arm.start ? "start" : "end");
            g.nodes[static_cast<size_t>(arm.node)].name = name;
            junction.entrances.push_back({arm.node, 1});
        }
    }

    // Signals at the central junctions and a few more inside the ring.
    std::vector<int> inner, central;
    for (int j = 1; j < n - 1; ++j)
        for (int i = 1; i < n - 1; ++i) {
            bool mid = (i == n / 2 - 1 || i == n / 2) && (j == n / 2 - 1 || j == n / 2);
            (mid ? central : inner).push_back(J(i, j));
        }
    for (int k = 0; k < 4 && !inner.empty(); ++k) {
        size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(inner.size())));
        central.push_back(inner[pick]);
        inner.erase(inner.begin() + static_cast<long>(pick));
    }
    std::sort(central.begin(), central.end());
    for (int jid : central) {
        GraphJunction& junction = g.junctions[static_cast<size_t>(jid)];
        int ew = 0, ns = 0;
        const auto& list = arms[static_cast<size_t>(jid)];
        // Bit s stands for slot s. With four arms in the order west, south, east, north, ew is
        // 0b0101 and ns is 0b1010, so the two phases cover the junction without overlap.
        for (size_t s = 0; s < list.size(); ++s) (list[s].dir == West || list[s].dir == East ? ew : ns) |= 1 << s;
        if (ew == 0 || ns == 0) continue;
        junction.signals = true;
        junction.phaseMasks = {ew, ns};
        // Rounds to half seconds: 10.3 becomes 10.5.
        junction.greenTime = std::round(random.Range(8.0f, 14.0f) * 2.0f) * 0.5f;
    }

    // Surfaces: the island, the sea around it, junction boxes, roads, crossings, pavements, markings.
    float h = c.halfSize;
    const float PavementY = c.kerbHeight;  // raised: the kerbs are built round these quads
    AddRect(c, SurfaceKind::Ground, -h, -h, h, h, 0.0f);
    const float sea = 300.0f;
    // The first two strips span the full width, corners included; the last two fill the sides
    // between them, so no water quads overlap.
    AddRect(c, SurfaceKind::Water, -h - sea, -h - sea, h + sea, -h, WaterY);
    AddRect(c, SurfaceKind::Water, -h - sea, h, h + sea, h + sea, WaterY);
    AddRect(c, SurfaceKind::Water, -h - sea, -h, -h, h, WaterY);
    AddRect(c, SurfaceKind::Water, h, -h, h + sea, h, WaterY);
    for (size_t jj = 0; jj < g.junctions.size(); ++jj) {
        Vec3 p = at(static_cast<int>(jj));
        AddRect(c, SurfaceKind::Junction, p.x - hw, p.z - hw, p.x + hw, p.z + hw, RoadY);
        bool has[4] = {false, false, false, false};
        for (const Arm& a : arms[jj]) has[a.dir] = true;
        // Where a junction has no arm, the pavement runs on past it.
        const float pw = pavementWidth;
        if (!has[West]) AddRect(c, SurfaceKind::Pavement, p.x - hw - pw, p.z - hw, p.x - hw, p.z + hw, PavementY);
        if (!has[East]) AddRect(c, SurfaceKind::Pavement, p.x + hw, p.z - hw, p.x + hw + pw, p.z + hw, PavementY);
        if (!has[South]) AddRect(c, SurfaceKind::Pavement, p.x - hw, p.z - hw - pw, p.x + hw, p.z - hw, PavementY);
        if (!has[North]) AddRect(c, SurfaceKind::Pavement, p.x - hw, p.z + hw, p.x + hw, p.z + hw + pw, PavementY);
        // The four corners, where the pavements of two arms meet (the streets' pavements start past them,
        // so no two pavement quads overlap and the kerbs are only where the pavement ends).
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                AddRect(c, SurfaceKind::Pavement, std::min(p.x + sx * hw, p.x + sx * (hw + pw)),
                        std::min(p.z + sz * hw, p.z + sz * (hw + pw)), std::max(p.x + sx * hw, p.x + sx * (hw + pw)),
                        std::max(p.z + sz * hw, p.z + sz * (hw + pw)), PavementY);
    }
    for (const Street& st : c.streets) {
        Polyline line(st.centreLine);
        float len = line.Length();
        float cw = crossingWidth;
        // The junction box reaches hw along the street and the crossing takes the next cw, so the
        // road begins at hw + cw and the three meet edge to edge.
        AddStrip(c, SurfaceKind::Road, line, hw + cw, len - hw - cw, -hw, hw, RoadY);
        for (float sa : {hw, len - hw - cw}) {
            AddStrip(c, SurfaceKind::Crossing, line, sa, sa + cw, -hw, hw, RoadY);
            for (float l = -hw + 0.5f; l + 0.5f <= hw - 0.4f; l += 1.0f)
                AddStrip(c, SurfaceKind::LaneMark, line, sa + 0.4f, sa + cw - 0.4f, l, l + 0.5f, MarkY);
        }
        const float pw = pavementWidth;
        // Starts at hw + pw because the junction's corner squares already cover the stretch before
        // it.
        AddStrip(c, SurfaceKind::Pavement, line, hw + pw, len - hw - pw, hw, hw + pw, PavementY);
        AddStrip(c, SurfaceKind::Pavement, line, hw + pw, len - hw - pw, -hw - pw, -hw, PavementY);
        // Centre dashes of 3 m, one per 7 m. With hw 6, cw 3 and len 60 they start at 11, 18, 25,
        // 32, 39 and 46; one at 53 would end past the limit of 50.
        for (float s = hw + cw + 2.0f; s + 3.0f < len - hw - cw - 1.0f; s += 7.0f)
            AddStrip(c, SurfaceKind::LaneMark, line, s, s + 3.0f, -0.12f, 0.12f, MarkY);
    }
}

}  // namespace Content::City
