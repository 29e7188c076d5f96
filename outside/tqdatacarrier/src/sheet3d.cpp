#include "tqdatacarrier/sheet3d.h"

#include "checkedindex.h"

namespace vndatacarrier {

namespace {
constexpr const char* sheet3dSource = "sheet3d";
}

void Sheet3D::allocate(int vertices, int triangles)
{
    const std::size_t nv = detail::checkedCount(vertices, sheet3dSource, __LINE__);
    const std::size_t nt = detail::checkedCount(triangles, sheet3dSource, __LINE__);
    vertices_.assign(nv, {});
    triangles_.assign(3 * nt, 0);
    ++revision_;
}

void Sheet3D::setVertex(int i, float x, float y, float z, float nx, float ny, float nz)
{
    vertices_[detail::checkedIndex(i, vertices_.size(), sheet3dSource, __LINE__)] = {x, y, z, nx, ny, nz};
    ++revision_;
}

void Sheet3D::setTriangle(int t, int a, int b, int c)
{
    const std::size_t first = 3 * detail::checkedIndex(t, triangles_.size() / 3, sheet3dSource, __LINE__);
    for (int corner : {a, b, c})
        detail::checkedIndex(corner, vertices_.size(), sheet3dSource, __LINE__);
    triangles_[first] = a;
    triangles_[first + 1] = b;
    triangles_[first + 2] = c;
    ++revision_;
}

int Sheet3D::getSolid(int side) const
{
    return solids_[detail::checkedIndex(side, solids_.size(), sheet3dSource, __LINE__)];
}

}  // namespace vndatacarrier
