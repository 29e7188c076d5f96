/*
 * Builds small render carriers with known topology for tests, and supplies reference computations
 * to check results against. A box is turned into quads and the quads into a carrier, whose points,
 * curves and adjacency tables all rest on one numbering of the corners; the unit cube and the pair
 * of cubes are thin wrappers over that path. A second builder scatters random curves and sheets
 * without solids or tables. The other helpers find a closest point by a separate method and
 * compare exceptions and numbers.
 */
#pragma once

#include "spherecarrier.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Adjacency lists from rows of (entity, sign) pairs.
inline vndatacarrier::Adjacent::Lists adjacency(const std::vector<std::vector<std::pair<int, int>>>& rows)
{
    // One row per entity: an empty inner vector gives an entity without neighbours and keeps the
    // later rows at their numbers.
    vndatacarrier::Adjacent::Lists lists(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const auto& entry : rows[i]) lists[i].push_back(entry);
    return lists;
}

// A planar quadrilateral sheet, corners counter-clockwise seen from its normal side (side 0).
struct Quad {
    std::array<vnvec::DVec3, 4> corners;
    // A solid number, or -1 where no solid lies on that side; quadCarrier leaves such a side out
    // of its tables.
    int side0 = -1;
    int side1 = -1;
};

// The six sheets of the box [lo, hi] with outward normals, the solid on their side 1, in the
// order x-, x+, y-, y+, z-, z+.
inline std::vector<Quad> boxQuads(const vnvec::DVec3& lo, const vnvec::DVec3& hi, int solid)
{
    // A nonzero flag picks the hi coordinate of its axis, so lo must lie below hi on each axis for
    // the normals to point outward.
    const auto at = [&](int i, int j, int k) {
        return vnvec::DVec3(i ? hi.x() : lo.x(), j ? hi.y() : lo.y(), k ? hi.z() : lo.z());
    };
    // Each row is four corners of three flags. Row 0 walks (0,0,0), (0,0,1), (0,1,1), (0,1,0), and
    // (0,0,1) x (0,1,1) = (-1,0,0) points out of the x- side. quadCarrier derives the normal from
    // this order, so reversing a row turns its sheet inside out.
    const std::vector<std::array<int, 12>> faces = {
        {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1},
        {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0},
        {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}};
    std::vector<Quad> quads;
    for (const auto& f : faces) {
        Quad q;
        for (int c = 0; c < 4; ++c) q.corners[c] = at(f[3 * c], f[3 * c + 1], f[3 * c + 2]);
        q.side1 = solid;
        quads.push_back(q);
    }
    return quads;
}

// A carrier of quad sheets (two triangles each, vertex normals the quad's), the distinct
// corners as points and the distinct quad edges as two-vertex curves, all valid and complete,
// numbered globally points first, with their boxes and the solids' boxes around their sheets;
// sheet-to-curve, solid-to-sheet and sheet-to-solid tables.
inline std::shared_ptr<vndatacarrier::RenderDraw3D> quadCarrier(const std::vector<Quad>& quads, int solids)
{
    using Key = std::tuple<double, double, double>;
    // Corners are matched by exact coordinates, with no tolerance: two that differ by rounding
    // become two points, and sheets meeting there no longer share their edges.
    std::map<Key, int> corner;
    std::vector<vnvec::DVec3> points;
    const auto number = [&](const vnvec::DVec3& p) {
        // A new corner is numbered with the current length of points, the place push_back then
        // fills; a known one keeps the number of its first use.
        auto [it, fresh] = corner.try_emplace(Key(p.x(), p.y(), p.z()), static_cast<int>(points.size()));
        if (fresh) points.push_back(p);
        return it->second;
    };
    // Keyed by the smaller point number first, so that both walking directions of an edge find the
    // same curve.
    std::map<std::pair<int, int>, int> edge;
    std::vector<std::pair<int, int>> curves;
    vndatacarrier::Adjacent::Lists sheetCurves(quads.size()), sheetSolids(quads.size());
    // Solids are shifted by one in both solid tables: row 0 stays empty for "no solid" and solid 0
    // has row 1.
    vndatacarrier::Adjacent::Lists solidSheets(static_cast<std::size_t>(solids) + 1);
    std::vector<std::array<int, 4>> ids;
    for (std::size_t s = 0; s < quads.size(); ++s) {
        std::array<int, 4> g{};
        for (int c = 0; c < 4; ++c) g[c] = number(quads[s].corners[c]);
        ids.push_back(g);
        for (int c = 0; c < 4; ++c) {
            const int a = g[c], b = g[(c + 1) % 4];
            auto [it, fresh] = edge.try_emplace({std::min(a, b), std::max(a, b)}, static_cast<int>(curves.size()));
            if (fresh) curves.emplace_back(a, b);
            // A curve runs the way the first sheet walked it, and the sign tells whether this
            // sheet agrees. In the unit cube sheet 0 walks from point 0 to 1 and gets 1 on curve
            // 0; sheet 2 walks from 1 to 0 and gets -1.
            sheetCurves[s].push_back({it->second, curves[it->second].first == a ? 1 : -1});
        }
        // The solid on side 0 is entered with 1, the one on side 1 with -1. Its number must be
        // below solids, since solid + 1 indexes a table of solids + 1 rows.
        for (auto [solid, sign] : {std::pair{quads[s].side0, 1}, std::pair{quads[s].side1, -1}})
            if (solid >= 0) {
                sheetSolids[s].push_back({solid + 1, sign});
                solidSheets[solid + 1].push_back({static_cast<int>(s), sign});
            }
    }
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    // The numbers of curves and points are known only after all quads have been walked, so the
    // carrier is sized here, before its entities are filled.
    rdg->allocate(solids, static_cast<int>(quads.size()), static_cast<int>(curves.size()),
                  static_cast<int>(points.size()));
    // The box grows from the first point; without quads a default vector stands in and the loop
    // below does not run.
    vnvec::DVec3 lo = points.empty() ? vnvec::DVec3() : points[0], hi = lo;
    for (std::size_t i = 0; i < points.size(); ++i) {
        rdg->point(static_cast<int>(i)) = {points[i].x(), points[i].y(), points[i].z()};
        rdg->pointVertexIds().push_back(static_cast<int>(i));
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], points[i][k]);
            hi[k] = std::max(hi[k], points[i][k]);
        }
    }
    rdg->setBoundingBox({lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z()});
    for (std::size_t c = 0; c < curves.size(); ++c) {
        vndatacarrier::Curve3D& curve = rdg->curve(static_cast<int>(c));
        for (int g : {curves[c].first, curves[c].second})
            curve.appendVertex(static_cast<float>(points[g].x()), static_cast<float>(points[g].y()),
                               static_cast<float>(points[g].z()));
        const vnvec::DVec3& a = points[curves[c].first];
        const vnvec::DVec3& b = points[curves[c].second];
        curve.setBoundingBox({std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()),
                              std::max(a.y(), b.y()), std::min(a.z(), b.z()), std::max(a.z(), b.z())});
        curve.setValid(true);
        rdg->curveVertexIds().push_back({curves[c].first, curves[c].second});
    }
    for (std::size_t s = 0; s < quads.size(); ++s) {
        vndatacarrier::Sheet3D& sheet = rdg->sheet(static_cast<int>(s));
        const auto& c = quads[s].corners;
        // Corners 0, 1 and 2 must not be collinear: their cross product would be zero and the
        // division by its norm would leave no usable normal.
        vnvec::DVec3 n = cross(c[1] - c[0], c[2] - c[0]);
        n /= n.norm();
        sheet.allocate(4, 2);
        float maxZ = -3.4028235e38f;
        for (int k = 0; k < 4; ++k) {
            sheet.setVertex(k, static_cast<float>(c[k].x()), static_cast<float>(c[k].y()),
                            static_cast<float>(c[k].z()), static_cast<float>(n.x()), static_cast<float>(n.y()),
                            static_cast<float>(n.z()));
            maxZ = std::max(maxZ, static_cast<float>(c[k].z()));
        }
        // Both triangles start at corner 0 and keep the turning sense of the quad, so they face
        // the same way as the vertex normals.
        sheet.setTriangle(0, 0, 1, 2);
        sheet.setTriangle(1, 0, 2, 3);
        sheet.setValid(true);
        sheet.setComplete(true);
        // The bounds are taken after the cast to float, from the same values the vertices hold, so
        // rounding cannot put a vertex outside its sheet's box.
        float minX = 3.4028235e38f, maxX = -3.4028235e38f, minY = minX, maxY = maxX, minZ = minX;
        for (int k = 0; k < 4; ++k) {
            minX = std::min(minX, static_cast<float>(c[k].x()));
            maxX = std::max(maxX, static_cast<float>(c[k].x()));
            minY = std::min(minY, static_cast<float>(c[k].y()));
            maxY = std::max(maxY, static_cast<float>(c[k].y()));
            minZ = std::min(minZ, static_cast<float>(c[k].z()));
        }
        sheet.setBoundingBox({minX, maxX, minY, maxY, minZ, maxZ});
        // The sheet takes the plain solid numbers with -1 for none, not the shifted ones of the
        // tables.
        sheet.setSolids(quads[s].side0, quads[s].side1);
        rdg->sheetVertexIds().push_back({ids[s].begin(), ids[s].end()});
    }
    for (int solid = 0; solid < solids; ++solid) {
        // Starts inverted and is widened by the boxes of the solid's sheets, which must therefore
        // be set already. A solid without sheets keeps the inverted box.
        std::array<float, 6> box{3.4028235e38f, -3.4028235e38f, 3.4028235e38f, -3.4028235e38f, 3.4028235e38f,
                                 -3.4028235e38f};
        for (const auto& [s, sign] : solidSheets[solid + 1]) {
            const vndatacarrier::BoundingBox3D& b = rdg->sheet(s).getBoundingBox();
            box = {std::min(box[0], b.getMinX()), std::max(box[1], b.getMaxX()), std::min(box[2], b.getMinY()),
                   std::max(box[3], b.getMaxY()), std::min(box[4], b.getMinZ()), std::max(box[5], b.getMaxZ())};
        }
        rdg->setSolidBoundingBox(solid, {box[0], box[1], box[2], box[3], box[4], box[5]});
    }
    rdg->setSheetToCurveAdjacent(sheetCurves);
    rdg->setSheetToSolidAdjacent(sheetSolids);
    rdg->setSolidToSheetAdjacent(solidSheets);
    return rdg;
}

// The unit cube bounding solid 0.
inline std::shared_ptr<vndatacarrier::RenderDraw3D> unitCube()
{
    return quadCarrier(boxQuads({0, 0, 0}, {1, 1, 1}, 0), 1);
}

// Solid 0 in [0, 1]^3 and solid 1 in [1, 2] x [0, 1]^2, sharing the sheet at x = 1 (sheet 1,
// normal +x, solid 1 on side 0); solid 1's own x- sheet is left out.
inline std::shared_ptr<vndatacarrier::RenderDraw3D> twoCubes()
{
    std::vector<Quad> quads = boxQuads({0, 0, 0}, {1, 1, 1}, 0);
    quads[1].side0 = 1;
    std::vector<Quad> second = boxQuads({1, 0, 0}, {2, 1, 1}, 1);
    // Six sheets and five make eleven. The corners at x = 1 have equal coordinates in both boxes,
    // so the second cube reuses the points and edges of sheet 1.
    quads.insert(quads.end(), second.begin() + 1, second.end());
    return quadCarrier(quads, 2);
}

// The closest point of triangle a b c to p by its Voronoi regions, independent of the
// barycentric search under test.
inline vnvec::DVec3 closestOnTriangle(const vnvec::DVec3& p, const vnvec::DVec3& a, const vnvec::DVec3& b,
                               const vnvec::DVec3& c)
{
    const vnvec::DVec3 ab = b - a, ac = c - a, ap = p - a;
    // The regions are tried in turn: corner a, corner b, edge ab, corner c, edge ac, edge bc, then
    // the inside. The later tests rely on the earlier returns.
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const vnvec::DVec3 bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    // The divisor d1 - d3 equals the squared length of ab. For a = (0,0,0), b = (2,0,0), c =
    // (0,2,0) and p = (0.5,-1,0), d1 = 1 and d3 = -3, so the point lies 1/4 along ab at (0.5,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
    const vnvec::DVec3 cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    const double denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The two overloads let the generic box lambda of randomCarrier read both kinds of vertex.
inline vnvec::DVec3 vertexAt(const vndatacarrier::Vertex3D& v) { return {v.x, v.y, v.z}; }
inline vnvec::DVec3 vertexAt(const vndatacarrier::VertexN3D& v) { return {v.x, v.y, v.z}; }

// count random polylines of 1 to 5 vertices and count random small meshes of 0 to 4
// triangles, some invalid, some with a vertex no triangle uses, in [0, 10]^3; each vertex
// lies within step of its entity's base point on every axis.
inline std::shared_ptr<vndatacarrier::RenderDraw3D> randomCarrier(std::mt19937& rng, int count, float step)
{
    // The standard fixes the numbers of mt19937 but not how distributions use them, so one seed
    // may give other coordinates with another standard library.
    std::uniform_real_distribution<float> place(0, 10), offset(-step, step);
    std::uniform_int_distribution<int> pieces(0, 4);
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(0, count, count, 0);
    rdg->setBoundingBox({0, 10, 0, 10, 0, 10});
    const auto boxOf = [](const auto& vertices) {
        // Inverted start bounds; each entity passed in has at least one vertex, so the result is a
        // proper box.
        vnvec::DVec3 lo(1e30, 1e30, 1e30), hi = -lo;
        for (const auto& v : vertices)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], vertexAt(v)[k]);
                hi[k] = std::max(hi[k], vertexAt(v)[k]);
            }
        return vndatacarrier::BoundingBox3D(lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z());
    };
    for (int e = 0; e < count; ++e) {
        const float x = place(rng), y = place(rng), z = place(rng);
        vndatacarrier::Curve3D& curve = rdg->curve(e);
        for (int k = 0, n = pieces(rng) + 1; k < n; ++k) curve.appendVertex(x + offset(rng), y + offset(rng), z + offset(rng));
        curve.setBoundingBox(boxOf(curve.getVertexArray()));
        // Curves 0, 17, 34 and so on are invalid, and below sheets 0, 13, 26 and so on, so even a
        // carrier with one entity of each kind has invalid ones.
        curve.setValid(e % 17 != 0);
        vndatacarrier::Sheet3D& sheet = rdg->sheet(e);
        const int triangles = pieces(rng);
        // A fan of t triangles around vertex 0 uses t + 2 vertices. With three triangles and e = 5
        // there are six: the last triangle is (0, 3, 4) and vertex 5 is used by none, though it
        // counts for the box.
        const int vertices = triangles + 2 + (e % 5 == 0 ? 1 : 0);
        sheet.allocate(vertices, triangles);
        for (int k = 0; k < vertices; ++k) sheet.setVertex(k, x + offset(rng), y + offset(rng), z + offset(rng), 0, 0, 1);
        for (int t = 0; t < triangles; ++t) sheet.setTriangle(t, 0, t + 1, t + 2);
        sheet.setBoundingBox(boxOf(sheet.getVertexArray()));
        sheet.setValid(e % 13 != 0);
    }
    return rdg;
}

inline void expectKey(const vnbase::Exception& e, const std::string& key, const std::string& what = {})
{
    EXPECT_TRUE(e.is(key)) << what << ": " << e.toString();
    // Leaves this helper before frame 0 is read when there is none; the calling test itself goes
    // on.
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), "renderdrawgeom3dalgo") << what;
}

inline void expectNear(double actual, double expected, const std::string& what = {})
{
    // Relative above 1 and absolute below: an expected 250 allows 2.5e-4, an expected 0.01 allows
    // 1e-6.
    EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::abs(expected))) << what;
}
