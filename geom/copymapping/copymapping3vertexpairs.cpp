/*
 * Derives a transformation and the vertex and edge maps from a few known vertex pairs. Starting at
 * the last pair, it walks the source and destination boundary components in step and matches
 * vertices and edge midpoints by arc length. Three of these points that are not collinear give the
 * transformation, from which the maps are built and then verified. Both walking directions are
 * tried, and since each attempt overwrites transfMatr, translVect, vtxMap and edgMap, the first
 * result is saved before the second starts.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace vngeom {

namespace {

using vnvec::DVec3;

// Position p + step wrapped once into 0 .. n - 1.
int copymapping3Wrap(int p, int n)
{
    // Handles a single step over either end: with n = 5, -1 becomes 4 and 5 becomes 0.
    if (p < 0)
        return p + n;
    return p >= n ? p - n : p;
}

// The first position of the value in the list, -1 when absent.
int copymapping3PositionOf(const std::vector<int>& list, int value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The walk uses one position to index edges, orientations and vertices, so the lists must be
// equally long.
void copymapping3RequireComponent(const CopyMapping3::EdgComp& comp)
{
    copymapping3_detail::require3(comp.edgeOrients.size() == comp.edges.size() &&
                                      comp.vertices.size() == comp.edges.size(),
                                  __LINE__, "A boundary component needs three lists of one length");
}

// The coordinates of the listed vertices, then the points.
std::vector<DVec3> copymapping3PointsOf(const Array<double, 2>& coords, const std::vector<int>& vertices,
                                        const std::vector<DVec3>& points)
{
    std::vector<DVec3> out;
    out.reserve(vertices.size() + points.size());
    for (int v : vertices)
        out.push_back(copymapping3_detail::vertexPoint(coords, v));
    out.insert(out.end(), points.begin(), points.end());
    return out;
}

// The first position from 2 on whose point is off the line of points 0 and 1 (both sides at
// least tol long); -1 when there is none.
int copymapping3ThirdPoint(const std::vector<DVec3>& points, double tol)
{
    if (points.size() < 2)
        return -1;
    // Points 0 and 1 are fixed, so if they lie closer than tol no later point can qualify and the
    // result is -1.
    const DVec3 a = points[1] - points[0];
    for (std::size_t u = 2; u < points.size(); ++u) {
        const DVec3 b = points[u] - points[0];
        const double la = a.norm(), lb = b.norm();
        if (la >= tol && lb >= tol && std::abs(std::abs(dot(a, b)) / (la * lb) - 1) >= 0.0001)
            return static_cast<int>(u);
    }
    return -1;
}

// The stage at which a point-pair attempt failed.
enum class Copymapping3Stage { None, Transformation, VertexMap, EdgeMap };

const char* copymapping3StageMessage(Copymapping3Stage stage)
{
    switch (stage) {
    case Copymapping3Stage::Transformation:
        return "Failed to determine transformation from point map.";
    case Copymapping3Stage::VertexMap:
        return "Failed to find vertex map.";
    default:
        return "Failed to find edge map.";
    }
}

double copymapping3Trace(const std::vector<std::vector<double>>& A)
{
    // An unset matrix ranks below any real trace when two attempts are compared.
    return A.size() == 3 ? A[0][0] + A[1][1] + A[2][2] : -std::numeric_limits<double>::infinity();
}

}  // namespace

// Accepts either one vertex pair or equally many, at least two, on both sides. Failure is raised
// through fail3; on success the members hold the transformation and maps of the chosen walking
// direction.
void CopyMapping3::deduceFromVertexPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx)
{
    const double tol = getEdgeTol(srcBndEdges, dstBndEdges);
    double scale = 0;
    if (srcVtx.size() == 1 && dstVtx.size() == 1) {
        copymapping3_detail::require3(srcDomAdj != nullptr && dstDomAdj != nullptr, __LINE__, "No adjacency");
        // One pair gives no distance to compare, so the scale comes from the perimeters.
        scale = perimeterRatio(*srcDomAdj, *dstDomAdj, srcEnts, dstEnts);
    } else {
        if (srcVtx.size() != dstVtx.size() || srcVtx.size() < 2)
            copymapping3_detail::fail3(__LINE__, "Failed_to_deduce_transformation",
                                       "Wrong number of source and destination vertices specified.");
        // The scale is destination length over source length, taken from the first two pairs:
        // distances 6 and 3 give 2.
        scale = (copymapping3_detail::vertexPoint(dstVtxCoord, dstVtx[0]) -
                 copymapping3_detail::vertexPoint(dstVtxCoord, dstVtx[1]))
                    .norm() /
                (copymapping3_detail::vertexPoint(srcVtxCoord, srcVtx[0]) -
                 copymapping3_detail::vertexPoint(srcVtxCoord, srcVtx[1]))
                    .norm();
    }
    // The last pair fixes the two components and also the place where the walk starts.
    const int dc = findComponentOfVertex(dstEdgComps, dstVtx.back());
    if (dc == -1)
        copymapping3_detail::fail3(__LINE__, "Failed_to_deduce_transformation",
                                   "Vertex not found on destination edge component.");
    const int sc = findComponentOfVertex(srcEdgComps, srcVtx.back());
    if (sc == -1)
        copymapping3_detail::fail3(__LINE__, "Failed_to_deduce_transformation",
                                   "Vertex not found on source edge component.");

    std::vector<int> savedVtxMap = vtxMap;
    std::vector<std::vector<int>> savedEdgMap = edgMap;
    std::string message;
    // One walking direction: walk, transformation and maps, verification, the required pair.
    const auto attempt = [&](int orientation, bool& walked) {
        // The walk appends to its vertex lists, so each attempt works on fresh copies of the given
        // pairs.
        std::vector<int> s = srcVtx, d = dstVtx;
        std::vector<DVec3> srcPts, dstPts;
        walked = pairVerticesAlongComponents(srcEdgComps[static_cast<std::size_t>(sc)],
                                             dstEdgComps[static_cast<std::size_t>(dc)], orientation, s, d, scale, tol,
                                             srcPts, dstPts);
        // The order matters: each step uses what the one before produced, and verification needs
        // the transformation and maps from deduceFromPointPairs.
        return walked && deduceFromPointPairs(s, d, srcPts, dstPts, message) && verifyMapping() &&
               matchesRequiredEdgePair();
    };

    bool walked = false;
    const bool ok1 = attempt(1, walked);
    const std::vector<std::vector<double>> savedMatr = transfMatr;
    const std::vector<double> savedTransl = translVect;
    double trace1 = -std::numeric_limits<double>::infinity();
    if (ok1) {
        trace1 = copymapping3Trace(transfMatr);
        savedVtxMap = vtxMap;
        savedEdgMap = edgMap;
    }
    const bool ok2 = attempt(-1, walked);
    // Without a completed walk the second attempt never reached the step that changes the members,
    // so they still hold the first result.
    if (!walked && ok1)
        return;
    // For a rotation at scale 1 the trace is 1 + 2 cos(angle): 3 without rotation, -1 for a half
    // turn. The larger trace thus favours the smaller turn, and a tie goes to the first direction.
    if (ok2 && (!ok1 || trace1 < copymapping3Trace(transfMatr)))
        return;
    if (!ok1)
        copymapping3_detail::fail3(__LINE__, "Failed_to_deduce_transformation", message);
    // The first direction wins, but the second attempt may have overwritten all four members, so
    // they are put back together.
    transfMatr = savedMatr;
    translVect = savedTransl;
    vtxMap = std::move(savedVtxMap);
    edgMap = std::move(savedEdgMap);
}

// Walks the destination forward and the source forward or backward according to orientation.
// Several source edges may add up to one destination edge, but not the reverse. Vertex pairs and
// midpoint pairs are appended to both sides together, which keeps the lists equally long; after
// false they may be partly filled.
bool CopyMapping3::pairVerticesAlongComponents(const EdgComp& sc, const EdgComp& dc, int orientation,
                                               std::vector<int>& srcVtx, std::vector<int>& dstVtx, double scale,
                                               double tol, std::vector<DVec3>& srcPts, std::vector<DVec3>& dstPts)
{
    copymapping3RequireComponent(sc);
    copymapping3RequireComponent(dc);
    srcPts.clear();
    dstPts.clear();
    if (srcVtx.empty() || dstVtx.empty())
        return false;
    const int n = static_cast<int>(sc.vertices.size());
    const int nD = static_cast<int>(dc.edges.size());
    const int o = orientation == 1 ? 1 : -1;
    int i = copymapping3PositionOf(sc.vertices, srcVtx.back());
    int j = copymapping3PositionOf(dc.vertices, dstVtx.back());
    if (i == -1 || j == -1)
        return false;
    // Edge -1 marks the end of an open component, where no edge follows. The walk restarts at the
    // first destination vertex, and the source moves one position to stay in step.
    if (dc.edges[static_cast<std::size_t>(j)] == -1) {
        j = 0;
        i = copymapping3Wrap(i + o, n);
    }
    const auto edgeAt = [](const EdgComp& comp, int p) { return comp.edges[static_cast<std::size_t>(p)]; };
    double L = copymapping_detail::arcLength(dstGeom, edgeAt(dc, j));
    // The source length that corresponds to the current destination edge.
    double T = L / scale;
    double acc = 0;
    bool midDone = false;
    // The edge at position p leads from vertex p to the next one, so a backward step from vertex i
    // uses the edge at i - 1.
    const int step = o == 1 ? 0 : -1;
    // The counter limits the walk to one round of the source component.
    for (int counter = n; counter > 0; --counter) {
        const int k = copymapping3Wrap(i + step, n);
        const int e = edgeAt(sc, k);
        if (e == -1)
            return false;
        const double Ls = copymapping_detail::arcLength(srcGeom, e);
        acc += Ls;
        // The first source edge that reaches half the expected length contains the image of the
        // destination edge's midpoint; midDone keeps later edges from adding another.
        if (!midDone && acc > (T - tol) * 0.5) {
            midDone = true;
            // Distance from the midpoint image back from the end of this source edge. With T = 4
            // and a first edge of length 3, acc = 3 and d = 1, so the point lies at 2 along the
            // walk. Clamping keeps it on the edge when the tolerance let acc fall just short.
            const double d = std::min(std::max(acc - 0.5 * T, 0.0), Ls);
            const bool along = sc.edgeOrients[static_cast<std::size_t>(k)] == 1;
            dstPts.push_back(copymapping_detail::edgePoint(dstGeom, edgeAt(dc, j), L / 2));
            // Arc length is measured from the edge's own start, so the overshoot is subtracted
            // only if the walk follows the edge's direction.
            srcPts.push_back(copymapping_detail::edgePoint(srcGeom, e, (o == 1) == along ? Ls - d : d));
        }
        i = copymapping3Wrap(i + o, n);
        // The source edges gathered so far match the destination edge, so both sides stand at
        // corresponding vertices. If the sum is still too short, the next source edge is added.
        if (std::abs(acc - T) < tol) {
            j = j + 1 == nD ? 0 : j + 1;
            // The end of an open component takes up a position but has no edge, so both sides skip
            // it and the counter gives up one step.
            if (edgeAt(dc, j) == -1) {
                j = 0;
                i = copymapping3Wrap(i + o, n);
                --counter;
            }
            srcVtx.push_back(sc.vertices[static_cast<std::size_t>(i)]);
            dstVtx.push_back(dc.vertices[static_cast<std::size_t>(j)]);
            L = copymapping_detail::arcLength(dstGeom, edgeAt(dc, j));
            T = L / scale;
            acc = 0;
            midDone = false;
        } else if (acc > T) {
            // The source passed the expected end without meeting a vertex there, so the components
            // do not match in this direction.
            return false;
        }
    }
    // acc is reset to 0 exactly when a destination edge is completed; any other value means the
    // walk stopped partway along one.
    return acc == 0;
}

// Builds the transformation from three of the point pairs, then both maps, first unmirrored and
// then mirrored. If both passes fail, the maps are restored, transfMatr is not, and message names
// the stage at which the last pass failed.
bool CopyMapping3::deduceFromPointPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                                        const std::vector<DVec3>& srcPts, const std::vector<DVec3>& dstPts,
                                        std::string& message)
{
    message.clear();
    const std::vector<int> savedVtxMap = vtxMap;
    const std::vector<std::vector<int>> savedEdgMap = edgMap;
    const std::vector<DVec3> dst = copymapping3PointsOf(dstVtxCoord, dstVtx, dstPts);
    const std::vector<DVec3> src = copymapping3PointsOf(srcVtxCoord, srcVtx, srcPts);
    copymapping3_detail::require3(src.size() == dst.size(), __LINE__, "Point pairs need both points");
    const double tol = dstGeom.getResTol() * dstGeom.getGScale(GeomMesh::FirstBox);
    // Collinearity is tested on the destination points; the same positions are then used for the
    // source, whose shape computeTransformation compares.
    const int u = copymapping3ThirdPoint(dst, tol);
    if (u == -1) {
        message = "Too few linearly independent points found.";
        return false;
    }
    double srcTriple[9], dstTriple[9];
    for (int k = 0; k < 3; ++k) {
        const std::size_t p = k == 2 ? static_cast<std::size_t>(u) : static_cast<std::size_t>(k);
        for (int c = 0; c < 3; ++c) {
            srcTriple[3 * k + c] = src[p][c];
            dstTriple[3 * k + c] = dst[p][c];
        }
    }
    bool vertexMapFailed = false;
    Copymapping3Stage failed = Copymapping3Stage::None;
    // Three points fix a map only up to a reflection in their plane, so the mirrored one is tried
    // when the plain one does not fit.
    for (const bool mirror : {false, true}) {
        if (!computeTransformation(srcTriple, dstTriple, mirror)) {
            failed = Copymapping3Stage::Transformation;
            continue;
        }
        Array<double, 2> M;
        getMatrixHom(M);
        try {
            mapVertices(M, srcBndVertices, dstBndVertices, tol);
        } catch (const vnbase::Exception&) {
            vertexMapFailed = true;
            failed = Copymapping3Stage::VertexMap;
            continue;
        }
        try {
            std::vector<int> edges;
            collectMappedComponentEdges(edges);
            // The edges are collected from the vertex map just built, so mapVertices has to come
            // first. The last argument turns false once a vertex mapping has failed in the
            // unmirrored pass.
            deduceEdgMap(M, edges, dstBndEdges, !vertexMapFailed);
        } catch (const vnbase::Exception&) {
            failed = Copymapping3Stage::EdgeMap;
            continue;
        }
        return true;
    }
    vtxMap = savedVtxMap;
    edgMap = savedEdgMap;
    message = copymapping3StageMessage(failed);
    return false;
}

// Gathers the edges of source components touched by the vertex map, sorted and without repetition.
// Vertex numbers outside the geometry are ignored.
void CopyMapping3::collectMappedComponentEdges(std::vector<int>& out) const
{
    std::vector<char> mapped(static_cast<std::size_t>(srcGeom.getNumEnt(0)), 0);
    for (int s : vtxMap)
        if (s >= 0 && static_cast<std::size_t>(s) < mapped.size())
            mapped[static_cast<std::size_t>(s)] = 1;
    out.clear();
    for (const EdgComp& comp : srcEdgComps) {
        const auto hits = std::count_if(comp.vertices.begin(), comp.vertices.end(), [&](int v) {
            return v >= 0 && static_cast<std::size_t>(v) < mapped.size() && mapped[static_cast<std::size_t>(v)];
        });
        // An open component counts with one mapped vertex, a closed one needs two, so a ring
        // touched at a single vertex adds no edges.
        if (hits < (comp.closed ? 2 : 1))
            continue;
        std::copy_if(comp.edges.begin(), comp.edges.end(), std::back_inserter(out), [](int e) { return e != -1; });
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A negative reqDstEdge means there is no requirement. The first pair naming reqSrcEdge decides:
// for the entry 7, 1, 9, -1 and source edge 9, a required orientation of 1 fails, while -1 or 0
// passes.
bool CopyMapping3::matchesRequiredEdgePair() const
{
    if (reqDstEdge < 0)
        return true;
    if (static_cast<std::size_t>(reqDstEdge) >= edgMap.size())
        return false;
    const std::vector<int>& entry = edgMap[static_cast<std::size_t>(reqDstEdge)];
    for (std::size_t k = 0; k + 1 < entry.size(); k += 2)
        if (entry[k] == reqSrcEdge)
            return reqEdgeOrient == 0 || entry[k + 1] == reqEdgeOrient;
    return false;
}

int CopyMapping3::findComponentOfVertex(const std::vector<EdgComp>& comps, int vertex) const
{
    for (std::size_t c = 0; c < comps.size(); ++c)
        if (copymapping3PositionOf(comps[c].vertices, vertex) != -1)
            return static_cast<int>(c);
    return -1;
}

// Returns 1 when three mapped points gave the transformation, 2 when a walk from two mapped pairs
// did, and 0 when neither worked. The first way is cheaper and tries no reflection.
int CopyMapping3::deduceTransformation()
{
    double srcPts[9], dstPts[9];
    if (collectThreeMappedPairs(srcPts, dstPts) && computeTransformation(srcPts, dstPts, false))
        return 1;
    // The pairs as the vertex map holds them now: a failed attempt may leave the map changed.
    std::vector<std::pair<int, int>> mapped;
    for (int d : dstBndVertices) {
        copymapping3_detail::require3(d >= 0 && static_cast<std::size_t>(d) < vtxMap.size(), __LINE__,
                                      "Vertex outside the vertex map");
        if (const int s = vtxMap[static_cast<std::size_t>(d)]; s != -1)
            mapped.emplace_back(s, d);
    }
    for (std::size_t a = 0; a < mapped.size(); ++a)
        for (std::size_t b = a + 1; b < mapped.size(); ++b)
            for (const bool reversed : {false, true}) {
                const auto& [first, second] = reversed ? std::pair(mapped[b], mapped[a]) : std::pair(mapped[a], mapped[b]);
                try {
                    deduceFromVertexPairs({first.first, second.first}, {first.second, second.second});
                    // Reaching this line means success, since deduceFromVertexPairs reports
                    // failure by an exception; the handler then moves on to the next choice.
                    return 2;
                } catch (const vnbase::Exception&) {
                }
            }
    return 0;
}

}  // namespace vngeom
