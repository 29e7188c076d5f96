#pragma once

#include "tqarray/array.h"
#include "tqgeom/geommeshimport.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/initializeutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Working records of small meshes for the tests of the mesh import.
namespace geommeshimporttesting {

using Tri = vngeom::GeomMeshImport::Triangle;
using vnvec::DVec3;

// The base has no state of its own the operations read.
class GeomMeshImportProbe : public vngeom::GeomMeshImport {};

// Records of the triangles over the points, each linked to the triangles sharing its edges.
inline std::vector<Tri> geomimportRecords(const std::vector<DVec3>& points, const std::vector<std::array<int, 3>>& triangles)
{
    std::vector<Tri> out;
    for (std::size_t e = 0; e < triangles.size(); ++e) {
        Tri t{};
        for (int k = 0; k < 3; ++k) {
            const DVec3& p = points[static_cast<std::size_t>(triangles[e][k])];
            t.x[k] = p[0];
            t.y[k] = p[1];
            t.z[k] = p[2];
            t.ptIx[k] = triangles[e][k];
            t.neighIx[k] = -1;
            t.edgIx[k] = static_cast<int>(3 * e) + k;
        }
        const auto corner = [&](int k) { return points[static_cast<std::size_t>(triangles[e][k])]; };
        const DVec3 c = cross(corner(1) - corner(0), corner(2) - corner(0));
        const double length = c.norm();
        for (int k = 0; k < 3; ++k)
            t.normal[k] = length == 0 ? c[k] : c[k] / length;
        t.area = length / 2;
        t.singular = length == 0;
        t.triQuadIx = -1;
        t.facIx = -1;
        t.elemIx = static_cast<int>(e);
        out.push_back(t);
    }
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> edges;
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const int a = out[i].ptIx[k], b = out[i].ptIx[(k + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].push_back({static_cast<int>(i), k});
        }
    for (const auto& [edge, sides] : edges)
        if (sides.size() == 2) {
            out[static_cast<std::size_t>(sides[0].first)].neighIx[sides[0].second] = sides[1].first;
            out[static_cast<std::size_t>(sides[1].first)].neighIx[sides[1].second] = sides[0].first;
        }
    return out;
}

// The points of a strip of n triangles in z = 0 along x.
inline std::vector<DVec3> geomimportStripPoints(int n)
{
    std::vector<DVec3> points;
    for (int i = 0; i <= n / 2 + 1; ++i) {
        points.push_back(DVec3(i, 0, 0));
        points.push_back(DVec3(i, 1, 0));
    }
    return points;
}

// The points as the columns of an array.
inline Array<double, 2> geomimportPointArray(const std::vector<DVec3>& points)
{
    Array<double, 2> out(3, static_cast<int>(points.size()));
    for (std::size_t p = 0; p < points.size(); ++p)
        for (int i = 0; i < 3; ++i)
            out(i, static_cast<int>(p)) = points[p][i];
    return out;
}

// A strip of n triangles in z = 0 along x, alternately up and down, consistently oriented.
inline std::vector<Tri> geomimportStrip(int n)
{
    const std::vector<DVec3> points = geomimportStripPoints(n);
    std::vector<std::array<int, 3>> triangles;
    for (int i = 0; i < n; ++i) {
        const int c = i / 2;
        if (i % 2 == 0)
            triangles.push_back({2 * c, 2 * c + 2, 2 * c + 1});
        else
            triangles.push_back({2 * c + 1, 2 * c + 2, 2 * c + 3});
    }
    return geomimportRecords(points, triangles);
}

// The element columns as an array of `rows` rows.
inline Array<int, 2> geomimportElements(const std::vector<std::vector<int>>& columns, int rows = 3)
{
    Array<int, 2> out(rows, static_cast<int>(columns.size()));
    for (std::size_t e = 0; e < columns.size(); ++e)
        for (int k = 0; k < rows; ++k)
            out(k, static_cast<int>(e)) = columns[e][static_cast<std::size_t>(k)];
    return out;
}

// The cube [0, side]^3: point x + 2y + 4z at the corner (x, y, z) times side, two outward
// triangles per side.
inline std::vector<DVec3> geomimportCubePoints(double side)
{
    std::vector<DVec3> points;
    for (int p = 0; p < 8; ++p)
        points.push_back(DVec3(p & 1, (p >> 1) & 1, (p >> 2) & 1) * side);
    return points;
}

inline const std::vector<std::vector<int>>& geomimportCubeTriangles()
{
    static const std::vector<std::vector<int>> triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                                            {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                                            {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    return triangles;
}

// The import options of a 3D import with their defaults, and more settings.
inline vnbase::Prop geomimportOptions(const std::map<std::string, double>& doubles = {},
                                      const std::map<std::string, int>& ints = {})
{
    vnutil::initializeUtil();
    vngeom::initializeGeom();
    vnbase::Prop prop;
    vngeom::GeomMeshImport::checkGeomImport(prop, 3, false);
    for (const auto& [name, value] : doubles)
        prop.setDouble(name, value);
    for (const auto& [name, value] : ints)
        prop.setInt(name, value);
    return prop;
}

// A run, active or not, with one level, whose messages the test reads.
class GeomimportRun {
public:
    explicit GeomimportRun(bool active = true)
    {
        if (active)
            run.initRun(nullptr, nullptr, false, true);
        log = std::make_unique<vnutil::RunLog>(run, true, false);
    }

    // The messages since the last call, warnings with their "Warning: " prefix.
    std::vector<std::string> messages()
    {
        std::vector<vnbase::UString> all;
        run.getMessages(all);
        std::vector<std::string> out;
        for (const vnbase::UString& m : all) {
            std::string text;
            m.getUtf8Str(text);
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
            out.push_back(text);
        }
        return out;
    }

    vnutil::RunInfo run;
    std::unique_ptr<vnutil::RunLog> log;
};

}  // namespace geommeshimporttesting
