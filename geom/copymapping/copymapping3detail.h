#pragma once

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The failures of the 3D copy mapping, all under the source name "copymapping3", and the
// readings its sources share.
namespace vngeom::copymapping3_detail {

inline constexpr const char* SOURCE3 = "copymapping3";

[[noreturn]] inline void fail3(int line, const char* key, const std::string& detail)
{
    throw vnbase::Exception(SOURCE3, line, key, detail);
}

// "Internal_error_accessing_mesh_fields" unless the precondition holds.
inline void require3(bool holds, int line, const char* detail)
{
    if (!holds)
        fail3(line, "Internal_error_accessing_mesh_fields", detail);
}

// List i of the lists, refused when there is none.
inline const DomAdj::AdjList& listAt3(const DomAdj::AdjLists& lists, int i)
{
    require3(i >= 0 && static_cast<std::size_t>(i) < lists.size(), __LINE__, "Entity outside the adjacency cache");
    return lists[static_cast<std::size_t>(i)];
}

// (start, end) of an edge's vertex list, the start carrying +1; a closed edge's one vertex twice.
inline std::pair<int, int> edgeEnds(const DomAdj::AdjList& ends)
{
    require3(!ends.empty(), __LINE__, "Edge without vertices");
    if (ends.size() == 1)
        return {ends[0].first, ends[0].first};
    return ends[0].second == 1 ? std::pair(ends[0].first, ends[1].first) : std::pair(ends[1].first, ends[0].first);
}

// The other vertex of an edge seen from u: the first entry's vertex, or the second's when the
// first one is u.
inline int otherEnd(const DomAdj::AdjList& ends, int u)
{
    require3(!ends.empty(), __LINE__, "Edge without vertices");
    return ends[0].first == u && ends.size() > 1 ? ends[1].first : ends[0].first;
}

inline bool listed(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Column v of the coordinates as a point.
inline vnvec::DVec3 vertexPoint(const Array<double, 2>& coords, int v)
{
    require3(v >= 0 && static_cast<std::size_t>(v) < coords.dim(1) && coords.dim(0) >= 3, __LINE__,
             "Vertex outside the coordinates");
    return {coords(0, v), coords(1, v), coords(2, v)};
}

// x -> A x + t read from the row lists, flat for the scoring loops.
struct Affine3 {
    double a[3][3];
    double t[3];

    vnvec::DVec3 apply(const vnvec::DVec3& x) const
    {
        return {a[0][0] * x[0] + a[0][1] * x[1] + a[0][2] * x[2] + t[0],
                a[1][0] * x[0] + a[1][1] * x[1] + a[1][2] * x[2] + t[1],
                a[2][0] * x[0] + a[2][1] * x[1] + a[2][2] * x[2] + t[2]};
    }
    // By the rule of Sarrus.
    double det() const
    {
        return a[0][0] * a[1][1] * a[2][2] + a[0][1] * a[1][2] * a[2][0] + a[0][2] * a[1][0] * a[2][1] -
               a[0][2] * a[1][1] * a[2][0] - a[0][0] * a[1][2] * a[2][1] - a[0][1] * a[1][0] * a[2][2];
    }
};

// The transformation of three rows of three and three entries; false, out untouched, for any
// other shape.
inline bool readAffine3(const std::vector<std::vector<double>>& A, const std::vector<double>& t, Affine3& out)
{
    if (A.size() != 3 || t.size() != 3)
        return false;
    for (const auto& row : A)
        if (row.size() != 3)
            return false;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            out.a[i][j] = A[i][j];
        out.t[i] = t[i];
    }
    return true;
}

}  // namespace vngeom::copymapping3_detail
