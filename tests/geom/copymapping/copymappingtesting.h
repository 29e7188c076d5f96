/*
 * Opens the copy mapping base class for tests and supplies small parts, matrices and checks. A
 * test builds parts from point and edge lists, constructs a TestMapping on them, calls
 * fillAdjacency if the operation reads the caches, and then sets or reads the fields directly.
 * expectFailure runs a call and compares the single exception level it must throw, including the
 * order of the parameters.
 */
#pragma once

#include "copymappingchecks.h"
#include "tqarray/array.h"
#include "tqgeom/copymapping.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/initializegeom.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqutil/stringchecks.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The copy-mapping base with the two pure operations answered trivially and its fields open.
class TestMapping : public vngeom::CopyMapping {
public:
    using CopyMapping::CopyMapping;

    // Neither override computes anything, so a test sets the transformation itself, by
    // setMatrixHom or through the fields.
    bool computeTransformation(const double*, const double*, bool) override { return false; }
    int deduceTransformation() override { return 0; }

    using CopyMapping::absTol;
    using CopyMapping::adjSet;
    using CopyMapping::candKeys;
    using CopyMapping::candMatrices;
    using CopyMapping::candTranslations;
    using CopyMapping::dstAdj;
    using CopyMapping::dstVtxCoord;
    using CopyMapping::edgMap;
    using CopyMapping::sameGeom;
    using CopyMapping::sdim;
    using CopyMapping::showMappingHint;
    using CopyMapping::srcAdj;
    using CopyMapping::srcVtxCoord;
    using CopyMapping::tgtMapSrc;
    using CopyMapping::transfKey;
    using CopyMapping::transfMatr;
    using CopyMapping::translVect;
    using CopyMapping::vtxMap;

    // Both caches from the geometries' adjacency, every dimension pair, voids merged.
    void fillAdjacency()
    {
        fill(srcAdj, srcGeom);
        fill(dstAdj, dstGeom);
        // Marks the caches as present, so it is set only after both are complete.
        adjSet = true;
    }

private:
    static void fill(AdjCache& cache, const GeomMesh& g)
    {
        const auto adj = g.getDomAdj();
        // Both loops include the space dimension itself, so a 2D part fills the pairs from 0 to 2
        // and a 3D part those from 0 to 3.
        for (int d1 = 0; d1 <= g.getSDim(); ++d1)
            for (int d2 = 0; d2 <= g.getSDim(); ++d2)
                cache[d1][d2] = adj->getAdjForDimPair(d1, d2, vngeom::MergeVoidRegions);
    }
};

using Point2 = std::pair<double, double>;

// A 2D part of straight edges between the points (a, b pairs), every side the exterior.
inline std::shared_ptr<Tolvex2Part> segments(const std::vector<Point2>& points,
                                             const std::vector<std::pair<int, int>>& edges)
{
    tqtolvexgeom::PartTables t;
    for (const auto& [x, y] : points)
        t.vertices.push_back({{x, y, 0.0}});
    for (const auto& [a, b] : edges) {
        // The ends are looked up without a range check, so an edge may name only points in the
        // list.
        const vnvec::DVec2 pa(points[a].first, points[a].second);
        const vnvec::DVec2 pb(points[b].first, points[b].second);
        // The length is used as the end of the parameter range, so each line is parametrised by
        // distance from its first point.
        const double length = std::hypot(pb.x() - pa.x(), pb.y() - pa.y());
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, length, 0, 0));
    }
    return Tolvex2Part::fromTables(std::move(t));
}

// A 3D part of isolated vertices at the points (three coordinates each).
inline std::shared_ptr<Tolvex3Part> vertices3(const std::vector<double>& coords)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    // Only complete triples become vertices; one or two values left at the end are ignored.
    for (std::size_t k = 0; k + 2 < coords.size(); k += 3)
        t.vertices.push_back({{coords[k], coords[k + 1], coords[k + 2]}});
    return Tolvex3Part::fromTables(std::move(t));
}

// The homogeneous matrix of the rows given.
inline Array<double, 2> matrix(const std::vector<std::vector<double>>& rows)
{
    // The first row fixes the number of columns, so there must be at least one row and no later
    // row may be longer. An empty list throws from at(0).
    Array<double, 2> m(rows.size(), rows.at(0).size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m(i, j) = rows[i][j];
    return m;
}

inline Array<double, 2> identity(int n)
{
    // n is the space dimension, so identity(2) is the 3 by 3 matrix with a zero translation. Only
    // the diagonal is written, and the other entries rely on the array starting out as zeros.
    Array<double, 2> m(n + 1, n + 1);
    for (int i = 0; i <= n; ++i)
        m(i, i) = 1.0;
    return m;
}

// Both row lists of one shape, every entry within 1e-9.
inline void expectRowsNear(const std::vector<std::vector<double>>& actual,
                           const std::vector<std::vector<double>>& expected)
{
    // A failed size check leaves this function before an entry is read out of range, but the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size());
        for (std::size_t j = 0; j < actual[i].size(); ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], 1e-9) << i << "," << j;
    }
}

using Params = std::vector<std::pair<std::string, std::string>>;

// f fails with one level from the source "copymapping" with the key and exactly the parameters.
template <typename F>
void expectFailure(F&& f, const std::string& key, const Params& params = {})
{
    const vnbase::Exception e = thrownBy(f);
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "copymapping");
    // Comparing the counts first keeps the loop within the exception's parameters and also catches
    // surplus ones; with the default argument the exception must carry none.
    ASSERT_EQ(e.nParams(0), static_cast<int>(params.size()));
    for (std::size_t k = 0; k < params.size(); ++k) {
        EXPECT_EQ(e.getParamFirst(0, static_cast<int>(k)), params[k].first);
        EXPECT_EQ(e.getParamSecond(0, static_cast<int>(k)), params[k].second);
    }
}
