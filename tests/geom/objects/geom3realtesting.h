#pragma once

#include "tqarray/array.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace geom3realtesting {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

inline constexpr double quarter = std::numbers::pi / 2;

using tqtolvexgeom::edge3;

inline PartTables::Face face3(std::shared_ptr<TolvexSurf> surface, double umax, double vmax,
                              std::vector<std::pair<int, int>> edges)
{
    PartTables::Face f;
    f.surface = std::move(surface);
    f.umax = umax;
    f.vmax = vmax;
    f.edges = std::move(edges);
    return f;
}

// The octant of the sphere of radius r around the origin with x, y, z >= 0 as one face: vertices
// (r, 0, 0), (0, r, 0) and the pole (0, 0, r); arc edges along the equator, up to the pole and
// back down.
inline PartTables sphereOctantTables(double r = 1.0)
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{r, 0, 0}}, {{0, r, 0}}, {{0, 0, r}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const auto arc = [&](const DVec3& from, const DVec3& to) {
        return std::make_shared<TolvexArc3>(o, from, to, r, 0.0, quarter);
    };
    const auto equator = arc(x, y), up = arc(y, z), down = arc(x, z);
    t.edges = {edge3(0, 1, equator, 0, equator->getParMax(0)), edge3(1, 2, up, 0, up->getParMax(0)),
               edge3(2, 0, down, down->getParMax(0), 0)};
    t.faces = {face3(std::make_shared<TolvexSphere>(o, z, x, r, 0.0, quarter, 0.0, quarter), quarter, quarter,
                     {{0, 1}, {1, 1}, {2, 1}})};
    return t;
}

// A quarter of the unit cylinder around z, angle 0 .. pi/2, height 0 .. 1 (face 0), and the
// plane y = 0 (face 1) at its straight edge 3: vertices (1, 0, 0), (0, 1, 0), (0, 1, 1),
// (1, 0, 1); edge 0 the lower arc, 1 and 3 the lines up at (0, 1) and down at (1, 0), 2 the upper
// arc against its curve.
inline PartTables quarterCylinderTables()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{1, 0, 0}}, {{0, 1, 0}}, {{0, 1, 1}}, {{1, 0, 1}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    t.edges = {edge3(0, 1, std::make_shared<TolvexArc3>(o, x, y, 1.0, 0.0, quarter), 0, quarter),
               edge3(1, 2, std::make_shared<TolvexLine3>(DVec3(0, 1, 0), DVec3(0, 1, 1)), 0, 1),
               edge3(2, 3, std::make_shared<TolvexArc3>(z, x, y, 1.0, 0.0, quarter), quarter, 0),
               edge3(3, 0, std::make_shared<TolvexLine3>(DVec3(1, 0, 1), DVec3(1, 0, 0)), 0, 1)};
    t.faces = {face3(std::make_shared<TolvexCylinder>(o, z, x, 1.0, 0.0, quarter, 0.0, 1.0, false), quarter, 1.0,
                     {{0, 1}, {1, 1}, {2, 1}, {3, 1}}),
               face3(std::make_shared<TolvexPlane>(o, x, z, 0.0, 1.0, 0.0, 1.0), 1.0, 1.0, {{3, -1}})};
    return t;
}

// A stand-in part whose answers can be bent: vertices at which the face normal fails, faces
// taken as virtual, each face's surface repeated or refused, circular edges with a made-up
// work plane (column k all k + edge).
class HookedPart : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;

    std::set<int> failingVertices;
    bool virtualFaces = false;
    // -1: getSurfacesForFace throws.
    int surfaceCopies = 1;
    std::set<int> circularEdges;

    void getFacNormalInVtx(int fac, int vtx, DVec3& n) const override
    {
        if (failingVertices.count(vtx))
            throw vnbase::Exception("hookedpart", __LINE__, "Internal_geometry_error");
        Tolvex3Part::getFacNormalInVtx(fac, vtx, n);
    }
    bool isVirtual(int dim, int) const override { return virtualFaces && dim == 2; }
    void getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const override
    {
        if (surfaceCopies < 0)
            throw vnbase::Exception("hookedpart", __LINE__, "Internal_geometry_error");
        surf.assign(static_cast<std::size_t>(surfaceCopies), getFacMfd(fac));
    }
    bool getWorkPlaneFromCircularEdge(int edg, Array<double, 2>& plane, bool) const override
    {
        if (!circularEdges.count(edg))
            return false;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                plane(i, k) = k + edg;
        return true;
    }
};

// The unit block with a closed circle of vertex 8 in the bottom face (edge 12, code 1) and a slit
// from vertex 9 to 10 inside the top face (edge 13, code 2).
inline PartTables blockWithClosedAndInnerEdgeTables()
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    t.vertices.push_back({{0.75, 0.5, 0}});
    t.vertices.push_back({{0.25, 0.5, 1}});
    t.vertices.push_back({{0.75, 0.5, 1}});
    const auto circle = std::make_shared<TolvexArc3>(DVec3(0.5, 0.5, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.25, 0.0,
                                                     2 * std::numbers::pi);
    t.edges.push_back(edge3(8, 8, circle, 0, circle->getParMax(0)));
    t.edges.push_back(edge3(9, 10, std::make_shared<TolvexLine3>(t.vertices[9].coord, t.vertices[10].coord), 0, 0.5));
    t.faces[0].edges.push_back({12, 1});
    t.faces[1].edges.push_back({13, 2});
    return t;
}

}  // namespace geom3realtesting
