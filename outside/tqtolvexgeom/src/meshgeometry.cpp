#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "constructionsupport.h"

#include "stubkit/recorder.h"
#include "tqgeom/csgparam.h"
#include "tqutil/simpleprogress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec3;

const char* const MESH_OP = "ITolvexGeomUtil::createGeomFromMesh";

// The mesh tables read with their indices checked.
struct MeshgeometryInput {
    const std::vector<double>& x;
    const std::vector<double>& y;
    const std::vector<double>& z;
    const std::vector<std::vector<int>>& vtxPt;
    const std::vector<std::vector<int>>& edgElem;
    const std::vector<int>& edgEnt;
    const std::vector<std::vector<int>>& triElem;
    const std::vector<int>& triFac;
    const std::vector<std::vector<int>>& triUpDown;

    std::size_t vertexCount() const { return vtxPt.empty() ? 0 : vtxPt[0].size(); }
    std::size_t triangleCount() const { return triFac.size(); }

    DVec3 point(int p) const
    {
        const auto i = static_cast<std::size_t>(p);
        return {x[i], y[i], z[i]};
    }

    void check() const
    {
        const std::size_t n = x.size(), nT = triFac.size();
        const auto pointOk = [n](int p) { return p >= 0 && static_cast<std::size_t>(p) < n; };
        const auto rowsFit = [](const std::vector<std::vector<int>>& rows, std::size_t count, std::size_t length) {
            return rows.size() == count && std::all_of(rows.begin(), rows.end(), [length](const std::vector<int>& r) {
                       return r.size() == length;
                   });
        };
        bool ok = y.size() == n && z.size() == n && vtxPt.size() <= 1 && rowsFit(edgElem, 2, edgEnt.size()) &&
                  rowsFit(triElem, 3, nT) && rowsFit(triUpDown, 2, nT);
        for (const auto* rows : {&vtxPt, &edgElem, &triElem})
            for (const auto& row : *rows)
                ok = ok && std::all_of(row.begin(), row.end(), pointOk);
        ok = ok && std::all_of(edgEnt.begin(), edgEnt.end(), [](int c) { return c >= 0; }) &&
             std::all_of(triFac.begin(), triFac.end(), [](int f) { return f >= 0; });
        if (!ok)
            badConstructionInput(__LINE__, MESH_OP, "tables do not fit");
    }
};

double meshgeometryScale(const MeshgeometryInput& in)
{
    double scale = 0;
    for (const auto* c : {&in.x, &in.y, &in.z})
        for (const double v : *c)
            scale = std::max(scale, std::abs(v));
    return scale == 0 ? 1.0 : scale;
}

// Per face number its triangles.
std::map<int, std::vector<std::size_t>> meshgeometryFaces(const MeshgeometryInput& in)
{
    std::map<int, std::vector<std::size_t>> faces;
    for (std::size_t t = 0; t < in.triangleCount(); ++t)
        faces[in.triFac[t]].push_back(t);
    return faces;
}

// The vertices and the polyline edges of the curves; per curve number its edge.
std::map<int, int> meshgeometryEdges(const MeshgeometryInput& in, PartTables& t)
{
    std::map<int, int> vertexOf;
    for (std::size_t v = 0; v < in.vertexCount(); ++v) {
        vertexOf.emplace(in.vtxPt[0][v], static_cast<int>(v));
        t.vertices.push_back({in.point(in.vtxPt[0][v])});
    }
    std::map<int, std::vector<std::size_t>> curves;
    for (std::size_t e = 0; e < in.edgEnt.size(); ++e)
        curves[in.edgEnt[e]].push_back(e);
    std::map<int, int> edgeOf;
    for (const auto& [curve, elements] : curves) {
        const auto start = vertexOf.find(in.edgElem[0][elements.front()]);
        const auto end = vertexOf.find(in.edgElem[1][elements.back()]);
        if (start == vertexOf.end() || end == vertexOf.end())
            refuseConstruction(__LINE__, MESH_OP, "curve " + std::to_string(curve) + " ends at no vertex");
        PartTables::Edge edge;
        edge.start = start->second;
        edge.end = end->second;
        for (std::size_t i = 0; i + 1 < elements.size(); ++i)
            edge.polyline.push_back(in.point(in.edgElem[1][elements[i]]));
        edgeOf.emplace(curve, static_cast<int>(t.edges.size()));
        t.edges.push_back(edge);
    }
    return edgeOf;
}

// The (edge, code) pairs of the face: each edge whose first element is a side of one of the
// face's triangles, +1 where the triangle runs along it.
std::vector<std::pair<int, int>> meshgeometryFaceEdges(const MeshgeometryInput& in, const std::map<int, int>& edgeOf,
                                                        const std::vector<std::size_t>& triangles)
{
    std::map<std::pair<int, int>, int> sides;
    for (const std::size_t tr : triangles)
        for (std::size_t k = 0; k < 3; ++k)
            sides.emplace(std::pair<int, int>{in.triElem[k][tr], in.triElem[(k + 1) % 3][tr]}, 1);
    std::vector<std::pair<int, int>> out;
    std::map<int, bool> seen;
    for (std::size_t e = 0; e < in.edgEnt.size(); ++e) {
        const int curve = in.edgEnt[e];
        if (!seen.emplace(curve, true).second)
            continue;
        const int a = in.edgElem[0][e], b = in.edgElem[1][e];
        if (sides.count({a, b}) != 0)
            out.push_back({edgeOf.at(curve), 1});
        else if (sides.count({b, a}) != 0)
            out.push_back({edgeOf.at(curve), -1});
    }
    return out;
}

// The plane of the face's triangles, refused when they are not coplanar within tol.
PartTables::Face meshgeometryPlanarFace(const MeshgeometryInput& in, const std::map<int, int>& edgeOf, int number,
                                        const std::vector<std::size_t>& triangles, double tol)
{
    DVec3 normal(0, 0, 0);
    const auto corner = [&in](std::size_t k, std::size_t tr) { return in.point(in.triElem[k][tr]); };
    for (const std::size_t tr : triangles)
        normal += cross(corner(1, tr) - corner(0, tr), corner(2, tr) - corner(0, tr));
    const double length = normal.norm();
    if (!(length > 0))
        refuseConstruction(__LINE__, MESH_OP, "face " + std::to_string(number) + " has no normal");
    normal /= length;
    const DVec3 origin = corner(0, triangles.front());
    DVec3 u = corner(1, triangles.front()) - origin;
    u = u - normal * dot(u, normal);
    if (!(u.norm() > 0))
        u = std::abs(normal[0]) < 0.9 ? cross(normal, DVec3(1, 0, 0)) : cross(normal, DVec3(0, 1, 0));
    u /= u.norm();
    const DVec3 v = cross(normal, u);
    constexpr double inf = std::numeric_limits<double>::infinity();
    double umin = inf, umax = -inf, vmin = inf, vmax = -inf;
    for (const std::size_t tr : triangles)
        for (std::size_t k = 0; k < 3; ++k) {
            const DVec3 d = corner(k, tr) - origin;
            if (std::abs(dot(d, normal)) > tol)
                refuseConstruction(__LINE__, MESH_OP, "face " + std::to_string(number) + " is not planar");
            umin = std::min(umin, dot(d, u));
            umax = std::max(umax, dot(d, u));
            vmin = std::min(vmin, dot(d, v));
            vmax = std::max(vmax, dot(d, v));
        }
    PartTables::Face face;
    face.surface = std::make_shared<TolvexPlane>(origin, u, v, umin, umax, vmin, vmax);
    face.umin = umin;
    face.umax = umax;
    face.vmin = vmin;
    face.vmax = vmax;
    face.up = in.triUpDown[0][triangles.front()];
    face.down = in.triUpDown[1][triangles.front()];
    face.edges = meshgeometryFaceEdges(in, edgeOf, triangles);
    return face;
}

}  // namespace

std::shared_ptr<Geom3> TolvexGeomUtil::createGeomFromMesh(
    const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
    const std::vector<std::vector<int>>& vtxPt, const std::vector<int>&, const std::vector<std::vector<int>>& edgElem,
    const std::vector<std::vector<double>>&, const std::vector<int>& edgEnt, const std::vector<int>&,
    const std::vector<std::vector<int>>& triElem, const std::vector<std::vector<double>>&,
    const std::vector<int>& triFac, const std::vector<std::vector<int>>& triUpDown,
    std::vector<ITolvexGeomUtil::MeshRecord>& records, const std::vector<int>& faces, int flag,
    vnutil::SimpleProgress& progress) const
{
    tqstub::record(MESH_OP, x.size(), edgEnt.size(), triFac.size(), faces, flag);
    progress.setTaskProgress(0);
    const MeshgeometryInput in{x, y, z, vtxPt, edgElem, edgEnt, triElem, triFac, triUpDown};
    in.check();
    PartTables t;
    t.sdim = 3;
    const std::map<int, int> edgeOf = meshgeometryEdges(in, t);
    progress.setTaskProgress(0.5);
    const double tol = vngeom::CsgParam::defaultGTol * meshgeometryScale(in);
    for (const auto& [number, triangles] : meshgeometryFaces(in)) {
        t.faces.push_back(meshgeometryPlanarFace(in, edgeOf, number, triangles, tol));
        t.numDomains = std::max({t.numDomains, t.faces.back().up, t.faces.back().down});
    }
    records.clear();
    std::shared_ptr<Tolvex3Part> part = Tolvex3Part::fromTables(std::move(t));
    part->setIdentityAssocHistory(false);
    progress.setTaskProgress(1);
    return part;
}

}  // namespace tqtolvexgeom
