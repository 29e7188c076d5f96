#pragma once

#include "virtualenttesting.h"

#include "geom.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <memory>
#include <string>
#include <vector>

namespace virtualenttesting {

using EntList = VirtualEnt::EntList;
using Texts = std::vector<std::string>;

// The rectangle [0, 4] x [0, 2]: vertex k counter-clockwise from the origin, edge k from vertex
// k to k + 1 (mod 4); edges 0 and 2 have length 4, edges 1 and 3 length 2.
inline std::shared_ptr<Tolvex2Part> rectangle()
{
    return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
}

// The square [0, 2]^2, numbered as the rectangle; every edge has length 2, edges 0 and 2 are
// parallel and run opposite ways.
inline std::shared_ptr<Tolvex2Part> square() { return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 2)); }

inline std::shared_ptr<Tolvex3Part> block()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
}

inline Array<int, 2> edgVtxOf(const Geom& g)
{
    Array<int, 2> out;
    g.getEdgVtx(out);
    return out;
}

inline Texts textsOf(const EntList& ents)
{
    Texts out;
    for (const Ent& e : ents)
        out.push_back(e ? textOf(*e) : "null");
    return out;
}

}  // namespace virtualenttesting
