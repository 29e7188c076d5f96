#pragma once

#include "domadj.h"
#include "exception.h"
#include "tqarray/array.h"
#include "vnvec.h"

#include <cstddef>
#include <string>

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

// Column v of the coordinates as a point.
inline vnvec::DVec3 vertexPoint(const Array<double, 2>& coords, int v)
{
    require3(v >= 0 && static_cast<std::size_t>(v) < coords.dim(1) && coords.dim(0) >= 3, __LINE__,
             "Vertex outside the coordinates");
    return {coords(0, v), coords(1, v), coords(2, v)};
}

}  // namespace vngeom::copymapping3_detail
