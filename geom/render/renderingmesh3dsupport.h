#pragma once

#include "tqdatacarrier/rendervalues.h"
#include "tqutil/exception.h"
#include "vnvec/smallset.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vngeom::renderingmesh3d {

inline constexpr const char* source = "renderingmesh3d";

[[noreturn]] inline void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

template <typename T>
bool inRange(int i, const std::vector<T>& v)
{
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

// A signed entity number as (entity, reversed): -1-s stands for s taken in reverse.
inline std::pair<int, bool> decodedEntity(int s) { return s < 0 ? std::pair(-1 - s, true) : std::pair(s, false); }

// The one (part, signed source) pair of an entity's list; another count breaks an invariant.
inline const std::pair<int, int>& singleSource(const vnvec::SmallSet<std::pair<int, int>, 1>& list, int line)
{
    if (list.size() != 1) assertionFailure(line);
    return list[0];
}

// The (first, last) vertex of an edge from its n (vertex, sign) entries, entry(i) giving entry
// i: of two entries the one with sign +1 comes first (the first when its sign is 1, else the
// second); a closed edge's single entry of sign 2 gives both ends; none otherwise.
template <typename Entry>
std::optional<std::pair<int, int>> edgeEnds(int n, Entry entry)
{
    if (n == 1 && entry(0).second == 2) return std::pair(entry(0).first, entry(0).first);
    if (n != 2) return std::nullopt;
    const std::pair<int, int> a = entry(0), b = entry(1);
    return a.second == 1 ? std::pair(a.first, b.first) : std::pair(b.first, a.first);
}

// A box grown by points and boxes from a start: minima at start, maxima at its negative (the
// empty carrier box by default).
class BoxGrowth {
public:
    explicit BoxGrowth(double start = vndatacarrier::BoundingBox3D::emptyMin)
    {
        lo_.fill(start);
        hi_.fill(-start);
    }
    void add(double x, double y, double z)
    {
        const std::array<double, 3> p{x, y, z};
        for (std::size_t k = 0; k < 3; ++k) {
            lo_[k] = std::min(lo_[k], p[k]);
            hi_[k] = std::max(hi_[k], p[k]);
        }
    }
    void add(const vndatacarrier::BoundingBox3D& b)
    {
        add(b.getMinX(), b.getMinY(), b.getMinZ());
        add(b.getMaxX(), b.getMaxY(), b.getMaxZ());
    }
    vndatacarrier::BoundingBox3D box() const { return {lo_[0], hi_[0], lo_[1], hi_[1], lo_[2], hi_[2]}; }

private:
    std::array<double, 3> lo_, hi_;
};

}  // namespace vngeom::renderingmesh3d
