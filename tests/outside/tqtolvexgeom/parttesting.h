#pragma once

#include "adjacencygraph.h"
#include "geom.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/parttables.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Entries = std::vector<std::array<int, 3>>;

// The tables after the change.
inline tqtolvexgeom::PartTables changed(tqtolvexgeom::PartTables t,
                                       const std::function<void(tqtolvexgeom::PartTables&)>& change)
{
    change(t);
    return t;
}

// One row of a table.
inline std::vector<int> tableRow(const Array<int, 2>& t, int r)
{
    std::vector<int> out;
    for (std::size_t c = 0; c < t.dim(1); ++c)
        out.push_back(t(r, c));
    return out;
}

// The entries of the part's graph of one dimension pair.
inline Entries graph(const Geom& g, int d1, int d2, bool ext = false)
{
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    g.adj({{d1}, {d2}}, graphs, ext);
    return graphs.at(0)->entries;
}

// checkType accepts exactly the listed codes of -2 .. sdim + 1 and refuses the others with
// "Internal_geometry_error" and the parameter "Invalid geometry object type:".
inline void expectAcceptedTypes(const Geom& part, const std::vector<int>& accepted, const std::string& label)
{
    for (int t = -2; t <= part.getSDim() + 1; ++t) {
        if (std::find(accepted.begin(), accepted.end(), t) != accepted.end()) {
            EXPECT_NO_THROW(part.checkType(t)) << label << " type " << t;
            continue;
        }
        const vnbase::Exception e = thrownBy([&] { part.checkType(t); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << label << " type " << t;
        EXPECT_EQ(e.getParamFirst(0, 0), "Invalid geometry object type:");
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(t));
    }
}
