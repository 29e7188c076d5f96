#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <vector>

namespace vndatacarrier {

// The polyline of x values of one curve of a 1D render carrier, with its valid flag and interval.
class TQDATACARRIER_API Curve1D {
public:
    // A negative count reserves nothing.
    void reserve(int n);
    void appendVertex(float x) { vertices_.push_back(x); }
    const std::vector<float>& getVertexArray() const { return vertices_; }
    int getNumVertices() const { return static_cast<int>(vertices_.size()); }

    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    const BoundingBox1D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox1D& box) { box_ = box; }

private:
    std::vector<float> vertices_;
    bool valid_ = false;
    BoundingBox1D box_;
};

}  // namespace vndatacarrier
