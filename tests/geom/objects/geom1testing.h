#pragma once

#include "tqarray/array.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom1vtx.h"

#include <memory>
#include <utility>
#include <vector>

using Sides = std::vector<std::pair<int, int>>;

// (up, down) of every vertex in order.
inline Sides sidesOf(const Geom1& g)
{
    Sides out;
    for (int i = 0; i < g.getNumVtx(); ++i)
        out.emplace_back(g.getVtx(i)->up, g.getVtx(i)->down);
    return out;
}

inline std::vector<double> coordsOf(const Geom& g)
{
    Array<double, 2> coords;
    g.getVtxCoord(coords);
    return {coords.data(), coords.data() + coords.numel()};
}

// A part of the vertices as given: coordinates and (up, down) pairs, type checked.
inline std::shared_ptr<Geom1Part> partOf(int type, const std::vector<double>& coords, const Sides& sides)
{
    std::vector<std::vector<int>> upDown(2);
    for (const auto& [up, down] : sides) {
        upDown[0].push_back(up);
        upDown[1].push_back(down);
    }
    auto part = std::make_shared<Geom1Part>();
    part->init(type, coords, upDown);
    return part;
}

// The solid at 0, 0.5 and 1 with domains 1 ([0, 0.5]) and 2 ([0.5, 1]), built from coordinates.
inline std::shared_ptr<Geom1Part> twoDomains(int type = 1)
{
    const double coords[] = {0.0, 1.0, 0.5};
    return std::make_shared<Geom1Part>(type, coords, 3, 1e-10);
}
