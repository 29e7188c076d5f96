#pragma once

#include "exception.h"

#include <optional>
#include <string>
#include <utility>

namespace vngeom::renderingmesh3d {

inline constexpr const char* source = "renderingmesh3d";

[[noreturn]] inline void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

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
