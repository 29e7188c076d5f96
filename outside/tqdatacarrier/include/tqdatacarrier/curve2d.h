#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <array>
#include <vector>

namespace vndatacarrier {

// The polyline of one curve of a 2D render carrier, with its valid flag, its box and the
// domains on its two sides (-1 for none).
class TQDATACARRIER_API Curve2D {
public:
    // A negative count reserves nothing.
    void reserve(int n);
    void appendVertex(float x, float y);
    const std::vector<Vertex2D>& getVertexArray() const { return vertices_; }
    int getNumVertices() const { return static_cast<int>(vertices_.size()); }

    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    const BoundingBox2D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox2D& box) { box_ = box; }
    void setDomains(int side0, int side1) { domains_ = {side0, side1}; }
    // Side 0 or 1; another side is "TOLVEX_assertion_failure".
    int getDomain(int side) const;

private:
    std::vector<Vertex2D> vertices_;
    bool valid_ = false;
    BoundingBox2D box_;
    std::array<int, 2> domains_{-1, -1};
};

}  // namespace vndatacarrier
