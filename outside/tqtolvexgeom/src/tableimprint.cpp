/*
 * Cuts straight wire edges into planar convex faces of a copy of the host's tables and records
 * where every entity came from. For each wire edge findCut picks the face, vertexAt turns both
 * ends into vertices, splitting boundary edges where needed, and splitFace divides the face along
 * a new edge. Each cut works on the tables the earlier cuts left, so the order of the wires
 * matters. Origins grows in step with the tables, and the association maps are built from it once
 * all cuts are done.
 */
#include "tableimprint.h"

#include "tableedit.h"
#include "tablefacegeometry.h"

#include "tqtolvexgeom/arclengthapprox.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec3;

constexpr const char* TABLEIMPRINT_SOURCE = "tableimprint";

// The line is passed in by the caller, so the exception names the place that refused and not this
// helper.
[[noreturn]] void tableimprintRefuse(int line, const std::string& detail)
{
    throw vnbase::Exception(TABLEIMPRINT_SOURCE, line, "Unsupported_operation_on_this_type_of_object",
                            "imprint: " + detail);
}

// Per result entity of dimensions 0 to 2 the host entity it comes from, -1 for a new one.
struct Origins {
    // Indexed by dimension, then by result entity. Whatever appends a vertex, edge or face to the
    // tables must append here too, or hostMap gets the wrong rows.
    std::vector<int> of[3];
};

// Where a cut ends on a face's boundary: at a vertex, or inside an edge at a point.
struct BoundarySpot {
    // spotOn sets exactly one of vertex and edge; the other stays -1. The point is the wire's own
    // point, which may lie up to tol off the edge.
    int vertex = -1;
    int edge = -1;
    DVec3 point;
};

struct FaceCut {
    int face = -1;
    BoundarySpot start, end;
};

const DVec3& coordOf(const PartTables& t, int v) { return t.vertices[static_cast<std::size_t>(v)].coord; }

// The distance from p to the segment from a to b and the segment parameter of its foot point.
std::pair<double, double> segmentDistance(const DVec3& p, const DVec3& a, const DVec3& b)
{
    const DVec3 d = b - a;
    const double lengthSquared = d.norm2();
    // Clamping keeps the foot point on the segment, and a segment of length zero counts as the
    // point a. For a = (0,0,0), b = (4,0,0), p = (1,2,0), s is 4 / 16 = 0.25 and the distance 2.
    const double s = lengthSquared > 0 ? std::clamp(dot(p - a, d) / lengthSquared, 0.0, 1.0) : 0.0;
    return {(a + s * d - p).norm(), s};
}

// The face's boundary walk when the face is planar and convex and holds no vertex inside; else
// empty.
std::vector<LoopStep> convexPlanarLoop(const PartTables& t, int f, double tol)
{
    const PartTables::Face& face = t.faces[static_cast<std::size_t>(f)];
    if (!dynamic_cast<const TolvexPlane*>(face.surface.get()))
        return {};
    // A vertex lying inside the face would have to be assigned to one of the two pieces, which
    // splitFace does not do, so such a face is passed over.
    for (const auto& v : t.vertices)
        if (v.face == f)
            return {};
    std::vector<LoopStep> loop = straightBoundaryLoop(t, face);
    if (loop.empty())
        return {};
    const DVec3 normal = upSideNormal(face);
    const DVec3& origin = coordOf(t, loop.front().from);
    DVec3 area(0, 0, 0);
    for (const LoopStep& s : loop) {
        if (std::abs(dot(coordOf(t, s.from) - origin, normal)) > tol)
            return {};
        // Over a closed loop these products add up to twice the area vector, wherever the
        // coordinate origin lies. The unit square walked counterclockwise gives (0,0,2).
        area += cross(coordOf(t, s.from), coordOf(t, s.to));
    }
    // The walk may run either way round the normal; turn makes the corner test below independent
    // of that.
    const double turn = dot(area, normal) < 0 ? -1.0 : 1.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const LoopStep& next = loop[(i + 1) % loop.size()];
        const DVec3 d1 = coordOf(t, loop[i].to) - coordOf(t, loop[i].from);
        const DVec3 d2 = coordOf(t, next.to) - coordOf(t, next.from);
        // The slack is relative to both step lengths, so corners without a turn pass. They arise
        // wherever vertexAt has split a straight edge, and the face must remain usable for later
        // cuts.
        if (turn * dot(cross(d1, d2), normal) < -1e-12 * d1.norm() * d2.norm())
            return {};
    }
    return loop;
}

// Where p lies on the walk within tol: at a step's start vertex, else inside a step's edge.
std::optional<BoundarySpot> spotOn(const PartTables& t, const std::vector<LoopStep>& loop, const DVec3& p, double tol)
{
    // All vertices are tried before any edge, so a point within tol of a corner reuses that vertex
    // and no tiny edge piece is split off beside it.
    for (const LoopStep& s : loop)
        if ((coordOf(t, s.from) - p).norm() <= tol)
            return BoundarySpot{s.from, -1, p};
    for (const LoopStep& s : loop)
        if (segmentDistance(p, coordOf(t, s.from), coordOf(t, s.to)).first <= tol)
            return BoundarySpot{-1, s.edge, p};
    return std::nullopt;
}

// Measures only the distance to the boundary, so a point well outside passes as well. findCut
// calls it with the midpoint of two boundary points of a convex loop, which cannot lie outside
// beyond the tolerance.
bool strictlyInside(const PartTables& t, const std::vector<LoopStep>& loop, const DVec3& p, double tol)
{
    return std::all_of(loop.begin(), loop.end(), [&](const LoopStep& s) {
        return segmentDistance(p, coordOf(t, s.from), coordOf(t, s.to)).first > tol;
    });
}

// The first face the segment from a to b cuts as imprintWires asks.
std::optional<FaceCut> findCut(const PartTables& t, const DVec3& a, const DVec3& b, double tol)
{
    // An edge this short, or one whose ends are the same vertex, has no direction to cut along;
    // imprintWires then refuses it.
    if ((a - b).norm() <= tol)
        return std::nullopt;
    for (int f = 0; f < static_cast<int>(t.faces.size()); ++f) {
        const std::vector<LoopStep> loop = convexPlanarLoop(t, f, tol);
        if (loop.empty())
            continue;
        const DVec3 normal = upSideNormal(t.faces[static_cast<std::size_t>(f)]);
        const DVec3& origin = coordOf(t, loop.front().from);
        if (std::abs(dot(a - origin, normal)) > tol || std::abs(dot(b - origin, normal)) > tol)
            continue;
        const std::optional<BoundarySpot> start = spotOn(t, loop, a, tol), end = spotOn(t, loop, b, tol);
        // In a convex loop one midpoint decides: a chord along a side has its midpoint on that
        // side and fails. In the unit square (0,0) to (1,0) gives (0.5,0) at distance 0, while
        // (0,0) to (1,1) gives (0.5,0.5) and passes.
        if (start && end && strictlyInside(t, loop, (a + b) / 2, tol))
            return FaceCut{f, *start, *end};
    }
    return std::nullopt;
}

// The vertex at the spot: its own, or a new one where the spot's edge is split at its foot point.
int vertexAt(PartTables& t, const BoundarySpot& spot, Origins& origins, double tol)
{
    if (spot.vertex >= 0)
        return spot.vertex;
    // edge, from and to refer into the vectors that splitTableEdge appends to, so everything read
    // through them must be read before that call.
    const PartTables::Edge& edge = t.edges[static_cast<std::size_t>(spot.edge)];
    const DVec3 &from = coordOf(t, edge.start), &to = coordOf(t, edge.end);
    const double along = segmentDistance(spot.point, from, to).second;
    double cut = 0;
    DVec3 point = from + along * (to - from);
    if (edge.curve3) {
        // Even a straight curve need not run at constant speed, so the fraction along the segment
        // goes through arc length to a parameter: 0.25 on a length of 8 asks for the parameter at
        // length 2.
        const double length = curveLength<3>(*edge.curve3, edge.t0, edge.t1, tol);
        cut = curveParamAtLength<3>(*edge.curve3, edge.t0, edge.t1, along * length, tol);
        double x[3];
        edge.curve3->evalDeriv(0, x, nullptr, nullptr, nullptr, cut);
        // Taking the point from the curve puts the new vertex exactly at the cut parameter, even
        // if the wire's point was slightly off.
        point = DVec3(x[0], x[1], x[2]);
    }
    std::vector<int> newVertices, newEdges;
    const int origin = origins.of[1][static_cast<std::size_t>(spot.edge)];
    splitTableEdge(t, spot.edge, {cut}, {point}, newVertices, newEdges);
    // One cut adds one vertex and one edge. The vertex is new; the added piece inherits the origin
    // of the split edge, which is -1 if that edge came from a wire.
    origins.of[0].push_back(-1);
    origins.of[1].push_back(origin);
    return newVertices.front();
}

// The face's parameter box shrunk to its boundary vertices (a plane's axes are orthonormal).
void fitParameterBox(const PartTables& t, PartTables::Face& face)
{
    DVec3 x, xu, xv;
    face.surface->evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, face.umin, face.vmin);
    // The old box is still needed as base and clamping range while the new one is written into
    // face.
    const PartTables::Face whole = face;
    // The box starts inside out so that the first vertex sets both bounds. With u from 0 to 10 and
    // vertices at 2 and 7, it starts as 10 and 0 and ends as 2 and 7.
    face.umin = whole.umax;
    face.umax = whole.umin;
    face.vmin = whole.vmax;
    face.vmax = whole.vmin;
    for (const auto& [e, code] : whole.edges) {
        const PartTables::Edge& edge = t.edges[static_cast<std::size_t>(e)];
        for (const int vertex : {edge.start, edge.end}) {
            const DVec3 d = coordOf(t, vertex) - x;
            // Projects onto xu and divides by its squared length, which gives a parameter offset:
            // d = (6,0,0) with xu = (2,0,0) gives 12 / 4 = 3. The clamp keeps rounding from
            // growing the box.
            const double u = std::clamp(whole.umin + dot(d, xu) / xu.norm2(), whole.umin, whole.umax);
            const double v = std::clamp(whole.vmin + dot(d, xv) / xv.norm2(), whole.vmin, whole.vmax);
            face.umin = std::min(face.umin, u);
            face.umax = std::max(face.umax, u);
            face.vmin = std::min(face.vmin, v);
            face.vmax = std::max(face.vmax, v);
        }
    }
}

// Splits face f along a new edge like wireEdge from vertex a to vertex b of its boundary;
// returns the new edge.
int splitFace(PartTables& t, int f, int a, int b, const PartTables::Edge& wireEdge, Origins& origins)
{
    // The loop is walked afresh because vertexAt may have split boundary edges since findCut
    // looked at the face.
    const std::vector<LoopStep> loop = straightBoundaryLoop(t, t.faces[static_cast<std::size_t>(f)]);
    const auto startAt = [&loop](int v) {
        const auto it = std::find_if(loop.begin(), loop.end(), [v](const LoopStep& s) { return s.from == v; });
        if (it == loop.end())
            throw vnbase::Exception(TABLEIMPRINT_SOURCE, __LINE__, "Internal_geometry_error", "cut end off the loop");
        return static_cast<std::size_t>(it - loop.begin());
    };
    // Counts the steps from a to b, wrapping past the end of the loop; adding n first keeps the
    // unsigned difference from underflowing. With n = 5, a at 3 and b at 1, it is 3: steps 3, 4
    // and 0.
    const std::size_t n = loop.size(), ia = startAt(a), keptSteps = (startAt(b) + n - ia) % n;
    // The curve and its range come from the wire, but its vertex and region numbers belong to the
    // wire's tables and are replaced.
    PartTables::Edge cut = wireEdge;
    cut.start = a;
    cut.end = b;
    cut.region = 0;
    const int c = static_cast<int>(t.edges.size());
    t.edges.push_back(cut);
    origins.of[1].push_back(-1);
    // Both pieces start as full copies, so surface, sense and regions carry over and only edge
    // lists and boxes differ.
    PartTables::Face kept = t.faces[static_cast<std::size_t>(f)];
    PartTables::Face other = kept;
    kept.edges.clear();
    other.edges.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const LoopStep& s = loop[(ia + k) % n];
        (k < keptSteps ? kept : other).edges.emplace_back(s.edge, s.code);
    }
    // The kept piece runs from a to b and is closed by the cut taken backwards; the other runs
    // from b to a and is closed by it forwards. Both remain closed loops that later cuts can walk.
    kept.edges.emplace_back(c, -1);
    other.edges.emplace_back(c, 1);
    fitParameterBox(t, kept);
    fitParameterBox(t, other);
    t.faces[static_cast<std::size_t>(f)] = std::move(kept);
    t.faces.push_back(std::move(other));
    origins.of[2].push_back(origins.of[2][static_cast<std::size_t>(f)]);
    return c;
}

// Block d of the map: output r from input of[r] (none when negative), orientation kept.
void setFromOrigins(vngeom::GeomAssoc& map, int d, const std::vector<int>& of, int nIn)
{
    // Triplets allow one input to reach several outputs, as a split edge does. For of = {0, 1, -1,
    // 1} the rows are 0, 1, 3 and the columns 0, 1, 1, with 4 rows in all.
    std::vector<unsigned long> rows, cols;
    for (std::size_t r = 0; r < of.size(); ++r)
        if (of[r] >= 0) {
            rows.push_back(r);
            cols.push_back(static_cast<unsigned long>(of[r]));
        }
    map.setAssocMapFromTriplet(d, d, rows, cols, std::vector<double>(rows.size(), 1.0), static_cast<int>(of.size()),
                               nIn);
}

std::vector<int> identityOrigins(std::size_t n)
{
    std::vector<int> of(n);
    for (std::size_t k = 0; k < n; ++k)
        of[k] = static_cast<int>(k);
    return of;
}

std::shared_ptr<vngeom::GeomAssoc> hostMap(const PartTables& host, const Origins& origins, int numDomains)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(3);
    const std::vector<int> counts = entityCounts(host);
    for (int d = 0; d < 3; ++d)
        setFromOrigins(*map, d, origins.of[d], counts[static_cast<std::size_t>(d)]);
    // Cuts leave the regions alone, so this block is the identity; the extra one is the exterior,
    // number 0.
    setFromOrigins(*map, 3, identityOrigins(static_cast<std::size_t>(numDomains) + 1), numDomains + 1);
    return map;
}

std::shared_ptr<vngeom::GeomAssoc> wireMap(const std::vector<int>& vertexImages, const std::vector<int>& edgeImages,
                                           const PartTables& result)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(3);
    map->setAssocMap(0, vertexImages, static_cast<int>(result.vertices.size()));
    map->setAssocMap(1, edgeImages, static_cast<int>(result.edges.size()));
    // Wires have no faces, and their single region, the exterior, goes to the host's exterior.
    map->setAssocMap(2, {}, static_cast<int>(result.faces.size()));
    map->setAssocMap(3, {0}, result.numDomains + 1);
    return map;
}

}  // namespace

bool isWireTables(const PartTables& t)
{
    if (t.sdim != 3 || !t.faces.empty() || t.numDomains != 0 || t.numVoids != 0 || t.edges.empty())
        return false;
    std::vector<char> onEdge(t.vertices.size(), 0);
    for (const auto& e : t.edges) {
        if (!isStraightEdge(e))
            return false;
        onEdge[static_cast<std::size_t>(e.start)] = onEdge[static_cast<std::size_t>(e.end)] = 1;
    }
    return std::all_of(onEdge.begin(), onEdge.end(), [](char c) { return c != 0; });
}

Imprint imprintWires(const PartTables& host, const std::vector<const PartTables*>& wires, double tol)
{
    Imprint result{host, {}};
    PartTables& t = result.tables;
    Origins origins{{identityOrigins(host.vertices.size()), identityOrigins(host.edges.size()),
                     identityOrigins(host.faces.size())}};
    // Held back until all wires are cut, because wireMap needs the final entity counts of the
    // result.
    std::vector<std::pair<std::vector<int>, std::vector<int>>> images;
    for (const PartTables* wire : wires) {
        std::vector<int> vertexImages(wire->vertices.size(), -1), edgeImages;
        for (const PartTables::Edge& edge : wire->edges) {
            // Searches the current tables and not the host, so a later edge can cut a piece made
            // by an earlier one.
            const std::optional<FaceCut> cut = findCut(t, coordOf(*wire, edge.start), coordOf(*wire, edge.end), tol);
            if (!cut)
                tableimprintRefuse(__LINE__, "a straight cut across a planar convex face between two points of its "
                                             "boundary expected");
            // The end's edge index is still right after the start's split: two spots on one
            // straight edge would have had their midpoint on it, and findCut would have rejected
            // them.
            const int a = vertexAt(t, cut->start, origins, tol);
            const int b = vertexAt(t, cut->end, origins, tol);
            edgeImages.push_back(splitFace(t, cut->face, a, b, edge, origins));
            vertexImages[static_cast<std::size_t>(edge.start)] = a;
            vertexImages[static_cast<std::size_t>(edge.end)] = b;
        }
        images.emplace_back(std::move(vertexImages), std::move(edgeImages));
    }
    result.maps.push_back(hostMap(host, origins, host.numDomains));
    for (const auto& [vertexImages, edgeImages] : images)
        result.maps.push_back(wireMap(vertexImages, edgeImages, t));
    return result;
}

}  // namespace tqtolvexgeom
