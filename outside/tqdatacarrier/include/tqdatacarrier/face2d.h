#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <vector>

namespace vndatacarrier {

// The triangle mesh of one face of a 2D render carrier: vertices, three vertex indices per
// triangle (counter-clockwise), the valid flag and the box. Indices outside the arrays,
// corners outside the vertices and negative sizes are refused with "TOLVEX_assertion_failure".
class TQDATACARRIER_API Face2D {
public:
    // Sizes both arrays anew, filled with zeros.
    void allocate(int vertices, int triangles);
    void setVertex(int i, float x, float y);
    void setTriangle(int t, int a, int b, int c);
    const std::vector<Vertex2D>& getVertexArray() const { return vertices_; }
    const std::vector<int>& getTriangleArray() const { return triangles_; }
    int getNumVertices() const { return static_cast<int>(vertices_.size()); }
    int getNumTriangles() const { return static_cast<int>(triangles_.size() / 3); }

    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    const BoundingBox2D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox2D& box) { box_ = box; }

private:
    std::vector<Vertex2D> vertices_;
    std::vector<int> triangles_;
    bool valid_ = false;
    BoundingBox2D box_;
};

}  // namespace vndatacarrier
