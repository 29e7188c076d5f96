#include "tqdatacarrier/face2d.h"

#include "checkedindex.h"

namespace vndatacarrier {

namespace {
constexpr const char* face2dSource = "face2d";
}

void Face2D::allocate(int vertices, int triangles)
{
    const std::size_t nv = detail::checkedCount(vertices, face2dSource, __LINE__);
    const std::size_t nt = detail::checkedCount(triangles, face2dSource, __LINE__);
    vertices_.assign(nv, {});
    triangles_.assign(3 * nt, 0);
}

void Face2D::setVertex(int i, float x, float y)
{
    vertices_[detail::checkedIndex(i, vertices_.size(), face2dSource, __LINE__)] = {x, y};
}

void Face2D::setTriangle(int t, int a, int b, int c)
{
    const std::size_t first = 3 * detail::checkedIndex(t, triangles_.size() / 3, face2dSource, __LINE__);
    for (int corner : {a, b, c})
        detail::checkedIndex(corner, vertices_.size(), face2dSource, __LINE__);
    triangles_[first] = a;
    triangles_[first + 1] = b;
    triangles_[first + 2] = c;
}

}  // namespace vndatacarrier
