#pragma once

#include "tqgeom/renderfaceupdate.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using RetriPoints = RenderTriUpdate::Points;

// Local points with the normal (0, 0, 1).
inline RetriPoints planarPoints(const std::vector<vnvec::DVec3>& positions)
{
    RetriPoints points;
    for (const vnvec::DVec3& p : positions) points.emplace_back(p, vnvec::DVec3(0, 0, 1));
    return points;
}

inline std::vector<std::array<int, 3>> cornersOf(const std::vector<RenderTriUpdate>& tris)
{
    std::vector<std::array<int, 3>> out;
    for (const RenderTriUpdate& t : tris) out.push_back(t.vtx);
    return out;
}

// Area of the triangles' projection on the plane z = 0, counter-clockwise positive.
inline double signedArea(const RetriPoints& points, const std::vector<RenderTriUpdate>& tris)
{
    double sum = 0;
    for (const RenderTriUpdate& t : tris) {
        const vnvec::DVec3& a = points[t.vtx[0]].first;
        const vnvec::DVec3 u = points[t.vtx[1]].first - a, v = points[t.vtx[2]].first - a;
        sum += 0.5 * (u.x() * v.y() - u.y() * v.x());
    }
    return sum;
}

// The number of triangles on each edge, by ascending pair.
inline std::map<std::pair<int, int>, int> edgeUse(const std::vector<RenderTriUpdate>& tris)
{
    std::map<std::pair<int, int>, int> use;
    for (const RenderTriUpdate& t : tris)
        for (int k = 0; k < 3; ++k) ++use[std::minmax(t.vtx[k], t.vtx[(k + 1) % 3])];
    return use;
}

// Every edge is shared by at most two triangles and no triangle repeats a corner.
inline void expectManifold(const std::vector<RenderTriUpdate>& tris, const std::string& what)
{
    for (const auto& [edge, count] : edgeUse(tris))
        EXPECT_LE(count, 2) << what << ": edge " << edge.first << "-" << edge.second;
    for (const RenderTriUpdate& t : tris)
        EXPECT_TRUE(t.vtx[0] != t.vtx[1] && t.vtx[1] != t.vtx[2] && t.vtx[2] != t.vtx[0]) << what;
}

inline void expectFailure(const vnbase::Exception& e, const std::string& key, const std::string& what)
{
    EXPECT_TRUE(e.is(key)) << what << ": " << e.toString();
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), "geom3virtual_render") << what;
}

inline void expectNear(const vnvec::DVec3& a, const vnvec::DVec3& b, const std::string& what, double tol = 1e-12)
{
    EXPECT_LT((a - b).norm(), tol) << what << ": [" << a.x() << " " << a.y() << " " << a.z() << "] vs [" << b.x()
                                   << " " << b.y() << " " << b.z() << "]";
}

// An n x n grid of unit squares in z = 0, two counter-clockwise triangles each; point
// (i, j) is local index j * (n + 1) + i and source vertex 100 + that index.
struct RetriGrid {
    explicit RetriGrid(int n) : n(n)
    {
        std::vector<vnvec::DVec3> positions;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) positions.emplace_back(i, j, 0);
        points = planarPoints(positions);
        for (int k = 0; k < static_cast<int>(points.size()); ++k) sourceOf.push_back(100 + k);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                tris.emplace_back(a, b, c, points);
                tris.emplace_back(a, c, d, points);
            }
        }
    }
    int at(int i, int j) const { return j * (n + 1) + i; }

    int n;
    RetriPoints points;
    std::vector<int> sourceOf;
    std::vector<RenderTriUpdate> tris;
};
