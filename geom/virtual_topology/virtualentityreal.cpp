/*
 * Implements the leaf kind of virtual entity: one that stands for a single real entity by its
 * index and always runs along it. Queries answer with that one index, while edits change the index
 * in place or hand back entities for the caller to use instead. Cutting an edge goes through the
 * real geometry first, then turns the new indices into entities and map entries. Renumbering works
 * in passes: a flag marks an entity already handled, so that one shared by several holders changes
 * once, and setRenumbered resets the flag between passes.
 */
#include "tqgeom/virtualentity.h"

#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomreal.h"
#include "virtualentitysupport.h"

namespace vngeom {

namespace virtualentity {

namespace {

// The new real vertices get no origin; every new real edge comes from edge.
void recordNewRealEntities(int edge, const std::vector<int>& newVtx, const std::vector<int>& newEdg,
                           std::vector<int>& vtxMap, std::vector<int>& edgMap)
{
    // New vertices are recorded by count, not by index, so vtxMap must already have an entry for
    // every older vertex for the positions to match.
    vtxMap.insert(vtxMap.end(), newVtx.size(), -1);
    for (int e : newEdg) {
        if (e < 0)
            assertionFailure(__LINE__);
        // Gaps are filled with -1. With edge 2, new edges 2 and 7 and five entries in edgMap, the
        // map grows to eight: entries 2 and 7 become 2, entries 5 and 6 are -1.
        if (static_cast<std::size_t>(e) >= edgMap.size())
            edgMap.resize(static_cast<std::size_t>(e) + 1, -1);
        edgMap[static_cast<std::size_t>(e)] = edge;
    }
}

std::shared_ptr<VirtualEnt> realEndVertex(const Array<int, 2>& edgVtx, int row, int edge)
{
    return std::make_shared<RealEnt>(edgeVertex(edgVtx, row, edge));
}

}  // namespace

}  // namespace virtualentity

std::shared_ptr<VirtualEnt> RealEnt::clone() const { return std::make_shared<RealEnt>(realIx); }

int RealEnt::getNumRealEnt(bool) const { return 1; }

int RealEnt::getNumKeptRealEnt(bool) const { return 1; }

bool RealEnt::getRealEntSequence(RealEntSequence& out)
{
    out.push_back({{realIx, DirAlong}});
    return false;
}

// Writes at pos without growing the list, so the caller must size it from getNumRealEnt first.
void RealEnt::fillRealEnt(bool, RealEntList& out, std::size_t& pos) const { out[pos++] = {realIx, DirAlong}; }

void RealEnt::fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    fillRealEnt(withCollapsed, out, pos);
}

int RealEnt::getRealIx() const { return realIx; }

int RealEnt::getRealDirection(int) const { return DirAlong; }

void RealEnt::writeText(std::string& text) const
{
    text += "Real ";
    virtualentity::appendNumber(text, realIx);
}

void RealEnt::renumberReal(const std::map<int, int>& oldToNew)
{
    // Without this test a shared entity would be looked up again by its new index: with 5 mapped
    // to 3, the second holder would look up 3.
    if (renumbered)
        return;
    renumbered = true;
    ixBeforePass = realIx;
    const auto found = oldToNew.find(realIx);
    // An index that the map does not list becomes -1.
    realIx = found == oldToNew.end() ? -1 : found->second;
}

void RealEnt::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    if (renumbered)
        return;
    ixBeforePass = realIx;
    if (realIx == -1) {
        renumbered = true;
        return;
    }
    // The lookup can fail, and it runs before the flag is set, so a missing entry leaves the
    // entity unmarked.
    const RealEntList& entry = virtualentity::renumberingEntry(oldToNew, realIx);
    renumbered = true;
    // One entity cannot turn itself into several; renumberChildren puts a composite in its place
    // instead of calling this. A turned direction is also the holder's task, so just the index is
    // read below.
    if (entry.size() > 1)
        virtualentity::internalError(__LINE__);
    realIx = entry.empty() ? -1 : entry[0].first;
}

bool RealEnt::isVirtual() const { return false; }

void RealEnt::collectCollapsed(std::set<int>&) const {}

void RealEnt::collectMerged(std::set<int>&) const {}

// Cuts the edge at params, ascending fractions of its length: just the first and last are tested
// against the ends. atStart and atEnd come in as permission to use an end vertex and go out as
// whether it was used.
void RealEnt::partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                     const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                     EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                     std::vector<int>& edgMap)
{
    if (params.empty())
        virtualentity::assertionFailure(__LINE__);
    const std::size_t n = params.size();
    const double relTol = tol / getEdgeLength(geom.get());
    atStart = atStart && params[0] < relTol;
    // A single parameter close to both ends counts for the start alone, which keeps first from
    // passing last below. With length 10 and tol 0.1, relTol is 0.01, so 0.005, 0.5 and 0.995 use
    // both end vertices and cut at 0.5.
    atEnd = atEnd && params[n - 1] > 1 - relTol && (n > 1 || !atStart);
    const std::shared_ptr<VirtualEnt> startVtx =
        atStart ? virtualentity::realEndVertex(edgVtx, 0, realIx) : nullptr;
    const std::shared_ptr<VirtualEnt> endVtx = atEnd ? virtualentity::realEndVertex(edgVtx, 1, realIx) : nullptr;

    const auto first = params.begin() + (atStart ? 1 : 0);
    const auto last = params.end() - (atEnd ? 1 : 0);
    std::vector<int> newVtx, newEdg;
    // With no inner parameter left the geometry is not touched, and edgEnts gets a clone of this
    // entity.
    if (first < last)
        geom.ensureCopy().partitionEdgeFromParamReal(realIx, std::vector<double>(first, last), true, newVtx, newEdg);

    vtxEnts.clear();
    if (startVtx)
        vtxEnts.push_back(startVtx);
    for (const auto& v : virtualentity::realEntsOf(newVtx))
        vtxEnts.push_back(v);
    if (endVtx)
        vtxEnts.push_back(endVtx);
    edgEnts = newEdg.empty() ? EntList{clone()} : virtualentity::realEntsOf(newEdg);
    virtualentity::recordNewRealEntities(realIx, newVtx, newEdg, vtxMap, edgMap);
}

// Passes the parameters on without testing them against the ends, and returns the pieces as one
// composite. An edge without an entry gives a clone and leaves vtxEnts and both maps as they were.
void RealEnt::partitionVertexEdge(const std::map<int, std::vector<double>>& params, int, GeomRealCopyWrapper& geom,
                                  EntList& vtxEnts, std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                                  std::vector<int>& edgMap)
{
    const auto found = params.find(realIx);
    if (found == params.end()) {
        replacement = clone();
        return;
    }
    std::vector<int> newVtx, newEdg;
    geom.ensureCopy().partitionEdgeFromParamReal(realIx, found->second, true, newVtx, newEdg);
    vtxEnts = virtualentity::realEntsOf(newVtx);
    replacement = std::make_shared<CompositeEnt>(virtualentity::realEntsOf(newEdg),
                                                 std::vector<Direction>(newEdg.size(), DirAlong));
    virtualentity::recordNewRealEntities(realIx, newVtx, newEdg, vtxMap, edgMap);
}

void RealEnt::splitAtVertices(const std::set<int>&, const Array<int, 2>&, EntList&, std::vector<int>&)
{
    // A real entity has no parts to separate; splitWrapped copies its wrapper instead of calling
    // split on it.
    virtualentity::internalError(__LINE__);
}

void RealEnt::splitConnected(int, const std::set<int>&, const DomAdj&, EntList&)
{
    virtualentity::internalError(__LINE__);
}

std::shared_ptr<VirtualEnt> RealEnt::collapseRealEnt(const std::set<int>& collapsed)
{
    // Both results hold this object itself, not a clone, so it must already be owned by a
    // shared_ptr.
    if (collapsed.count(realIx))
        return std::make_shared<CollapsedEnt>(shared_from_this());
    return shared_from_this();
}

void RealEnt::swapEdgOrient(GeomReal& real)
{
    Geom& geom = real.geomReal();
    switch (geom.getSDim()) {
    case 2:
        geom2real_cast(geom).swapEdgOrient(realIx);
        break;
    case 3:
        geom3real_cast(geom).swapEdgOrient(realIx);
        break;
    default:
        virtualentity::internalError(__LINE__);
    }
}

void RealEnt::swapFacOrient(Geom3& real) { real.swapFacOrient(realIx); }

// An edge without a polygon has length 0.
double RealEnt::getEdgeLength(const GeomReal& real) const
{
    const std::shared_ptr<EdgePolygon>& polygon = real.geomReal().getEdgePolygon(realIx, false);
    return polygon ? polygon->getArcLength() : 0.0;
}

void RealEnt::setRenumbered(bool value) { renumbered = value; }

// Expects pos to be past the tag "Real " that writeText puts in front; a blank must follow the
// number.
void RealEnt::readText(const std::string& text, std::size_t& pos) { realIx = virtualentity::readNumber(text, pos); }

}  // namespace vngeom
