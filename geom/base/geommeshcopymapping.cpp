/*
 * Works out which entities of a source mesh correspond to which entities of a destination mesh and
 * leaves the mapping in the output properties. The entry point at the end reads and checks the
 * request, then picks one of three routes: a given homogeneous matrix, a search over domains or
 * arrays, or a chain of edges. Each route builds a CopyMapping2, gives it the adjacency of both
 * geometries before any mapping step, and calls getMapping only after the mapping is done. The
 * routes index the source and target lists directly, so they depend on the checks made at the
 * entry.
 */
#include "copymapping2.h"
#include "dom2adj.h"
#include "domadj.h"
#include "exception.h"
#include "geommesh.h"
#include "prop.h"
#include "simpleprogress.h"
#include "tqarray/array.h"
#include "tqmesh/TnVnCopyData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* GEOMMESH_COPY_SOURCE = "geommesh";

// The increments of each route add up to 0.83 and the entry adds 0.02 beforehand, so a complete
// run reports 0.85. A null progress is accepted and simply reports nothing.
void geommeshCopyReport(const std::shared_ptr<vnutil::SimpleProgress>& progress, double increment)
{
    if (progress)
        progress->increaseTaskProgress(increment);
}

// Callers pass their own __LINE__, so the exception points at the check that failed and not at
// this helper.
[[noreturn]] void geommeshCopyFail(int line, const char* key, const char* detail)
{
    throw vnbase::Exception(GEOMMESH_COPY_SOURCE, line, key, std::string(detail));
}

// "Failed_to_copy_mesh" with the detail unless every entity lies below count.
void geommeshCopyRange(const std::vector<int>& ents, int count, int line, const char* detail)
{
    // Entities are zero-based: with a count of 4, the values 0 to 3 pass while -1 and 4 are
    // rejected. An empty list passes, so emptiness has to be tested separately.
    if (std::any_of(ents.begin(), ents.end(), [count](int e) { return e < 0 || e >= count; }))
        geommeshCopyFail(line, "Failed_to_copy_mesh", detail);
}

// Turns an absent property into an empty list, so that the size comparisons in the caller can
// reject it with their own message.
std::vector<int> geommeshCopyIntsOrEmpty(const vnbase::Prop& in, const std::string& key)
{
    return in.got(key) ? in.getVectorInt(key) : std::vector<int>{};
}

// The result refers into lists, so lists must outlive it.
const vngeom::DomAdj::AdjList& geommeshCopyList(const vngeom::DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        geommeshCopyFail(__LINE__, "Internal_error_accessing_mesh_fields", "Entity outside the adjacency");
    return lists[static_cast<std::size_t>(i)];
}

// The 3 by 3 homogeneous matrix of a given transformation.
std::shared_ptr<Array<double, 2>> geommeshCopyMatrix(const vnbase::Prop& in)
{
    std::shared_ptr<Array<double, 2>> m = in.getArray2DDouble("matrixhom");
    // Null is rejected together with a wrong shape, which lets the matrix route dereference the
    // result without a test of its own.
    if (!m || m->dim(0) != 3 || m->dim(1) != 3)
        throw vnbase::Exception(GEOMMESH_COPY_SOURCE, __LINE__, "Invalid_property_value",
                                vnbase::Exception::Params{{"Property_name", "matrixhom"},
                                                          {"Valid_value", "3 by 3 real array"}});
    return m;
}

// A[0][0] of a result, NaN when there is none.
double geommeshCopyLeadingEntry(const std::vector<std::vector<double>>& A)
{
    // NaN makes every >= comparison false, so a result without entries takes the second branch of
    // the choice in geommeshCopyByEdges.
    return A.empty() || A[0].empty() ? std::numeric_limits<double>::quiet_NaN() : A[0][0];
}

// The checked form of the input properties. src indexes entities of the source geometry and dst
// those of the destination, both of dimension dim, zero-based and non-empty once the entry has
// tested them.
struct GeommeshCopyRequest {
    int dim;
    bool hint;
    bool sameObject;
    std::vector<int> src;
    std::vector<int> dst;
};

// Applies a known transformation: vertices are matched through the matrix first, and the edges
// follow, either from the domain boundaries (dimension 2) or by deduction from the matrix.
void geommeshCopyByMatrix(const GeomMesh& srcGeom, const GeomMesh& dstGeom, const GeommeshCopyRequest& r,
                          const vnbase::Prop& in, vnbase::Prop& out,
                          const std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    const std::shared_ptr<Array<double, 2>> M = geommeshCopyMatrix(in);
    const std::shared_ptr<vngeom::DomAdj> dstAdj = dstGeom.getDomAdj();
    const std::shared_ptr<vngeom::DomAdj> srcAdj = srcGeom.getDomAdj();
    geommeshCopyReport(progress, 0.29);
    // At the top dimension list 0 of the adjacency belongs to the exterior, so domain 0 of a
    // planar geometry is found in list 1. Lower dimensions have no such entry and need no shift.
    const int shift = dstGeom.getSDim() == r.dim ? 1 : 0;

    // Only the first destination entity supplies vertices here, whereas the source vertices are
    // gathered from all source entities.
    std::vector<int> dstVertices;
    for (const auto& [v, value] :
         geommeshCopyList(dstAdj->getAdjForDimPair(r.dim, 0, vngeom::MergeVoidRegions), r.dst[0] + shift))
        dstVertices.push_back(v);
    // The set drops vertices shared by neighbouring source entities and yields the rest in
    // ascending order.
    std::set<int> srcVertexSet;
    const vngeom::DomAdj::AdjLists& srcToVertices = srcAdj->getAdjForDimPair(r.dim, 0, vngeom::MergeVoidRegions);
    for (int s : r.src)
        for (const auto& [v, value] : geommeshCopyList(srcToVertices, s + shift))
            srcVertexSet.insert(v);
    const std::vector<int> srcVertices(srcVertexSet.begin(), srcVertexSet.end());

    vngeom::CopyMapping2 m(srcGeom, dstGeom, r.sameObject, r.src, r.dst, {});
    m.setAdjacency(vngeom::dom2adj_cast(srcGeom.getDomAdj()), vngeom::dom2adj_cast(dstGeom.getDomAdj()));
    m.setShowMappingHint(r.hint);
    geommeshCopyReport(progress, 0.07);
    const double tol = r.dim == 1 ? m.getEdgeTol(r.src, r.dst)
                                  : 10 * dstGeom.getResTol() * dstGeom.getGScale(GeomMesh::FirstBox);
    m.mapVertices(*M, srcVertices, dstVertices, tol);
    m.setMatrixHom(*M);

    if (r.dim == 2) {
        std::vector<int> dstEdges;
        for (const auto& [e, value] :
             geommeshCopyList(dstAdj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions), r.dst[0] + shift))
            dstEdges.push_back(e);
        // An edge met twice, or from both sides, is interior; the rest bound the source region.
        std::set<int> all;
        std::set<int> interior;
        const vngeom::DomAdj::AdjLists& srcToEdges = srcAdj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
        // Example: two source domains with edges {1, 2, 5} and {5, 7, 8} give all = {1, 2, 5, 7,
        // 8}. The second insert of 5 fails, so interior = {5} and the boundary becomes {1, 2, 7,
        // 8}.
        for (int s : r.src)
            for (const auto& [e, value] : geommeshCopyList(srcToEdges, s + shift))
                if (!all.insert(e).second || value == 2)
                    interior.insert(e);
        std::vector<int> boundary;
        // set_difference requires both ranges to be sorted, which std::set guarantees; an
        // unordered container would break this step.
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

// Leaves the search for the correspondence to CopyMapping2, optionally steered by one edge pair
// and a list of vertex pairs. copyData and collectAll reach only mapDomain, so they have no
// influence on an array copy.
void geommeshCopyByDomain(const GeomMesh& srcGeom, const GeomMesh& dstGeom, const GeommeshCopyRequest& r,
                          bool arraycopy, vnbase::Prop& in, vnbase::Prop& out,
                          const std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                          bool collectAll)
{
    const std::string direction = in.getString("direction");
    for (const char* key : {"sourceedg", "targetedg", "sourcevtx", "destinationvtx"})
        in.check(key, true);

    // One empty list per destination edge: this route imposes no edge relation in advance, unlike
    // the edge route, which fills its list.
    vngeom::CopyMapping2 m(srcGeom, dstGeom, r.sameObject, r.src, r.dst,
                           std::vector<std::vector<int>>(static_cast<std::size_t>(dstGeom.getNumEnt(1))));
    m.setShowMappingHint(r.hint);
    geommeshCopyReport(progress, 0.07);
    m.setAdjacency(vngeom::dom2adj_cast(srcGeom.getDomAdj()), vngeom::dom2adj_cast(dstGeom.getDomAdj()));
    geommeshCopyReport(progress, 0.29);

    // Giving only one of the two edge properties is an error: without sourceedg it is reported as
    // not given, and without targetedg the list te is empty and fails the size test.
    if (in.got("sourceedg") || in.got("targetedg")) {
        if (!in.got("sourceedg"))
            throw vnbase::Exception(GEOMMESH_COPY_SOURCE, __LINE__, "Property_not_given", "Property",
                                    std::string("sourceedg"));
        const std::vector<int> se = in.getVectorInt("sourceedg");
        const std::vector<int> te = geommeshCopyIntsOrEmpty(in, "targetedg");
        if (se.size() != 1 || te.size() != 1)
            geommeshCopyFail(__LINE__, "Failed_to_determine_entity_mapping", "Only one to one edge map is supported");
        m.setEdgePair(se[0], te[0], direction);
    }
    // Both lists must have equal length, so a sourcevtx of two entries without any destinationvtx
    // ends in the exception.
    if (in.got("sourcevtx")) {
        const std::vector<int> sv = in.getVectorInt("sourcevtx");
        const std::vector<int> dv = geommeshCopyIntsOrEmpty(in, "destinationvtx");
        if (sv.size() != dv.size())
            geommeshCopyFail(__LINE__, "Failed_to_determine_entity_mapping", "Incorrect point map.");
        m.setVertexPairs(sv, dv);
    }
    // The edge and vertex pairs have to be in place by now, because these calls do the actual
    // mapping.
    if (arraycopy)
        m.mapEntities(r.dim);
    else
        m.mapDomain(copyData, collectAll);
    geommeshCopyReport(progress, 0.47);
    m.getMapping(out);
    if (arraycopy)
        m.getTgtMapSrc(out);
}

// Maps a chain of source edges onto one destination edge. A fixed direction needs one attempt;
// "auto" tries both orientations and keeps one of the two results.
void geommeshCopyByEdges(const GeomMesh& srcGeom, const GeomMesh& dstGeom, const GeommeshCopyRequest& r,
                         const vnbase::Prop& in, vnbase::Prop& out,
                         const std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    const std::string direction = in.getString("direction");
    const bool automatic = direction == "auto";
    // The entry checked the numbers against the entity count of dimension dim. Here they are used
    // as edge numbers, so any other dimension needs a second check against the edge counts.
    if (r.dim != 1) {
        geommeshCopyRange(r.src, srcGeom.getNumEnt(1), __LINE__, "Invalid source entity.");
        geommeshCopyRange(r.dst, dstGeom.getNumEnt(1), __LINE__, "Invalid target entity.");
    }
    // Every source edge onto the first destination edge; only the smallest carries the orientation.
    std::vector<std::vector<int>> E(static_cast<std::size_t>(dstGeom.getNumEnt(1)));
    // Dereferencing min_element requires a non-empty source list, which the entry ensures.
    const int k = *std::min_element(r.src.begin(), r.src.end());
    const int orientation = direction == "same" ? 1 : automatic ? 0 : -1;
    // Each source edge adds two numbers, the edge and its orientation. Example: sources {4, 2, 7},
    // destination 3 and direction "same" give E[3] = {4, 0, 2, 1, 7, 0}, since 2 is the smallest.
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
    // Holds the outcome of the first attempt, because the second getMapping writes to the same
    // out.
    const vnbase::Prop first(out);

    // The second attempt starts over: after the reset the edge map has to be supplied again before
    // the chain is mapped with -1.
    m->reset();
    m->setEdgMap(E);
    m->mapEdgeChain(-1);
    m->deduceTransformation();
    geommeshCopyReport(progress, 0.47);
    m->getMapping(out);
    const std::vector<std::vector<double>> A2 = out.getVector2Double("transfMatr");
    const std::vector<double> b2 = out.getVectorDouble("translVect");

    // With a leading entry of at least -1e-10 the first transformation is judged by its own check.
    // Otherwise the second one is checked, and the first is kept only if that check fails.
    const bool keepFirst = geommeshCopyLeadingEntry(A1) >= -1e-10 ? m->checkTransformation(A1, b1)
                                                                  : !m->checkTransformation(A2, b2);
    // At this point out holds the second attempt, so keeping the first means clearing out and
    // copying the stored values back.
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
    GeommeshCopyRequest r;
    r.dim = in.getInt("copydimension");
    r.hint = in.getInt("showmappinghint") >= 1;
    const bool separate = in.got("isSeparateSrcTgtMesh") && in.getInt("isSeparateSrcTgtMesh") != 0;
    // Source and destination count as one object only if they are the same geometry and the input
    // does not ask for separate meshes.
    r.sameObject = &src == this && !separate;
    r.src = in.getVectorInt("source");
    const bool arraycopy = in.got("copymethod") && in.getString("copymethod") == "arraycopy";
    if (r.src.empty())
        throw vnbase::Exception(GEOMMESH_COPY_SOURCE, __LINE__, "You_must_specify_the_source");
    geommeshCopyRange(r.src, src.getNumEnt(r.dim), __LINE__, "Invalid source entity.");
    r.dst = in.getVectorInt("target");
    if (r.dst.empty())
        throw vnbase::Exception(GEOMMESH_COPY_SOURCE, __LINE__, "You_must_specify_the_destination");
    geommeshCopyRange(r.dst, getNumEnt(r.dim), __LINE__, "Invalid target entity.");
    geommeshCopyReport(progress, 0.02);

    // The order of the tests sets the priority: a matrix wins over the dimension and the copy
    // method, and an array copy takes the domain route even for edges.
    if (in.got("matrixhom"))
        geommeshCopyByMatrix(src, *this, r, in, out, progress);
    else if (r.dim == 2 || arraycopy)
        geommeshCopyByDomain(src, *this, r, arraycopy, in, out, progress, copyData, collectAll);
    else
        geommeshCopyByEdges(src, *this, r, in, out, progress);
}
