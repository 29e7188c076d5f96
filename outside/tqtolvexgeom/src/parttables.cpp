/*
 * Builds the vertex, edge and face tables of simple shapes: rectangle, disk and segment in the
 * plane, block in space. Edges refer to vertices by index and faces to edges by index, so each
 * builder fills them in that order. An edge's t0 and t1 are lengths along its curve. A plane edge
 * holds the domain on its left in down and the one on its right in up, 0 meaning outside.
 */
#include "tqtolvexgeom/parttables.h"

#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tqtolvexgeom {

namespace {

PartTables::Edge tableEdgeBetween(int start, int end, double t0, double t1)
{
    PartTables::Edge e;
    e.start = start;
    e.end = end;
    e.t0 = t0;
    e.t1 = t1;
    return e;
}

}  // namespace

PartTables::Edge edge2(int start, int end, std::shared_ptr<TolvexCurve2> curve, double t0, double t1, int up, int down)
{
    PartTables::Edge e = tableEdgeBetween(start, end, t0, t1);
    e.curve2 = std::move(curve);
    e.up = up;
    e.down = down;
    return e;
}

PartTables::Edge edge3(int start, int end, std::shared_ptr<TolvexCurve3> curve, double t0, double t1)
{
    PartTables::Edge e = tableEdgeBetween(start, end, t0, t1);
    e.curve3 = std::move(curve);
    return e;
}

PartTables rectangleTables(double xmin, double ymin, double xmax, double ymax)
{
    PartTables t;
    const vnvec::DVec2 corners[] = {{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
    for (const auto& c : corners)
        t.vertices.push_back({{c.x(), c.y(), 0.0}});
    // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0. With xmin < xmax and
    // ymin < ymax the loop is counter-clockwise, so the inside is on the left, hence down = 1.
    for (int k = 0; k < 4; ++k) {
        const vnvec::DVec2& a = corners[k];
        const vnvec::DVec2& b = corners[(k + 1) % 4];
        t.edges.push_back(edge2(k, (k + 1) % 4, std::make_shared<TolvexLine2>(a, b), 0.0,
                                std::hypot(b.x() - a.x(), b.y() - a.y()), 0, 1));
    }
    t.numDomains = 1;
    return t;
}

PartTables diskTables(const vnvec::DVec2& centre, double radius)
{
    PartTables t;
    t.vertices = {{{centre.x() + radius, centre.y(), 0.0}}, {{centre.x() - radius, centre.y(), 0.0}}};
    const auto circle = std::make_shared<TolvexArc2>(centre, radius, 0.0, 2 * std::numbers::pi);
    const double half = std::numbers::pi * radius;
    // Both edges share one circle and differ in range: for radius 2, half is about 6.283, so they
    // cover 0 to 6.283 and 6.283 to 12.566.
    t.edges = {edge2(0, 1, circle, 0.0, half, 0, 1), edge2(1, 0, circle, half, 2 * half, 0, 1)};
    t.numDomains = 1;
    return t;
}

PartTables segmentTables(const vnvec::DVec2& a, const vnvec::DVec2& b)
{
    PartTables t;
    t.vertices = {{{a.x(), a.y(), 0.0}}, {{b.x(), b.y(), 0.0}}};
    // A lone segment encloses nothing, so both sides are 0.
    t.edges = {edge2(0, 1, std::make_shared<TolvexLine2>(a, b), 0.0, std::hypot(b.x() - a.x(), b.y() - a.y()), 0, 0)};
    return t;
}

PartTables blockTables(const vnvec::DVec3& lo, const vnvec::DVec3& hi)
{
    using vnvec::DVec3;
    PartTables t;
    t.sdim = 3;
    const double xs[] = {lo.x(), hi.x(), hi.x(), lo.x()}, ys[] = {lo.y(), lo.y(), hi.y(), hi.y()};
    for (double z : {lo.z(), hi.z()})
        for (int k = 0; k < 4; ++k)
            t.vertices.push_back({{xs[k], ys[k], z}});
    // Reads the corners from t.vertices, so all eight must be in place before the first call.
    const auto addEdge = [&t](int a, int b) {
        const DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
        t.edges.push_back(edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm()));
    };
    for (int level : {0, 4})
        for (int k = 0; k < 4; ++k)
            addEdge(level + k, level + (k + 1) % 4);
    // The face lists below rely on this numbering: edges 0 to 3 lie at lo.z, 4 to 7 at hi.z, and 8
    // + k joins corner k to k + 4.
    for (int k = 0; k < 4; ++k)
        addEdge(k, k + 4);
    const DVec3 d = hi - lo, ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    // Per face: origin, u and v axes (u x v outward), their lengths, the (edge, code) pairs.
    const struct {
        DVec3 origin, u, v;
        double uLength, vLength;
        // Code 1 means the edge runs counter-clockwise around the face seen from outside, -1 the
        // other way. Each edge bounds two faces with opposite codes: edge 0 has -1 in the first
        // and 1 in the third.
        std::vector<std::pair<int, int>> edges;
    } faces[] = {
        {lo, ey, ex, d.y(), d.x(), {{0, -1}, {1, -1}, {2, -1}, {3, -1}}},
        {{lo.x(), lo.y(), hi.z()}, ex, ey, d.x(), d.y(), {{4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {lo, ex, ez, d.x(), d.z(), {{0, 1}, {9, 1}, {4, -1}, {8, -1}}},
        {{hi.x(), lo.y(), lo.z()}, ey, ez, d.y(), d.z(), {{1, 1}, {10, 1}, {5, -1}, {9, -1}}},
        {{lo.x(), hi.y(), lo.z()}, ez, ex, d.z(), d.x(), {{2, 1}, {11, 1}, {6, -1}, {10, -1}}},
        {lo, ez, ey, d.z(), d.y(), {{3, 1}, {8, 1}, {7, -1}, {11, -1}}},
    };
    for (const auto& f : faces) {
        PartTables::Face face;
        // The normals point outward, so the solid is on the down side.
        face.down = 1;
        face.surface = std::make_shared<TolvexPlane>(f.origin, f.u, f.v, 0.0, f.uLength, 0.0, f.vLength);
        face.umax = f.uLength;
        face.vmax = f.vLength;
        face.edges = f.edges;
        t.faces.push_back(face);
    }
    t.numDomains = 1;
    return t;
}

}  // namespace tqtolvexgeom
