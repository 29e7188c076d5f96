/*
 * Maintains an axis-aligned box that can be empty, which is the state where valid is false. Points
 * and other boxes are folded in one at a time; the first one sets the limits through init, and
 * later ones can only widen them.
 */
#include "tqdrawedit/deboundingbox.h"

#include "tqutil/vnvec.h"

#include <algorithm>
#include <utility>

DEBoundingBox::DEBoundingBox(double minX, double maxX, double minY, double maxY) { init(minX, maxX, minY, maxY); }

void DEBoundingBox::init(double minX, double maxX, double minY, double maxY)
{
    this->minX = minX;
    this->maxX = maxX;
    this->minY = minY;
    this->maxY = maxY;
    valid = true;
    // Limits may be given in either order: 5 and 2 are stored as 2 and 5.
    if (this->minX > this->maxX) std::swap(this->minX, this->maxX);
    if (this->minY > this->maxY) std::swap(this->minY, this->maxY);
}

void DEBoundingBox::expandWithPoint(const vnvec::DVec2& p)
{
    if (!valid) {
        init(p.x(), p.x(), p.y(), p.y());
        return;
    }
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
}

void DEBoundingBox::merge(const DEBoundingBox& other)
{
    if (!other.valid) return;
    if (!valid) {
        init(other.minX, other.maxX, other.minY, other.maxY);
        return;
    }
    minX = std::min(minX, other.minX);
    maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY);
    maxY = std::max(maxY, other.maxY);
}

bool DEBoundingBox::intersects(const DEBoundingBox& other) const
{
    if (!valid || !other.valid) return false;
    // The comparisons are strict, so boxes that merely touch, such as x ranges 0 to 1 and 1 to 2,
    // do intersect.
    return !(other.minX > maxX || minX > other.maxX || other.minY > maxY || minY > other.maxY);
}

bool DEBoundingBox::contains(const DEBoundingBox& other) const
{
    // A non-empty box contains an empty one, but an empty box contains nothing, not even another
    // empty box.
    if (!valid || !other.valid) return valid && !other.valid;
    return maxX >= other.maxX && minX <= other.minX && maxY >= other.maxY && minY <= other.minY;
}
