/*
 * Deletes entities from a 2D virtual geometry and extracts parts or subsets of it. Deletion
 * gathers marks for domains, then edges, then points in one Marks object, and hands them over in a
 * single call at the end; the order matters because later steps tally earlier marks. Coercion is
 * expressed as such a deletion with a selection built for the wanted dimension. Extraction returns
 * a new object whose arc-length flags are set for its own edges, either derived from its topology
 * or inherited through the edge map.
 */
#include "tqgeom/geom2virtual.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "virtualdeletion.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using virtualdeletion::Marks;

[[noreturn]] void geom2virtualdelFail(int line, const char* key) { throw vnbase::Exception("geom2virtual", line, key); }

// "Edge_index_not_valid" for an entry outside the mesh edges, before anything is marked.
void checkEdgeList(const std::vector<int>& edges, int numEdges)
{
    // Edge numbers count from 0 here: with numEdges = 4, the entries 0 to 3 pass while -1 and 4
    // throw. An empty list passes.
    for (int e : edges)
        if (e < 0 || e >= numEdges)
            geom2virtualdelFail(__LINE__, "Edge_index_not_valid");
}

// Every vertex with edges goes when they all go and is ignored when they all go or are ignored.
void markAdjacentVertices(const virtualdeletion::AdjLists& vtxEdges, int numVertices, Marks& m)
{
    for (int v = 0; v < numVertices; ++v) {
        const virtualdeletion::Tally edges = virtualdeletion::tally(virtualdeletion::listOrEmpty(vtxEdges, v), m, 1);
        // An isolated vertex has a total of 0 and keeps the mark it already has, so this step does
        // not sweep up free points.
        if (edges.total > 0)
            virtualdeletion::markByTally(0, v, edges, m);
    }
}

}  // namespace

void Geom2Virtual::del(vnbase::Prop& in, vnbase::Prop& out)
{
    virtualdeletion::readSelectionKeys(in, {"subdomain", "edge", "point"});
    const bool adjacentEdges = virtualdeletion::switchOn(in, "deladjent");
    const bool adjacentVertices = virtualdeletion::switchOn(in, "deladjvtx");
    std::vector<int> mesh, current;
    // Two counts are needed: the mesh count sizes the marks and bounds the accepted edge numbers,
    // while current[0] limits the adjacent-vertex step further down.
    getNEntMesh(mesh);
    getNEnt(current);
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    Marks m(*this, mesh);
    virtualdeletion::markDomains(in, m, "geom2virtual");
    // Taken right after the domain marks and before edges are marked, so the adjacent-edge step
    // works from the domains that the caller selected.
    const vnvec::TqBoolVector selected = m.del[2];
    // An integer list is checked as a whole and then marked. The word "all" takes the other route
    // and only ignores inner boundaries, and with neither form no edge is marked at this point.
    if (in.isVectorInt("edge")) {
        const std::vector<int> edges = in.getVectorInt("edge");
        checkEdgeList(edges, mesh[1]);
        virtualdeletion::markBoundaries(edges, m, "geom2virtual");
    } else if (in.getString("edge") == "all") {
        virtualdeletion::ignoreInnerBoundaries(m);
    }
    if (adjacentEdges)
        virtualdeletion::markAdjacentBoundaries(selected, m);
    // A reference into adj, which therefore has to stay alive until the last marking step. It was
    // fetched before the deletion, so it is in the numbering that the selection uses.
    const virtualdeletion::AdjLists& vtxEdges = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    out.set("warningvertices",
            virtualdeletion::markListed(in, "point", vtxEdges, 0, m, "geom2virtual", "Vertex_index_out_of_range"));
    // Has to follow the edge and point marks, since it tallies them. A vertex with three edges is
    // deleted if all three are, and ignored if two are deleted and one is ignored.
    if (adjacentVertices)
        markAdjacentVertices(vtxEdges, current[0], m);
    // The collected marks take effect here in one call, so every index read above still refers to
    // the geometry before the deletion.
    deleteEntitiesVirtual(m.del, m.ignore);
}

// Dimension 0 drops all domains and edges and dimension 1 all domains and the points without an
// edge. The value -1 passes the range check and is treated like 2: the object is solidified and
// then loses the points and edges outside its domains.
void Geom2Virtual::coerce(int dim, vnbase::Prop& /*in*/, vnbase::Prop& out)
{
    if (dim < -1 || dim > 2)
        throw vnbase::Exception("geom2virtual", __LINE__, "Internal_error_geometry_decomposition",
                                "Invalid from/to range in coercion");
    // A failure at any step leaves the object as it was.
    restoringOnFailure([&] {
        vnbase::Prop p;
        // Both switches are off so that del touches just the listed entities and not their
        // neighbours.
        p.set("deladjent", 0);
        p.set("deladjvtx", 0);
        std::shared_ptr<AssocHistory> solidified;
        if (dim == 0) {
            p.set("subdomain", std::string("all"));
            p.set("edge", virtualdeletion::allIndices(getNumEdg()));
        } else if (dim == 1) {
            p.set("subdomain", std::string("all"));
            p.set("point", virtualdeletion::withoutEntries(getDomAdj()->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions)));
        } else {
            solidify();
            // Saved before del runs, because composeAfter needs the history of the solidify step
            // afterwards. For dimensions 0 and 1 the pointer stays null.
            solidified = getAssocHistory();
            // Fetched after solidify, so the point and edge indices fit the geometry that del will
            // see.
            const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
            p.set("point", virtualdeletion::outsideEntities(*adj, 0, 2));
            p.set("edge", virtualdeletion::outsideEntities(*adj, 1, 2));
        }
        del(p, out);
        virtualdeletion::composeAfter(*this, solidified);
    });
}

// For an assembly, the real geometry and the virtual topology are extracted separately for the
// same part number and then joined in a new object. The caller's maps come from the topology;
// those of the real extraction are dropped.
std::shared_ptr<Geom> Geom2Virtual::extractPart(int part, std::vector<std::vector<int>>& maps) const
{
    const Geom& real = geomRealConstRef().geomReal();
    if (!real.isAssembly())
        return extractSinglePartVirtual(part, maps, "geom2virtual");
    const Geom2Assembly& assembly = geom2assembly_cast(real);
    std::vector<std::vector<int>> realMaps;
    std::shared_ptr<Geom> realPart = assembly.extractPart(part, realMaps);
    std::shared_ptr<vngeom::VirtualTopo> topo =
        virtualTopoConstRef().extractPart(part, real.getNumFiniteVoids(), assembly.getAss2PartIxRef(), maps);
    auto result = std::make_shared<Geom2Virtual>(-1);
    result->setGeomReal(geomreal_cast(realPart));
    result->setVirtualTopo(topo);
    result->useFullMeshGeometry(false);
    result->updateType();
    // Reads entity counts and virtual flags from the topology, so it can only run once
    // setVirtualTopo has been called.
    result->setupArcLengthParameters();
    return result;
}

// The flags are inherited from the source edges and not derived anew, so an edge keeps the kind of
// parameter it had. With maps[1] = {4, 2} and only source edge 2 flagged, the result gets {0, 1}.
// Edges beyond the end of the map keep 0.
std::shared_ptr<Geom2Virtual> Geom2Virtual::extractWithArcLengthFlags(int dim, const std::vector<int>& sel,
                                                                      bool fullMesh,
                                                                      std::vector<std::vector<int>>& maps) const
{
    const std::shared_ptr<GeomVirtual> extracted = extractEntitiesVirtual(dim, sel, fullMesh, maps);
    // The aliasing constructor shares ownership with extracted while pointing at its virtual part,
    // so there is still a single owner group for the object.
    std::shared_ptr<Geom2Virtual> result = geom2virtual_cast(std::shared_ptr<Geom>(extracted, &extracted->geomVirtual()));
    const std::vector<int>& sources = maps[1];
    result->arcLengthFlags.assign(static_cast<std::size_t>(std::max(result->topo->getNumMeshEnt(1), 0)), 0);
    for (std::size_t i = 0; i < result->arcLengthFlags.size() && i < sources.size(); ++i)
        result->arcLengthFlags[i] = useArcLengthParameters(sources[i]) ? 1 : 0;
    return result;
}

std::shared_ptr<Geom> Geom2Virtual::extractEntities(int dim, const std::vector<int>& entities,
                                                    std::vector<std::vector<int>>& maps) const
{
    return extractWithArcLengthFlags(dim, entities, true, maps);
}

// Unlike extractEntities, this asks for the extraction without the full mesh geometry. The domain
// map is not passed on.
void Geom2Virtual::getSubReps(const std::vector<int>& domains, std::shared_ptr<Geom2>& sub, std::vector<int>& edgeMap,
                              std::vector<int>& vtxMap) const
{
    std::vector<std::vector<int>> maps;
    sub = extractWithArcLengthFlags(2, domains, false, maps);
    vtxMap = maps[0];
    edgeMap = maps[1];
}
