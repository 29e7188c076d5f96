/*
 * Answers queries on a 2D virtual geometry by translating between its numbering and that of the
 * real geometry, which supplies the values. Going to the real side uses getRealEntIx and its
 * helpers; coming back uses index maps from the topology. An entity without a real counterpart is
 * reported as -1, as NaN for coordinates, or as exterior on both sides of an edge. Domain numbers
 * count from 1 with 0 for the exterior, but the index maps count from 0, hence the shifts by one.
 */
#include "tqgeom/geom2virtual.h"

#include "adjpairs.h"
#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geom2vtx.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr const char* geom2virtualQuerySource = "geom2virtual";

// A domain number of the real geometry (from 1, 0 the exterior) as this object's; domainOf from
// VirtualTopo::getRealToVirtualIndices.
int virtualDomainNumber(const std::vector<int>& domainOf, int real)
{
    // A domain that maps to -1 ends up as 0, the exterior. With domainOf = {0, -1, 1}, real domain
    // 3 becomes 2 and real domain 2 becomes 0. A number beyond the map throws from at().
    return real < 1 ? 0 : domainOf.at(static_cast<std::size_t>(real - 1)) + 1;
}

// A real vertex index as this object's (vertexOf from VirtualTopo::getRealToVirtualIndices);
// negative values stay.
int virtualVertex(const std::vector<int>& vertexOf, int real)
{
    return real < 0 ? real : vertexOf.at(static_cast<std::size_t>(real));
}

// The real list entry of every entity, after the exterior's entry at the domain dimension; -1
// for an entity without real entity or one the list lacks.
template <typename RealIx>
void readAtRealEntities(const std::vector<int>& real, int dim, int n, const RealIx& realIx, std::vector<int>& out)
{
    // The offset skips the exterior's entry in domain lists. With real = {0, 5, 6} and domain 0
    // resting on real domain 1, out[1] takes real[2] = 6.
    const std::size_t k = dim == 2 ? 1 : 0;
    out.assign(k + static_cast<std::size_t>(std::max(n, 0)), -1);
    if (k == 1 && !real.empty())
        out[0] = real[0];
    for (int i = 0; i < n; ++i) {
        const int r = realIx(i);
        if (r >= 0 && k + static_cast<std::size_t>(r) < real.size())
            out[k + static_cast<std::size_t>(i)] = real[k + static_cast<std::size_t>(r)];
    }
}

// Whether an entity has exactly one region entry and that one is the exterior.
bool onlyInExterior(const vngeom::DomAdj::AdjList& regions) { return regions.size() == 1 && regions[0].first < 1; }

}  // namespace

int Geom2Virtual::getRealVtxIx(int vtx) const { return topo->getRealVtxIx(vtx); }

int Geom2Virtual::getRealEdgIx(int edge) const { return topo->getRealEdgIx(edge); }

// Domain indices count from 0 here, without an entry for the exterior.
int Geom2Virtual::getRealEntIx(int dim, int ent) const
{
    switch (dim) {
    case 0:
        return getRealVtxIx(ent);
    case 1:
        return getRealEdgIx(ent);
    case 2:
        return topo->getRealDomIx(ent);
    default:
        throw vnbase::Exception(geom2virtualQuerySource, __LINE__, "Internal geometry error.");
    }
}

int Geom2Virtual::getNumVtx() const { return topo->getNumEnt(0); }

int Geom2Virtual::getNumEdg() const { return topo->getNumEnt(1); }

int Geom2Virtual::getNumDom() const { return topo->getNumEnt(2); }

bool Geom2Virtual::isVirtual(int dim, int ent) const { return topo->isVirtualEnt(dim, ent); }

bool Geom2Virtual::isRemoved(int dim, int ent) const { return topo->isRemoved(dim, ent); }

bool Geom2Virtual::isIgnored(int dim, int ent) const { return topo->isIgnored(dim, ent); }

bool Geom2Virtual::isAssembly() const { return realGeom->isAssembly(); }

bool Geom2Virtual::hasCadRep() const { return realGeom->hasCadRep(); }

void Geom2Virtual::checkValidityImpl(double tol) const { realGeom->checkValidityImpl(tol); }

int Geom2Virtual::getNumParts() const { return realGeom->isAssembly() ? realGeom->getNumParts() : 1; }

// The box is that of the whole real geometry, so entities removed from the virtual one still count
// towards it.
std::shared_ptr<vngeom::Box> Geom2Virtual::getCoordBox(BoxType type) const { return realGeom->getCoordBox(type); }

std::shared_ptr<vngeom::Box> Geom2Virtual::makeBox(BoxType type) const { return realGeom->getCoordBox(type); }

// Returns a reference to the real geometry's own box, so a write through it is seen by everyone
// who shares that geometry.
std::shared_ptr<vngeom::Box>& Geom2Virtual::getBox(BoxType type) const { return realGeom->getBox(type); }

void Geom2Virtual::getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                                     BoxType type) const
{
    getSubMinMaxCoordVirtual(dom, minCoord, maxCoord, type);
}

void Geom2Virtual::getGeomToMeshGeom(int dim, std::map<int, std::vector<int>>& map) const
{
    topo->getGeomToMeshGeom(dim, map);
}

// A vertex without coordinates still takes its column, filled with NaN, so column numbers and
// vertex numbers stay equal.
void Geom2Virtual::getVtxCoord(Array<double, 2>& coords) const
{
    const int n = getNumVtx();
    coords.resize(2, static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) {
        vnvec::DVec2 xy;
        getVertexCoord(v, xy);
        coords(0, v) = xy[0];
        coords(1, v) = xy[1];
    }
}

void Geom2Virtual::getVertexCoord(int vtx, vnvec::DVec2& xy) const
{
    const int r = getRealVtxIx(vtx);
    // A negative index is not looked up. It gives NaN, as a missing record does, and no exception.
    const auto record = r < 0 ? nullptr : realGeom->getVtx(r);
    if (!record) {
        xy = vnvec::DVec2(vnGetNaN(), vnGetNaN());
        return;
    }
    xy = vnvec::DVec2(record->getCoord(0), record->getCoord(1));
}

// The start comes from the first real edge of the chain and the end from the last, each read
// according to its direction. For the chain (5 along, 8 against), the start is row 0 of column 5
// and the end is row 0 of column 8, because edge 8 is run backwards.
void Geom2Virtual::getEdgVtx(Array<int, 2>& out) const
{
    Array<int, 2> real;
    realGeom->getEdgVtx(real);
    const std::vector<int> vertexOf = topo->getRealToVirtualIndices(0, false);
    const int n = getNumEdg();
    out.resize(2, static_cast<std::size_t>(n));
    vngeom::VirtualTopo::RealEntList chain;
    for (int e = 0; e < n; ++e) {
        // The list is reused for all edges, so it is emptied before each fill.
        chain.clear();
        topo->getKeptRealEnt(1, e, chain, false);
        if (chain.empty()) {
            adjpairs::rowAt(out, 0, e) = adjpairs::rowAt(out, 1, e) = -1;
            continue;
        }
        const auto& [first, firstDir] = chain.front();
        const auto& [last, lastDir] = chain.back();
        adjpairs::rowAt(out, 0, e) = virtualVertex(vertexOf, adjpairs::rowAt(real, firstDir == vngeom::DirAlong ? 0 : 1, first));
        adjpairs::rowAt(out, 1, e) = virtualVertex(vertexOf, adjpairs::rowAt(real, lastDir == vngeom::DirAlong ? 1 : 0, last));
    }
}

// Only the first real edge of the chain is consulted. If it runs against the virtual edge the
// sides swap: up 2 and down 0 become up 0 and down 2.
void Geom2Virtual::getUpDownExt(Array<int, 2>& out) const
{
    Array<int, 2> real;
    realGeom->getUpDown(real, false);
    const std::vector<int> domainOf = topo->getRealToVirtualIndices(2, false);
    const int n = getNumEdg();
    out.resize(2, static_cast<std::size_t>(n));
    vngeom::VirtualTopo::RealEntList chain;
    for (int e = 0; e < n; ++e) {
        chain.clear();
        topo->getKeptRealEnt(1, e, chain, false);
        if (chain.empty()) {
            adjpairs::rowAt(out, 0, e) = adjpairs::rowAt(out, 1, e) = 0;
            continue;
        }
        const auto& [r, dir] = chain.front();
        const int up = virtualDomainNumber(domainOf, adjpairs::rowAt(real, 0, r));
        const int down = virtualDomainNumber(domainOf, adjpairs::rowAt(real, 1, r));
        adjpairs::rowAt(out, 0, e) = dir == vngeom::DirAgainst ? down : up;
        adjpairs::rowAt(out, 1, e) = dir == vngeom::DirAgainst ? up : down;
    }
}

// Each entry is a pair of an isolation flag and a domain number, with (false, -1) for a vertex
// that is not isolated or has no real vertex. A vertex that has edges in the real geometry becomes
// isolated here once none of them has a virtual counterpart.
void Geom2Virtual::getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    std::vector<std::pair<bool, int>> real;
    realGeom->getVtxIsolDom(real, false);
    // Held in a variable because the two adjacency lists below are references into it.
    const auto adj = realGeom->getDomAdj();
    const auto& vtxEdges = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    const auto& vtxDomains = adj->getAdjForDimPair(0, 2, vngeom::MergeVoidRegions);
    const std::vector<int> edgeOf = topo->getRealToVirtualIndices(1, false);
    const std::vector<int> domainOf = topo->getRealToVirtualIndices(2, false);
    out.assign(static_cast<std::size_t>(getNumVtx()), {false, 0});
    for (std::size_t v = 0; v < out.size(); ++v) {
        const int r = getRealVtxIx(static_cast<int>(v));
        if (r < 0 || static_cast<std::size_t>(r) >= real.size()) {
            out[v] = {false, -1};
            continue;
        }
        const auto rv = static_cast<std::size_t>(r);
        if (real[rv].first) {
            const int d = real[rv].second;
            // A real domain of -1 is passed on as not isolated; other values are translated, with
            // 0 staying the exterior.
            out[v] = d == -1 ? std::pair(false, -1) : std::pair(true, virtualDomainNumber(domainOf, d));
            continue;
        }
        const auto& edges = vtxEdges[rv];
        // One edge that still has a virtual index is enough to keep the vertex attached.
        if (std::any_of(edges.begin(), edges.end(),
                        [&](const auto& e) { return edgeOf.at(static_cast<std::size_t>(e.first)) != -1; })) {
            out[v] = {false, -1};
            continue;
        }
        // The exterior is the fallback if no adjacent domain is left. Otherwise the first
        // surviving one wins: for the regions 0, 2, 3 and domainOf = {0, -1, 1}, 0 is skipped, 2
        // is gone and 3 gives domain 2.
        out[v] = {true, 0};
        for (const auto& [d, sign] : vtxDomains[rv]) {
            if (d >= 1 && domainOf.at(static_cast<std::size_t>(d - 1)) != -1) {
                out[v] = {true, virtualDomainNumber(domainOf, d)};
                break;
            }
        }
    }
}

void Geom2Virtual::getEntityPartID(int dim, std::vector<int>& out) const
{
    std::vector<int> real;
    realGeom->getEntityPartID(dim, real);
    readAtRealEntities(real, dim, getNumEnt(dim), [this, dim](int i) { return getRealEntIx(dim, i); }, out);
}

void Geom2Virtual::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    std::vector<int> real;
    realGeom->getEntityIndicesInPart(dim, real);
    readAtRealEntities(real, dim, getNumEnt(dim), [this, dim](int i) { return getRealEntIx(dim, i); }, out);
}

// Numbers the mesh entities that have a real entity consecutively and gives the rest -1. Four
// edges of which edge 1 lacks a real one give {0, -1, 1, 2} and the count 3. The domain map starts
// with the exterior as 0, which is not counted: three domains with the second missing give {0, 1,
// -1, 2} and the count 2.
void Geom2Virtual::getCompactMaps(std::vector<std::vector<int>>& maps, std::vector<int>& counts) const
{
    std::vector<int> mesh;
    getNEntMesh(mesh);
    maps.assign(3, {});
    counts.assign(3, 0);
    for (int d = 0; d < 3; ++d) {
        const int first = d == 2 ? 1 : 0;
        std::vector<int>& map = maps[static_cast<std::size_t>(d)];
        map.assign(static_cast<std::size_t>(mesh[static_cast<std::size_t>(d)] + first), -1);
        int next = first;
        if (d == 2)
            map[0] = 0;
        for (int i = 0; i < mesh[static_cast<std::size_t>(d)]; ++i)
            if (getRealEntIx(d, i) != -1)
                map[static_cast<std::size_t>(i + first)] = next++;
        counts[static_cast<std::size_t>(d)] = next - first;
    }
}

// Counts entities that bound nothing: all domains, edges that have only the exterior around them,
// and vertices with no edge that lie in the exterior alone.
int Geom2Virtual::getNumFreeIsolEnt(int dim) const
{
    if (dim >= 2)
        return getNumDom();
    const auto adj = getDomAdj();
    if (dim == 1) {
        const auto& regions = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
        return static_cast<int>(std::count_if(regions.begin(), regions.end(), onlyInExterior));
    }
    const auto& vtxEdges = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    // Fetched only when a vertex has no edge.
    const vngeom::DomAdj::AdjLists* regions = nullptr;
    int count = 0;
    for (std::size_t v = 0; v < vtxEdges.size(); ++v) {
        if (!vtxEdges[v].empty())
            continue;
        if (!regions)
            regions = &adj->getAdjForDimPair(0, 2, vngeom::MergeVoidRegions);
        // Adds 1 or 0. The size test comes first, so a vertex beyond the region lists is not
        // counted and not looked up.
        count += v < regions->size() && onlyInExterior((*regions)[v]);
    }
    return count;
}

// An index out of range gives an empty chain and no exception. Callers rely on that:
// isEntityLinear then returns false and getEdgNumMeshResPoints returns 0.
std::vector<std::pair<int, vngeom::Direction>> Geom2Virtual::keptRealEdges(int edge) const
{
    vngeom::VirtualTopo::RealEntList list;
    if (edge >= 0 && edge < getNumEdg())
        topo->getKeptRealEnt(1, edge, list, false);
    return list;
}
