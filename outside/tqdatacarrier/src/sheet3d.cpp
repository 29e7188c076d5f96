/*
 * Stores a triangle sheet as a vertex array and a flat array of corner indices, three per
 * triangle. allocate sizes both, then setVertex and setTriangle fill them. Each change moves
 * revision_ on, by which the cached run bounds are known to be out of date.
 */
#include "tqdatacarrier/sheet3d.h"

#include "checkedindex.h"

#include <utility>

namespace vndatacarrier {

namespace {
constexpr const char* sheet3dSource = "sheet3d";
}

Sheet3D::Sheet3D(Sheet3D&& other) noexcept
    : vertices_(std::move(other.vertices_)),
      triangles_(std::move(other.triangles_)),
      revision_(other.revision_),
      runBounds_(other.runBounds_),
      valid_(other.valid_),
      complete_(other.complete_),
      box_(other.box_),
      solids_(other.solids_)
{
    // Must come last: clear resets the flags, box and solids just copied, and leaves the source an
    // empty sheet with a new revision.
    other.clear();
}

Sheet3D& Sheet3D::operator=(Sheet3D&& other) noexcept
{
    // Without this test a self-move would end in clear and lose the sheet.
    if (this == &other) return *this;
    vertices_ = std::move(other.vertices_);
    triangles_ = std::move(other.triangles_);
    // The revision and the cached bounds are taken over as a pair, so bounds already built still
    // match the moved arrays.
    revision_ = other.revision_;
    runBounds_ = other.runBounds_;
    valid_ = other.valid_;
    complete_ = other.complete_;
    box_ = other.box_;
    solids_ = other.solids_;
    other.clear();
    return *this;
}

// Empty as a new sheet; the revision moves on, so that no bounds of before are taken for it.
void Sheet3D::clear() noexcept
{
    vertices_.clear();
    triangles_.clear();
    ++revision_;
    runBounds_ = TriangleRunBoundsCache();
    valid_ = false;
    complete_ = false;
    box_ = BoundingBox3D();
    solids_ = {-1, -1};
}

void Sheet3D::allocate(int vertices, int triangles)
{
    const std::size_t nv = detail::checkedCount(vertices, sheet3dSource, __LINE__);
    const std::size_t nt = detail::checkedCount(triangles, sheet3dSource, __LINE__);
    // Their corners would name no vertex.
    if (nv == 0 && nt > 0)
        throw vnbase::Exception(sheet3dSource, __LINE__, "TOLVEX_assertion_failure",
                                std::to_string(nt) + " triangles without vertices");
    // Both arrays are built before either is swapped in, so a failed allocation leaves the sheet
    // unchanged. The zeros are valid corners, since triangles without vertices were refused above.
    std::vector<VertexN3D> newVertices(nv);
    std::vector<int> newTriangles(3 * nt, 0);
    vertices_.swap(newVertices);
    triangles_.swap(newTriangles);
    ++revision_;
}

void Sheet3D::setVertex(int i, float x, float y, float z, float nx, float ny, float nz)
{
    vertices_[detail::checkedIndex(i, vertices_.size(), sheet3dSource, __LINE__)] = {x, y, z, nx, ny, nz};
    ++revision_;
}

void Sheet3D::setTriangle(int t, int a, int b, int c)
{
    // Triangle 2 starts at index 6 and fills 6, 7 and 8.
    const std::size_t first = 3 * detail::checkedIndex(t, triangles_.size() / 3, sheet3dSource, __LINE__);
    // All three corners are checked before the first is written, so a refused one leaves neither a
    // half-changed triangle nor a new revision.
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
