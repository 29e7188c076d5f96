#pragma once

#include "exception.h"
#include "vnvec/smallset.h"

#include <optional>
#include <cstddef>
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

}  // namespace vngeom::renderingmesh3d
