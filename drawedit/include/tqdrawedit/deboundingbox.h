#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

namespace vnvec {
class DVec2;
}

// A 2D axis-aligned box; the empty box has four zeros and is not valid.
class TQDRAWEDIT_API DEBoundingBox {
public:
    DEBoundingBox() = default;
    // Stores the bounds, then orders each pair.
    DEBoundingBox(double minX, double maxX, double minY, double maxY);

    void init(double minX, double maxX, double minY, double maxY);

    double getMinX() const { return minX; }
    double getMaxX() const { return maxX; }
    double getMinY() const { return minY; }
    double getMaxY() const { return maxY; }
    bool isValid() const { return valid; }

    void expandWithPoint(const vnvec::DVec2& p);
    // An invalid other changes nothing.
    void merge(const DEBoundingBox& other);
    // Touching boxes intersect; an invalid box intersects nothing.
    bool intersects(const DEBoundingBox& other) const;
    // A valid box contains an invalid one; an invalid box contains nothing.
    bool contains(const DEBoundingBox& other) const;

    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    bool valid = false;
};
