#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues.h"
#include "tqdatacarrier/trianglerunbounds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vndatacarrier {

// The triangle mesh of one sheet of a 3D render carrier: vertices with normals, three vertex
// indices per triangle, the valid and complete flags, the box and the solids on its two sides
// (-1 for none). Indices outside the arrays and corners outside the vertices are refused with
// "TOLVEX_assertion_failure", as are negative sizes and triangles without vertices.
class TQDATACARRIER_API Sheet3D {
public:
    Sheet3D() = default;
    Sheet3D(const Sheet3D&) = default;
    Sheet3D& operator=(const Sheet3D&) = default;
    // The sheet moved from is left empty, without bounds, as a new one.
    Sheet3D(Sheet3D&& other) noexcept;
    Sheet3D& operator=(Sheet3D&& other) noexcept;

    // Sizes both arrays anew, filled with zeros (each corner names vertex 0); a refused size
    // leaves the sheet as it was.
    void allocate(int vertices, int triangles);
    void setVertex(int i, float x, float y, float z, float nx, float ny, float nz);
    void setTriangle(int t, int a, int b, int c);
    const std::vector<int>& getTriangleArray() const { return triangles_; }
    const std::vector<VertexN3D>& getVertexArray() const { return vertices_; }
    int getNumVertices() const { return static_cast<int>(vertices_.size()); }
    int getNumTriangles() const { return static_cast<int>(triangles_.size() / 3); }
    // The bounds of the vertices and of runs of triangles, made on the first request after a
    // change of either array; several threads that only read the sheet may ask at once.
    std::shared_ptr<const TriangleRunBounds> getTriangleRunBounds() const
    {
        return runBounds_.get(revision_, vertices_, triangles_);
    }

    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    bool isComplete() const { return complete_; }
    void setComplete(bool complete) { complete_ = complete; }
    const BoundingBox3D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox3D& box) { box_ = box; }
    void setSolids(int first, int second) { solids_ = {first, second}; }
    // Side 0 or 1.
    int getSolid(int side) const;

private:
    void clear() noexcept;

    std::vector<VertexN3D> vertices_;
    std::vector<int> triangles_;
    // Counts the changes of the vertices and triangles.
    std::uint64_t revision_ = 0;
    TriangleRunBoundsCache runBounds_;
    bool valid_ = false;
    bool complete_ = false;
    BoundingBox3D box_;
    std::array<int, 2> solids_{-1, -1};
};

}  // namespace vndatacarrier
