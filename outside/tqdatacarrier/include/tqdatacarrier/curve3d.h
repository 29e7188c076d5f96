#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues.h"

#include <vector>

namespace vndatacarrier {

// The polyline of one curve of a 3D render carrier, with its valid flag and box.
class TQDATACARRIER_API Curve3D {
public:
    // A negative count reserves nothing.
    void reserve(int n);
    void appendVertex(float x, float y, float z);
    const std::vector<Vertex3D>& getVertexArray() const { return vertices_; }

    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    const BoundingBox3D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox3D& box) { box_ = box; }

private:
    std::vector<Vertex3D> vertices_;
    bool valid_ = false;
    BoundingBox3D box_;
};

}  // namespace vndatacarrier
