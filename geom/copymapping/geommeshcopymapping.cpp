/*
 * Maps the source entities of a 2D mesh copy onto the destination entities and writes the maps and
 * the transformation to out. GeomMesh::getCopyMapping2d reads the options and picks one of three
 * paths: a given matrix, a search by CopyMapping2, or a chain of edges. Each path builds its own
 * CopyMapping2 and sets the adjacency before any mapping call, because the object gathers its
 * results step by step and getMapping reads them near the end.
 */
#include "tqgeom/copymapping2.h"
#include "tqgeom/dom2adj.h"
#include "tqgeom/domadj.h"
#include "tqutil/exception.h"
#include "geommeshcopydetail.h"
#include "tqgeom/geommesh.h"
#include "tqutil/prop.h"
#include "tqutil/simpleprogress.h"
#include "tqarray/array.h"
#include "tqmesh/TnVnCopyData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A null progress turns reporting off, so the callers pass theirs on unchecked.
void geommeshCopyReport(const std::shared_ptr<vnutil::SimpleProgress>& progress, double increment)
{
    if (progress)
        progress->increaseTaskProgress(increment);
}

// All sources take part together, but only the first destination entity supplies the vertices and
// edges they are matched with.
void geommeshCopyByMatrix(const GeomMesh& srcGeom, const GeomMesh& dstGeom, const geommesh_copy_detail::Request& r,
                          const vnbase::Prop& in, vnbase::Prop& out,
                          const std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    const std::shared_ptr<Array<double, 2>> M = geommesh_copy_detail::homogeneousMatrix(in, 3, "3 by 3 real array");
    const std::shared_ptr<vngeom::DomAdj> dstAdj = dstGeom.getDomAdj();
    const std::shared_ptr<vngeom::DomAdj> srcAdj = srcGeom.getDomAdj();
    geommeshCopyReport(progress, 0.29);
    // Entities of the full space dimension sit one place later in the adjacency lists. Domain 0 of
    // a 2D geometry is read at list 1, so list 0 is never taken for a domain, while edge 3 stays
    // at list 3.
    const int shift = dstGeom.getSDim() == r.dim ? 1 : 0;

    const std::vector<int> dstVertices = geommesh_copy_detail::entityVertices(*dstAdj, r.dim, {r.dst[0]}, shift);
    const std::vector<int> srcVertices = geommesh_copy_detail::entityVertices(*srcAdj, r.dim, r.src, shift);

    vngeom::CopyMapping2 m(srcGeom, dstGeom, r.sameObject, r.src, r.dst, {});
    m.setAdjacency(vngeom::dom2adj_cast(srcGeom.getDomAdj()), vngeom::dom2adj_cast(dstGeom.getDomAdj()));
    m.setShowMappingHint(r.hint);
    geommeshCopyReport(progress, 0.07);
    // Edges take a tolerance worked out from the edges themselves; other dimensions use ten times
    // the destination's relative tolerance, scaled to the size of its geometry.
    const double tol = r.dim == 1 ? m.getEdgeTol(r.src, r.dst)
                                  : 10 * dstGeom.getResTol() * dstGeom.getGScale(GeomMesh::FirstBox);
    m.mapVertices(*M, srcVertices, dstVertices, tol);
    m.setMatrixHom(*M);

    if (r.dim == 2) {
        std::vector<int> dstEdges;
        for (const auto& [e, value] :
             geommesh_copy_detail::listAt(dstAdj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions), r.dst[0] + shift))
            dstEdges.push_back(e);
        // An edge shared by two source domains lies inside the copied area and must not count as
        // boundary. With domains bounded by {1, 2, 4} and {4, 5, 6}, all is {1, 2, 4, 5, 6},
        // interior is {4} and boundary becomes {1, 2, 5, 6}.
        std::set<int> all;
        std::set<int> interior;
        geommesh_copy_detail::entityEdges(*srcAdj, 2, r.src, shift, all, interior);
        std::vector<int> boundary;
        std::set_difference(all.begin(), all.end(), interior.begin(), interior.end(), std::back_inserter(boundary));
        m.mapEdges(std::vector<int>(all.begin(), all.end()), dstEdges, boundary,
                   srcAdj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions),
                   dstAdj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions),
                   srcAdj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions));
    } else {
        m.deduceEdgMap(*M, r.src, r.dst, false);
    }
    m.getMapping(out);
    geommeshCopyReport(progress, 0.47);
}

void geommeshCopyByDomain(const GeomMesh& srcGeom, const GeomMesh& dstGeom, const geommesh_copy_detail::Request& r,
                          bool arraycopy, vnbase::Prop& in, vnbase::Prop& out,
                          const std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                          bool collectAll)
{
    const std::string direction = in.getString("direction");
    for (const char* key : {"sourceedg", "targetedg", "sourcevtx", "destinationvtx"})
        in.check(key, true);

    // One empty list per destination edge means that no edge is paired yet; the pairs from the
    // options are entered below.
    vngeom::CopyMapping2 m(srcGeom, dstGeom, r.sameObject, r.src, r.dst,
                           std::vector<std::vector<int>>(static_cast<std::size_t>(dstGeom.getNumEnt(1))));
    m.setShowMappingHint(r.hint);
    geommeshCopyReport(progress, 0.07);
    m.setAdjacency(vngeom::dom2adj_cast(srcGeom.getDomAdj()), vngeom::dom2adj_cast(dstGeom.getDomAdj()));
    geommeshCopyReport(progress, 0.29);

    // Either key alone is an error: targetedg without sourceedg ends in "Property_not_given", and
    // sourceedg without targetedg fails the one to one test with an empty list.
    if (in.got("sourceedg") || in.got("targetedg")) {
        const std::vector<int> se = geommesh_copy_detail::requiredInts(in, "sourceedg", __LINE__);
        const std::vector<int> te = geommesh_copy_detail::intsOrEmpty(in, "targetedg");
        if (se.size() != 1 || te.size() != 1)
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping", "Only one to one edge map is supported");
        m.setEdgePair(se[0], te[0], direction);
    }
    if (in.got("sourcevtx")) {
        const std::vector<int> sv = in.getVectorInt("sourcevtx");
        const std::vector<int> dv = geommesh_copy_detail::intsOrEmpty(in, "destinationvtx");
        // The lists are read as pairs by position. A missing destinationvtx counts as empty, so
        // two source vertices without it fail here.
        if (sv.size() != dv.size())
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping", "Incorrect point map.");
        m.setVertexPairs(sv, dv);
    }
    if (arraycopy)
        m.mapEntities(r.dim);
    else
        m.mapDomain(copyData, collectAll);
    geommeshCopyReport(progress, 0.47);
    m.getMapping(out);
    if (arraycopy)
        m.getTgtMapSrc(out);
}

void geommeshCopyByEdges(const GeomMesh& srcGeom, const GeomMesh& dstGeom, const geommesh_copy_detail::Request& r,
                         const vnbase::Prop& in, vnbase::Prop& out,
                         const std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    const std::string direction = in.getString("direction");
    const bool automatic = direction == "auto";
    // readRequest compared the entities with the count for r.dim. Here they serve as edge numbers,
    // and r.dst[0] indexes E, so for any other dimension they must also lie below the edge counts.
    if (r.dim != 1) {
        geommesh_copy_detail::requireRange(r.src, srcGeom.getNumEnt(1), __LINE__, "Invalid source entity.");
        geommesh_copy_detail::requireRange(r.dst, dstGeom.getNumEnt(1), __LINE__, "Invalid target entity.");
    }
    // Every source edge onto the first destination edge; only the smallest carries the orientation.
    std::vector<std::vector<int>> E(static_cast<std::size_t>(dstGeom.getNumEnt(1)));
    const int k = *std::min_element(r.src.begin(), r.src.end());
    // Any direction other than "same" and "auto" means reversed. For sources {5, 3} and "same" the
    // entry becomes {5, 0, 3, 1}: edge and orientation alternate, and 0 leaves the orientation
    // open.
    const int orientation = direction == "same" ? 1 : automatic ? 0 : -1;
    for (int s : r.src)
        E[static_cast<std::size_t>(r.dst[0])].insert(E[static_cast<std::size_t>(r.dst[0])].end(),
                                                     {s, s == k ? orientation : 0});

    const auto m = std::make_shared<vngeom::CopyMapping2>(srcGeom, dstGeom, r.sameObject, r.src, r.dst, E);
    m->setShowMappingHint(r.hint);
    geommeshCopyReport(progress, 0.07);
    const std::shared_ptr<vngeom::Dom2Adj> srcAdj = vngeom::dom2adj_cast(srcGeom.getDomAdj());
    m->setAdjacency(srcAdj, vngeom::dom2adj_cast(dstGeom.getDomAdj()));
    geommeshCopyReport(progress, 0.29);
    m->checkSourceTopology(srcAdj);

    // With the orientation already in E, one run settles the map. For "auto" both orientations are
    // run and compared.
    if (!automatic) {
        m->mapEdgeChain(0);
        m->deduceTransformation();
        m->getMapping(out);
        geommeshCopyReport(progress, 0.47);
        return;
    }
    m->mapEdgeChain(1);
    m->deduceTransformation();
    m->getMapping(out);
    const std::vector<std::vector<double>> A1 = out.getVector2Double("transfMatr");
    const std::vector<double> b1 = out.getVectorDouble("translVect");
    // The second run writes into the same out, so the whole first result is copied before it
    // starts.
    const vnbase::Prop first(out);

    // The second trial must start from the same edge map as the first, without what the first one
    // deduced.
    m->reset();
    m->setEdgMap(E);
    m->mapEdgeChain(-1);
    m->deduceTransformation();
    geommeshCopyReport(progress, 0.47);
    m->getMapping(out);
    const std::vector<std::vector<double>> A2 = out.getVector2Double("transfMatr");
    const std::vector<double> b2 = out.getVectorDouble("translVect");

    // The first result is preferred unless its leading entry is clearly negative, but it must pass
    // the check. With -1 it is kept only if the second result fails. The margin lets a rounded
    // zero such as -6e-17 from a quarter turn count as not negative; an empty matrix gives NaN,
    // which compares false and takes the second branch.
    const bool keepFirst = geommesh_copy_detail::leadingEntry(A1) >= -1e-10 ? m->checkTransformation(A1, b1)
                                                                  : !m->checkTransformation(A2, b2);
    // Clearing first keeps entries of the second run from mixing with the restored result.
    if (keepFirst) {
        out.clearAll();
        out.copy(first);
    }
}

}  // namespace

void GeomMesh::getCopyMapping2d(const GeomMesh& src, vnbase::Prop& in, vnbase::Prop& out,
                                std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                                bool collectAll) const
{
    for (const char* key : {"edim", "source", "target", "direction", "matrixhom", "copydimension", "showmappinghint"})
        in.check(key, true);
    const geommesh_copy_detail::Request r =
        geommesh_copy_detail::readRequest(in, in.getInt("copydimension"), src, *this);
    const bool arraycopy = in.got("copymethod") && in.getString("copymethod") == "arraycopy";
    // This step and the 0.07, 0.29 and 0.47 that each path reports add up to 0.85 for a completed
    // call.
    geommeshCopyReport(progress, 0.02);

    // A given matrix wins over the copy method and the dimension, since it leaves no
    // transformation to search for.
    if (in.got("matrixhom"))
        geommeshCopyByMatrix(src, *this, r, in, out, progress);
    else if (r.dim == 2 || arraycopy)
        geommeshCopyByDomain(src, *this, r, arraycopy, in, out, progress, copyData, collectAll);
    else
        geommeshCopyByEdges(src, *this, r, in, out, progress);
}
