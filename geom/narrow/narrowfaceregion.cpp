#include "narrowfaceregion.h"

#include <cmath>
#include <utility>

namespace vngeom {

bool operator<(const EdgePoint& a, const EdgePoint& b)
{
    return a.edge < b.edge || (a.edge == b.edge && a.param < b.param);
}

bool operator==(const EdgePoint& a, const EdgePoint& b)
{
    return a.edge == b.edge && std::abs(a.param - b.param) < 1e-14;
}

NarrowPointPair::NarrowPointPair(EdgePoint a, EdgePoint b, double distance2, Type kind)
    : first(a), second(b), squaredDistance(distance2), type(kind)
{
    if (second < first) std::swap(first, second);
}

bool operator<(const NarrowPointPair& a, const NarrowPointPair& b)
{
    if (a.type != b.type) return a.type < b.type;
    if (a.squaredDistance != b.squaredDistance) return a.squaredDistance < b.squaredDistance;
    if (a.first < b.first) return true;
    if (b.first < a.first) return false;
    return a.second < b.second;
}

bool operator==(const NarrowPointPair& a, const NarrowPointPair& b) { return !(a < b) && !(b < a); }

int NarrowFaceRegionsUpdateCopy::stepUpdateStamp() { return ++updateStamp; }

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowFaceRegionsUpdateCopy::getCopy()
{
    if (!copyCache) copyCache = makeCopy();
    return copyCache;
}

}  // namespace vngeom
