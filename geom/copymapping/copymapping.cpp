/*
 * Keeps the state of a mapping from source to destination entities: a matrix and translation, a
 * vertex map and edge chains, along with cached coordinates and adjacency. loadGeometryData
 * prepares the caches and tolerance, and mapCachedEdges relies on adjacency lists being present.
 * Candidate transforms can be made current one at a time, and whole mappings are exchanged with
 * TnVnCopyData as working copies. The transform can also be read or set as one homogeneous matrix.
 */
#include "tqgeom/copymapping.h"

#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace vngeom {

using namespace copymapping_detail;

// Sets the geometries, flag and dimension without running loadGeometryData, unlike the
// constructors that take entity lists.
CopyMapping::CopyMapping(const GeomMesh& g) : srcGeom(g), dstGeom(g), sameGeom(true), sdim(g.getSDim()) {}

CopyMapping::CopyMapping(const GeomMesh& src, const GeomMesh& dst, bool sameGeomAllowed,
                         const std::vector<int>& srcEnts, const std::vector<int>& dstEnts,
                         const std::vector<std::vector<int>>& edgMap)
    : srcGeom(src), dstGeom(dst), sameGeom(&src == &dst && sameGeomAllowed), sdim(dst.getSDim()),
      srcEnts(srcEnts), dstEnts(dstEnts), edgMap(edgMap)
{
    loadGeometryData();
}

CopyMapping::CopyMapping(const GeomMesh& g, bool sameGeom, const std::vector<int>& srcEnts,
                         const std::vector<int>& dstEnts, const std::vector<std::vector<int>>& edgMap)
    : CopyMapping(g, g, true, srcEnts, dstEnts, edgMap)
{
    // The delegated constructor has set the flag to true, as both geometries are the same object;
    // the caller's choice replaces it here.
    this->sameGeom = sameGeom;
}

CopyMapping::~CopyMapping() = default;

void CopyMapping::loadGeometryData()
{
    srcGeom.getVtxCoord(srcVtxCoord);
    dstGeom.getVtxCoord(dstVtxCoord);
    // One entry per destination vertex, with -1 for a vertex not mapped yet.
    vtxMap.assign(static_cast<std::size_t>(dstGeom.getNumEnt(0)), -1);
    // Dimensions run from 0 to sdim, so in 3D each cache is a 4 by 4 table indexed by a pair of
    // dimensions.
    const auto pairs = static_cast<std::size_t>(sdim + 1);
    for (AdjCache* cache : {&srcAdj, &dstAdj}) {
        cache->resize(pairs);
        for (auto& row : *cache)
            row.resize(pairs);
    }
    // Makes the tolerance follow the size of the destination: factors of 1e-6 and 200 would give
    // 2e-4.
    absTol = dstGeom.getResTol() * dstGeom.getGScale(GeomMesh::FirstBox);
    adjSet = false;
    showMappingHint = true;
}

void CopyMapping::setEdgMap(const std::vector<std::vector<int>>& map)
{
    if (&map != &edgMap)
        edgMap = map;
}

void CopyMapping::getMapping(vnbase::Prop& out)
{
    out.setVector2Double("transfMatr", transfMatr);
    out.setVectorDouble("translVect", translVect);
    out.setVectorInt("vtxmap", vtxMap);
    out.setVector2Int("edgmap", edgMap);
    auto h = std::make_shared<Array<double, 2>>();
    getMatrixHom(*h);
    out.setany("matrixhom", vnboost::any(h));
}

void CopyMapping::reset()
{
    // Empties each chain but keeps the number of chains, so edge indices into edgMap stay valid.
    for (auto& chain : edgMap)
        chain.clear();
    std::fill(vtxMap.begin(), vtxMap.end(), -1);
    transfMatr.clear();
    translVect.clear();
}

void CopyMapping::getMatrixHom(Array<double, 2>& h) const
{
    const auto n = static_cast<std::size_t>(sdim);
    h.resize(n + 1, n + 1);
    // Entries the stored transform lacks stay 0. After reset the result is therefore zero except
    // for the corner, not an identity matrix.
    h.fill(0.0);
    for (std::size_t i = 0; i < transfMatr.size() && i < n; ++i)
        for (std::size_t j = 0; j < transfMatr[i].size() && j < n; ++j)
            h(i, j) = transfMatr[i][j];
    // The translation fills the last column: in 2D {{0, -1}, {1, 0}} with {5, 6} gives rows (0,
    // -1, 5), (1, 0, 6) and (0, 0, 1).
    for (std::size_t i = 0; i < translVect.size() && i < n; ++i)
        h(i, n) = translVect[i];
    h(n, n) = 1.0;
}

void CopyMapping::setMatrixHom(const Array<double, 2>& h)
{
    const auto n = static_cast<std::size_t>(sdim);
    // The bottom row is not read, so in 3D a 3 by 4 matrix is enough.
    require(h.dim(0) >= n && h.dim(1) >= n + 1, __LINE__,
            "The homogeneous matrix needs the space dimension's rows and one more column");
    translVect.resize(n);
    transfMatr.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        transfMatr[i].resize(n);
        for (std::size_t j = 0; j < n; ++j)
            transfMatr[i][j] = h(i, j);
        translVect[i] = h(i, n);
    }
}

void CopyMapping::getTgtMapSrc(vnbase::Prop& out) const { out.setVectorInt("tgtmapsrc", tgtMapSrc); }

const DomAdj::AdjLists& CopyMapping::cachedLists(const AdjCache& adj, int d1, int d2)
{
    // The signs are tested first, since a negative dimension cast to size_t would turn into a huge
    // index.
    require(d1 >= 0 && d2 >= 0 && static_cast<std::size_t>(d1) < adj.size() &&
                static_cast<std::size_t>(d2) < adj[static_cast<std::size_t>(d1)].size(),
            __LINE__, "The adjacency cache lacks the dimension pair");
    return adj[static_cast<std::size_t>(d1)][static_cast<std::size_t>(d2)];
}

void CopyMapping::appendWorkingCopy(TnVnCopyData& copyData) const
{
    // The four lists grow together, so one index picks the parts of the same mapping in each of
    // them.
    copyData.transfMatrices.push_back(transfMatr);
    copyData.translVectors.push_back(translVect);
    copyData.vtxMaps.push_back(vtxMap);
    copyData.edgMaps.push_back(edgMap);
}

void CopyMapping::selectCandidate(std::size_t c, Array<double, 2>& h)
{
    // Only the transform changes; the vertex and edge maps stay as they are. The index c must be
    // valid in both candidate lists.
    transfMatr = candMatrices[c];
    translVect = candTranslations[c];
    getMatrixHom(h);
}

void CopyMapping::mapCachedEdges(const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                                 const std::vector<int>& requiredSrcEdges)
{
    // Passes edge-to-vertex lists for both sides, but vertex-to-edge lists for the source alone.
    mapEdges(srcEdges, dstEdges, requiredSrcEdges, cachedLists(srcAdj, 1, 0), cachedLists(dstAdj, 1, 0),
             cachedLists(srcAdj, 0, 1));
}

std::pair<double, double> CopyMapping::squaredScaleRange(
    const std::vector<int>& srcVertices, const std::vector<int>& dstVertices, const std::vector<int>& srcEdges,
    const std::vector<int>& dstEdges,
    double (*maxSquaredDistance)(const Array<double, 2>&, const std::vector<int>&)) const
{
    double spread2 = maxSquaredDistance(srcVtxCoord, srcVertices);
    // The distances are squared already, so their ratio is a squared scale. A source spread of 0
    // is returned as 0 instead of being divided by.
    if (spread2 > 0)
        spread2 = maxSquaredDistance(dstVtxCoord, dstVertices) / spread2;
    double length = minEdgeLength(srcGeom, srcEdges);
    if (length > 0)
        length = minEdgeLength(dstGeom, dstEdges) / length;
    // The length ratio is squared here to match the first value: a copy twice as large gives {4,
    // 4}.
    return {spread2, length * length};
}

void CopyMapping::takeFirstWorkingCopy(const TnVnCopyData& copyData)
{
    // Reads entry 0 of each list without a test, so at least one working copy must have been
    // stored.
    transfMatr = copyData.transfMatrices[0];
    translVect = copyData.translVectors[0];
    vtxMap = copyData.vtxMaps[0];
    edgMap = copyData.edgMaps[0];
}

}  // namespace vngeom
