/*
 * Finds surface parameters for points on one face, for a single point, a point sequence along an
 * edge or a graph of points. The work ends in surfaceChainProject, which takes an ordered chain
 * and a start guess, a pair of NaN standing for no guess. Points and edges are handed over as
 * chains directly; a graph is first cut into chains, each guessed from a neighbour placed earlier
 * if there is one. The face field of a Param2d records which graph points are already placed.
 */
#include "tqgeom/geom3real.h"

#include "surfacechain.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/param2d.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// The evaluation surface of the face; a face without record is refused.
const GeomSurf& g3rpSurface(const Geom3Real& g, int fac, int line)
{
    // The caller passes its own __LINE__, so the exception tells which entry point received the
    // bad index instead of naming this helper.
    const Geom3Fac* face = g.getFac(fac);
    if (!face)
        throw vnbase::Exception("geom3real", line, "Face_index_not_valid", "Face", fac);
    return *face->getRawSurface();
}

// NaN and not (0, 0), because zero is an ordinary parameter value and could not be told from a
// real guess.
DVec2 g3rpNoStart() { return {vnGetNaN(), vnGetNaN()}; }

// The first neighbour of point j that is not placed on the face, -1 when there is none.
int g3rpUnplacedNeighbour(const std::vector<vnvec::SmallSet<int, 8>>& graph, const std::vector<vngeom::Param2d>& params,
                          int fac, int j)
{
    for (int k : graph[static_cast<std::size_t>(j)])
        if (params[static_cast<std::size_t>(k)].face != fac)
            return k;
    return -1;
}

// Where the next chain starts: the anchor whose parameters guess the start point (-1 for none),
// and that start point (-1 when every point is placed).
struct G3rpSeed {
    int anchor = -1;
    int start = -1;
};

// The first placed point in index order with an unplaced neighbour; failing that the first
// unplaced point without anchor.
G3rpSeed g3rpScanSeed(const std::vector<vnvec::SmallSet<int, 8>>& graph, const std::vector<vngeom::Param2d>& params,
                      int fac)
{
    G3rpSeed seed;
    // The first unplaced point is only remembered while the loop looks for an anchored pair, since
    // a start with known parameters next to it is preferred. The remembered point is used when no
    // placed point touches an unplaced one, for instance when nothing is placed yet.
    for (int j = 0; j < static_cast<int>(params.size()); ++j) {
        if (params[static_cast<std::size_t>(j)].face != fac) {
            if (seed.start < 0)
                seed.start = j;
            continue;
        }
        if (const int k = g3rpUnplacedNeighbour(graph, params, fac, j); k >= 0)
            return {j, k};
    }
    return seed;
}

// The first element at an even chain position with an unplaced neighbour, else the scan.
G3rpSeed g3rpNextSeed(const std::vector<vnvec::SmallSet<int, 8>>& graph, const std::vector<vngeom::Param2d>& params,
                      int fac, const std::vector<int>& chain)
{
    // Only positions 0, 2, 4 and so on are tried, so a branch at an odd position is left to the
    // scan. With edges 0-1, 1-2 and 1-3, the chain 0, 1, 2 leaves point 3; points 0 and 2 have no
    // free neighbour, and the scan returns anchor 1 with start 3.
    for (std::size_t i = 0; i < chain.size(); i += 2)
        if (const int k = g3rpUnplacedNeighbour(graph, params, fac, chain[i]); k >= 0)
            return {chain[i], k};
    return g3rpScanSeed(graph, params, fac);
}

// Marks the start point and walks on through first unplaced neighbours, marking each.
void g3rpGrowChain(const std::vector<vnvec::SmallSet<int, 8>>& graph, std::vector<vngeom::Param2d>& params, int fac,
                   int start, std::vector<int>& chain)
{
    chain.clear();
    for (int j = start; j >= 0; j = g3rpUnplacedNeighbour(graph, params, fac, j)) {
        // Marked before the next neighbour is sought, so the walk cannot come back to this point
        // and must end. Its u and v are not valid yet; graphProjectFac fills them before the point
        // can serve as an anchor.
        params[static_cast<std::size_t>(j)].face = fac;
        chain.push_back(j);
    }
}

}  // namespace

void Geom3Real::chainProjectFac(int n, int f, const DVec3* pts, double tol, const DVec2& start, DVec2* params,
                                double* dists) const
{
    surfaceChainProject(g3rpSurface(*this, f, __LINE__), n, pts, tol, start, false, params, dists);
}

// A chain of one point. Only start.u and start.v are used as the guess; start.face is not looked
// at.
double Geom3Real::pointProjectFac(int fac, const vngeom::Param2d& start, const DVec3& x, vngeom::Param2d& out) const
{
    DVec2 uv;
    double dist = 0;
    chainProjectFac(1, fac, &x, getAbsTol(), DVec2(start.u, start.v), &uv, &dist);
    out = {uv[0], uv[1], fac};
    return dist;
}

void Geom3Real::pointProjectFac(int fac, const DVec3& x, DVec2& uv) const
{
    double dist = 0;
    chainProjectFac(1, fac, &x, getAbsTol(), g3rpNoStart(), &uv, &dist);
}

void Geom3Real::edgProjectFac(int fac, const std::vector<DVec3>& pts, std::vector<vngeom::Param2d>& out) const
{
    std::vector<DVec2> uv(pts.size());
    std::vector<double> dists(pts.size());
    chainProjectFac(static_cast<int>(pts.size()), fac, pts.data(), getAbsTol(), g3rpNoStart(), uv.data(), dists.data());
    out.resize(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i)
        out[i] = {uv[i][0], uv[i][1], fac};
}

// The guess start belongs to the first point, or to the last one when reverse is set. The overload
// for singular ends relies on out having the order of pts in both cases.
void Geom3Real::edgProjectFacAux(int f, const std::vector<DVec3>& pts, const DVec2& start, bool reverse,
                                 std::vector<DVec2>& out) const
{
    const GeomSurf& surface = g3rpSurface(*this, f, __LINE__);
    out.resize(pts.size());
    std::vector<double> dists(pts.size(), 0.0);
    surfaceChainProject(surface, static_cast<int>(pts.size()), pts.data(), getAbsTol(), start, reverse, out.data(),
                        dists.data());
}

void Geom3Real::edgProjectFac(int fac, const std::vector<DVec3>& pts, bool startSingular, bool endSingular,
                              const DVec2& startPar, const DVec2& endPar, std::vector<DVec2>& out) const
{
    // Called for its refusal only: with fewer than two points and both ends singular, the method
    // returns before anything else would look at the face.
    g3rpSurface(*this, fac, __LINE__);
    // The parameters of a singular end are not used as a guess. When both ends are regular,
    // startPar is taken and endPar ignored.
    if (!startSingular) {
        edgProjectFacAux(fac, pts, startPar, false, out);
        return;
    }
    if (!endSingular) {
        edgProjectFacAux(fac, pts, endPar, true, out);
        return;
    }
    // Both ends singular: outwards from the middle point.
    const std::size_t middle = pts.size() / 2;
    // Zero points or one point give middle 0, and out stays as the caller passed it.
    if (middle < 1)
        return;
    DVec2 m;
    pointProjectFac(fac, pts[middle], m);
    // With five points middle is 2: points 1 and 0 are projected backwards from m, then points 3
    // and 4 forwards from m.
    edgProjectFacAux(fac, std::vector<DVec3>(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(middle)), m, true,
                     out);
    std::vector<DVec2> after;
    edgProjectFacAux(fac, std::vector<DVec3>(pts.begin() + static_cast<std::ptrdiff_t>(middle) + 1, pts.end()), m,
                     false, after);
    // Growing out keeps the first half already stored at its front; the middle point and the
    // second half go behind it.
    out.resize(pts.size());
    out[middle] = m;
    std::copy(after.begin(), after.end(), out.begin() + static_cast<std::ptrdiff_t>(middle) + 1);
}

void Geom3Real::graphProjectFac(int fac, const std::vector<DVec3>& pts, const std::vector<vnvec::SmallSet<int, 8>>& graph,
                                std::vector<vngeom::Param2d>& params, std::vector<DVec3>& coords) const
{
    const GeomSurf& surface = g3rpSurface(*this, fac, __LINE__);
    // Entries supplied by the caller survive the resize, and those whose face equals fac count as
    // placed and supply guesses. A point marked with another face is projected anew and
    // overwritten.
    params.resize(pts.size(), vngeom::Param2d{vnGetNaN(), vnGetNaN(), -1});
    coords.resize(pts.size(), DVec3(0, 0, 0));
    std::size_t remaining = 0;
    for (std::size_t j = 0; j < pts.size(); ++j) {
        if (params[j].face == fac)
            coords[j] = pts[j];
        else
            ++remaining;
    }
    std::vector<int> chain;
    std::vector<DVec3> chainPts;
    std::vector<DVec2> uv;
    std::vector<double> dists;
    // While remaining is above 0 some point is unplaced, so the scan finds a start. Each pass
    // places at least that start, which makes the loop end even if the graph falls into separate
    // pieces.
    for (G3rpSeed seed = g3rpScanSeed(graph, params, fac); remaining > 0 && seed.start >= 0;) {
        g3rpGrowChain(graph, params, fac, seed.start, chain);
        chainPts.clear();
        for (int j : chain)
            chainPts.push_back(pts[static_cast<std::size_t>(j)]);
        uv.resize(chain.size());
        dists.resize(chain.size());
        const DVec2 start = seed.anchor < 0 ? g3rpNoStart()
                                            : DVec2(params[static_cast<std::size_t>(seed.anchor)].u,
                                                    params[static_cast<std::size_t>(seed.anchor)].v);
        chainProjectFac(static_cast<int>(chain.size()), fac, chainPts.data(), getAbsTol(), start, uv.data(),
                        dists.data());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const std::size_t j = static_cast<std::size_t>(chain[i]);
            params[j].u = uv[i][0];
            params[j].v = uv[i][1];
            // Projected points get the surface point at their new parameters, whereas points
            // placed beforehand keep their given position.
            surface.evalDeriv(0, &coords[j], nullptr, nullptr, nullptr, nullptr, nullptr, uv[i][0], uv[i][1]);
        }
        remaining -= chain.size();
        if (remaining > 0)
            seed = g3rpNextSeed(graph, params, fac, chain);
    }
}
