/*
 * Builds simple geometry parts: a straight Bezier edge, a rectangle, an ellipse, a sphere surface
 * and a line clipped to a box. Each create method records its call before checking anything, so
 * refused calls are recorded too. It then fills a PartTables with vertices, edges and, for the
 * sphere, faces that refer to each other by zero-based index, and turns the tables into a part
 * with fromTables. Every part passes through withOwnHistory on its way out.
 */
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "constructionsupport.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// Flattens the array in its storage order, for the call record.
std::vector<double> arrayElements(const Array<double, 2>& a)
{
    return std::vector<double>(a.data(), a.data() + a.numel());
}

// The line is that of the caller, so the error points at the method that was asked. minEdim is 1
// for the planar shapes, which exist as curve or solid, and 2 for the sphere, which exists only as
// a surface.
void requireKind(int line, const std::string& op, int edim, const std::string& kind, const std::string& wanted,
                 int minEdim)
{
    if (kind != wanted)
        refuseConstruction(line, op, "no construction of kind \"" + kind + "\"");
    if (edim < minEdim || edim > 2)
        refuseConstruction(line, op, "no construction of entity dimension " + std::to_string(edim));
}

// Edim 1: the curve without its domain, the exterior on both sides.
PartTables withoutDomain(PartTables t, int edim)
{
    // 0 stands for the exterior. Edge sides and the domain count must change together, or edges
    // would refer to a domain that no longer exists. For edim 2 the tables pass through unchanged.
    if (edim == 1) {
        for (auto& e : t.edges)
            e.up = e.down = 0;
        t.numDomains = 0;
    }
    return t;
}

// Returns the same part it was given, so it can wrap the return expression for 2D and 3D parts
// alike.
template <class Part>
std::shared_ptr<Part> withOwnHistory(std::shared_ptr<Part> part)
{
    part->setIdentityAssocHistory(false);
    return part;
}

}  // namespace

std::shared_ptr<Geom> TolvexGeomUtil::createBezierCurve(int degree, const Array<double, 2>& ctrl) const
{
    const std::string op = "ITolvexGeomUtil::createBezierCurve";
    tqstub::record(op, degree, arrayElements(ctrl));
    if (degree != 1)
        refuseConstruction(__LINE__, op, "degree " + std::to_string(degree));
    if (ctrl.dim(0) != 2 || ctrl.dim(1) != 4)
        badConstructionInput(__LINE__, op, "the control array must be 2 x 4");
    PartTables t;
    t.sdim = 3;
    std::vector<DVec3> points;
    std::vector<double> weights;
    // Each row holds x, y, z and the weight of one control point. For degree 1 the two control
    // points are also the end vertices.
    for (int r = 0; r < 2; ++r) {
        points.emplace_back(ctrl(r, 0), ctrl(r, 1), ctrl(r, 2));
        weights.push_back(ctrl(r, 3));
        // The negated test refuses a NaN weight along with zero and negative ones.
        if (!(weights.back() > 0))
            badConstructionInput(__LINE__, op, "weights must be positive");
        t.vertices.push_back({points.back()});
    }
    t.edges = {edge3(0, 1, std::make_shared<TolvexBezier3>(points, weights), 0, 1)};
    return withOwnHistory(Tolvex3Part::fromTables(std::move(t)));
}

std::shared_ptr<Geom2> TolvexGeomUtil::createRectangle(int edim, const std::string& kind, double xmin, double xmax,
                                                       double ymin, double ymax) const
{
    const std::string op = "ITolvexGeomUtil::createRectangle";
    tqstub::record(op, edim, kind, xmin, xmax, ymin, ymax);
    requireKind(__LINE__, op, edim, kind, "bezier", 1);
    // Negated so that a NaN bound counts as an empty range.
    if (!(xmin < xmax) || !(ymin < ymax))
        refuseConstruction(__LINE__, op, "empty range");
    PartTables t;
    // Counter-clockwise order keeps the interior on the left of every edge, so all four edges can
    // carry the same pair of side numbers, 0 and 1.
    const DVec2 corners[] = {{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
    for (const auto& c : corners)
        t.vertices.push_back({{c.x(), c.y(), 0.0}});
    for (int k = 0; k < 4; ++k) {
        // The modulus closes the loop: the last edge runs from corner 3 back to corner 0.
        const std::vector<DVec2> ends{corners[k], corners[(k + 1) % 4]};
        t.edges.push_back(edge2(k, (k + 1) % 4, std::make_shared<TolvexBezier2>(ends, std::vector<double>{}), 0, 1,
                                0, 1));
    }
    t.numDomains = 1;
    return withOwnHistory(Tolvex2Part::fromTables(withoutDomain(std::move(t), edim)));
}

std::shared_ptr<Geom2> TolvexGeomUtil::createEllipse(int edim, const std::string& kind, double cx, double cy, double a,
                                                     double b, double angle) const
{
    const std::string op = "ITolvexGeomUtil::createEllipse";
    tqstub::record(op, edim, kind, cx, cy, a, b, angle);
    requireKind(__LINE__, op, edim, kind, "analyticmfd", 1);
    if (std::abs(angle - 2 * std::numbers::pi) > 1e-12)
        refuseConstruction(__LINE__, op, "only the full turn");
    if (!(a > 0) || !(b > 0))
        badConstructionInput(__LINE__, op, "semi-axes must be positive");
    PartTables t;
    // Equal semi-axes use the circle tables; the comparison is exact, so nearly equal axes still
    // make an ellipse.
    if (a == b) {
        t = diskTables({cx, cy}, a);
    } else {
        const double pi = std::numbers::pi;
        const auto ellipse = std::make_shared<TolvexEllipse2>(DVec2{cx, cy}, a, b, 0.0, 0.0, 2 * pi);
        // The closed curve is cut at parameters 0 and pi into two edges sharing one ellipse
        // object. With centre (1, 2) and a = 3 the vertices are (4, 2) and (-2, 2).
        t.vertices = {{{cx + a, cy, 0.0}}, {{cx - a, cy, 0.0}}};
        t.edges = {edge2(0, 1, ellipse, 0, pi, 0, 1), edge2(1, 0, ellipse, pi, 2 * pi, 0, 1)};
        t.numDomains = 1;
    }
    return withOwnHistory(Tolvex2Part::fromTables(withoutDomain(std::move(t), edim)));
}

std::shared_ptr<Geom3> TolvexGeomUtil::createSphere(int edim, const std::string& kind) const
{
    const std::string op = "ITolvexGeomUtil::createSphere";
    tqstub::record(op, edim, kind);
    requireKind(__LINE__, op, edim, kind, "bezier", 2);
    const double quarter = std::numbers::pi / 2;
    const DVec3 ez(0, 0, 1), centre(0, 0, 0);
    PartTables t;
    t.sdim = 3;
    // Vertices 0 to 3 lie on the equator a quarter turn apart, 4 is the north pole and 5 the south
    // pole. The edge and face loops below depend on this order.
    const DVec3 equator[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (const auto& p : equator)
        t.vertices.push_back({p});
    t.vertices.push_back({ez});
    t.vertices.push_back({-ez});
    // Edges 0 to 3 are the equator. With radius 1 the arc length equals the angle, so each edge
    // has the parameter range 0 to a quarter of pi times 2.
    for (int k = 0; k < 4; ++k)
        t.edges.push_back(edge3(k, (k + 1) % 4,
                                std::make_shared<TolvexArc3>(centre, equator[0], equator[1], 1, k * quarter, quarter),
                                0, quarter));
    // Edges 4 to 7 run from the equator to the north pole and 8 to 11 to the south pole, each
    // starting at equator vertex k.
    for (int pole : {4, 5})
        for (int k = 0; k < 4; ++k)
            t.edges.push_back(edge3(k, pole,
                                    std::make_shared<TolvexArc3>(centre, equator[k], t.vertices[pole].coord, 1, 0,
                                                                 quarter),
                                    0, quarter));
    // Eight triangular faces, four northern ones first. Each covers a quarter turn in longitude
    // and in latitude.
    for (int south = 0; south < 2; ++south)
        for (int k = 0; k < 4; ++k) {
            PartTables::Face f;
            const double latMin = south ? -quarter : 0, latMax = south ? 0 : quarter;
            f.surface = std::make_shared<TolvexSphere>(centre, ez, equator[0], 1, k * quarter, (k + 1) * quarter,
                                                       latMin, latMax);
            f.umin = k * quarter;
            f.umax = (k + 1) * quarter;
            f.vmin = latMin;
            f.vmax = latMax;
            // Counter-clockwise about the outward normal.
            const int meridian = south ? 8 : 4, along = south ? -1 : 1;
            // The sign tells whether the edge is followed or reversed. North with k = 3 gives edge
            // 3 forward, edge 4 forward and edge 7 reversed: vertices 3 to 0, up to the pole and
            // back to 3. In the south all signs flip.
            f.edges = {{k, along}, {meridian + (k + 1) % 4, along}, {meridian + k, -along}};
            t.faces.push_back(f);
        }
    return withOwnHistory(Tolvex3Part::fromTables(std::move(t)));
}

std::shared_ptr<Geom> TolvexGeomUtil::createLineInBox(const Array<double, 2>& box, const LinearEntityData& line) const
{
    const std::string op = "ITolvexGeomUtil::createLineInBox";
    tqstub::record(op, arrayElements(box), std::vector<double>{line.point.x(), line.point.y(), line.point.z()},
                   std::vector<double>{line.direction.x(), line.direction.y(), line.direction.z()});
    const int dim = static_cast<int>(box.dim(0));
    if ((dim != 2 && dim != 3) || box.dim(1) != 2)
        badConstructionInput(__LINE__, op, "the box must be 2 x 2 or 3 x 2");
    // Only the first dim components count, so in 2D a direction along z alone has length 0 and is
    // refused below.
    const double length = std::sqrt(
        [&] {
            double s = 0;
            for (int i = 0; i < dim; ++i)
                s += line.direction[i] * line.direction[i];
            return s;
        }());
    if (!(length > 0) || !std::isfinite(length))
        badConstructionInput(__LINE__, op, "no direction");
    double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
    double scale = 0;
    for (int i = 0; i < dim; ++i) {
        // The second column of the box is an extent and not an upper bound. Dividing by length
        // makes enter and leave true distances from the line's point.
        const double lo = box(i, 0), hi = box(i, 0) + box(i, 1), p = line.point[i], d = line.direction[i] / length;
        scale = std::max({scale, std::abs(lo), std::abs(hi)});
        if (std::abs(d) < 1e-15) {
            // A line parallel to this pair of sides and outside them misses the box. From 0 on,
            // enter can only grow and leave only shrink, so the test after the loop refuses it
            // whatever the other axes give.
            if (p < lo || p > hi)
                enter = leave = 0;
            continue;
        }
        const double t0 = (lo - p) / d, t1 = (hi - p) / d;
        // A negative direction component swaps t0 and t1, hence min and max. For x from 0 to 4, a
        // point at x = -1 and direction (2, 0), t0 is 1 and t1 is 5, so the segment runs from x =
        // 0 to x = 4.
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    // The threshold grows with the box coordinates but never falls below 1e-12, so touching a
    // corner is not taken for a segment.
    if (!(leave - enter > 1e-12 * std::max(1.0, scale)))
        refuseConstruction(__LINE__, op, "the line misses the box or meets it in a point");
    DVec3 a, b;
    for (int i = 0; i < dim; ++i) {
        a[i] = line.point[i] + enter * line.direction[i] / length;
        b[i] = line.point[i] + leave * line.direction[i] / length;
    }
    PartTables t;
    t.sdim = dim;
    t.vertices = {{a}, {b}};
    if (dim == 2) {
        const DVec2 a2(a.x(), a.y()), b2(b.x(), b.y());
        // Both sides are 0 because the segment bounds no domain. Its parameter is the distance
        // from the entry point.
        t.edges = {edge2(0, 1, std::make_shared<TolvexLine2>(a2, b2), 0, leave - enter, 0, 0)};
        return withOwnHistory(Tolvex2Part::fromTables(std::move(t)));
    }
    t.edges = {edge3(0, 1, std::make_shared<TolvexLine3>(a, b), 0, leave - enter)};
    return withOwnHistory(Tolvex3Part::fromTables(std::move(t)));
}

}  // namespace tqtolvexgeom
