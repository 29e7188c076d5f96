/*
 * Builds and caches a description per face in which the face stands for itself: its own vertices
 * and edges, with one real face lying along it. setupVirtFacTopo fetches the coordinates and
 * adjacency lists once and has g3vtFace read them for each face, together with the edge polygons
 * handed in. getVirtFacTopo hands out the cached list and throws when its size differs from the
 * number of faces, so on a geometry with faces the setup has to run first.
 */
#include "geom3.h"

#include "domadj.h"
#include "edgepolygon.h"
#include "exception.h"
#include "facevertexnumbering.h"
#include "tqarray/array.h"
#include "virtualfactopo.h"

#include <array>
#include <cstddef>
#include <memory>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The object's vertex coordinates and adjacency lists that every face description reads.
struct G3vtTopology {
    Array<double, 2> coords;
    const vngeom::DomAdj::AdjLists* edgeVertices = nullptr;
    const vngeom::DomAdj::AdjLists* faceVertices = nullptr;
    const vngeom::DomAdj::AdjLists* faceEdges = nullptr;
};

// The interval (0, arc length); (0, 0) for a polygon that holds a build failure or no points.
double g3vtArcLength(const EdgePolygon* polygon)
{
    // An edge may come without a polygon; it then counts as having length 0.
    if (!polygon)
        return 0;
    // The last entry is taken as the whole length: entries 0, 1.5, 4 give 4.
    const auto& lengths = polygon->getArcLengths();
    return lengths.empty() ? 0.0 : lengths[lengths.size() - 1];
}

// The side marks of the edge on the face from the edge's adjacent faces: passed both ways
// (0, 0), along (0, -1), against (-1, 0), not adjacent (-1, -1).
std::array<int, 2> g3vtSides(const Geom3& g, int edg, int fac)
{
    vnvec::SmallSet<std::pair<int, int>, 4> adjacent;
    g.getEdgAdjFac(edg, adjacent);
    for (const auto& [f, sense] : adjacent)
        if (f == fac)
            return sense == 2 ? std::array{0, 0} : sense == 1 ? std::array{0, -1} : std::array{-1, 0};
    return {-1, -1};
}

VirtualEdgFac g3vtEdge(const Geom3& g, int fac, int edg, const std::shared_ptr<EdgePolygon>& polygon,
                       const vngeom::DomAdj::AdjList& edgeVertices, const FaceVertexNumbering& local)
{
    VirtualEdgFac out;
    out.virtualEdg = edg;
    out.realEdges = {edg};
    out.polygon = polygon;
    out.endArcLen = g3vtArcLength(polygon.get());
    std::tie(out.startVtx, out.endVtx) = local.edgeEnds(edgeVertices);
    out.sideFac = g3vtSides(g, edg, fac);
    return out;
}

std::shared_ptr<const VirtualFacTopo> g3vtFace(const Geom3& g, int fac, const G3vtTopology& topo,
                                              const std::vector<std::shared_ptr<EdgePolygon>>& polygons)
{
    auto out = std::make_shared<VirtualFacTopo>();
    out->face = fac;
    const auto& vertices = (*topo.faceVertices)[static_cast<std::size_t>(fac)];
    std::vector<int> vertexNumbers;
    for (const auto& [v, code] : vertices) {
        vertexNumbers.push_back(v);
        out->vertices.push_back({v, v, {topo.coords(0, v), topo.coords(1, v), topo.coords(2, v)}});
    }
    const FaceVertexNumbering local(g.getNumVtx(), vertices);
    VirtualFacFac real;
    real.realFac = fac;
    real.direction = 1;
    real.vertices.resize(vertexNumbers.size());
    // These are positions in the description's vertex list, not vertex numbers of the object: a
    // face with vertices 4, 7 and 9 gets 0, 1 and 2.
    std::iota(real.vertices.begin(), real.vertices.end(), 0);
    int j = 0;
    for (const auto& [e, code] : (*topo.faceEdges)[static_cast<std::size_t>(fac)]) {
        out->edges.push_back(g3vtEdge(g, fac, e, polygons[static_cast<std::size_t>(e)],
                                      (*topo.edgeVertices)[static_cast<std::size_t>(e)], local));
        // j advances with out->edges, so a use with index 2 refers to the third edge pushed above.
        real.edgeUses.push_back({j++, {-1, static_cast<vngeom::Direction>(0)}});
    }
    g.fillParRepData(real, vertexNumbers);
    out->faces.push_back(std::move(real));
    return out;
}

}  // namespace

void Geom3::setupVirtFacTopo(const std::vector<std::shared_ptr<EdgePolygon>>& polygons) const
{
    const int nF = getNumFac();
    if (!virtFacTopo.empty()) {
        // A list of the right length is reused as it is, and the polygons of this call are then
        // not looked at. A different length means that the face count has changed since the list
        // was built.
        if (static_cast<int>(virtFacTopo.size()) == nF)
            return;
        throw vnbase::Exception("geom3", __LINE__, "Internal_geometry_error", "The geometry has been modified");
    }
    if (static_cast<int>(polygons.size()) < getNumEdg())
        throw vnbase::Exception("geom3", __LINE__, "Internal_geometry_error", "One edge polygon per edge expected");
    G3vtTopology topo;
    getVtxCoord(topo.coords);
    // topo keeps bare pointers into the lists of this adjacency, so the shared pointer has to live
    // until the last face is built.
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    topo.edgeVertices = &adj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    topo.faceVertices = &adj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    topo.faceEdges = &adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    // The list is built aside and swapped in at the end. If a face throws, virtFacTopo stays empty
    // and a later call can start afresh.
    std::vector<std::shared_ptr<const VirtualFacTopo>> built;
    built.reserve(static_cast<std::size_t>(nF));
    for (int i = 0; i < nF; ++i) {
        try {
            built.push_back(g3vtFace(*this, i, topo, polygons));
        } catch (vnbase::Exception& e) {
            e.add("geom3", __LINE__, "Failed_to_analyze_local_face_topology", "Face", i + 1);
            throw;
        }
    }
    virtFacTopo.swap(built);
}

const std::vector<std::shared_ptr<const VirtualFacTopo>>& Geom3::getVirtFacTopo() const
{
    if (static_cast<int>(virtFacTopo.size()) != getNumFac())
        throw vnbase::Exception("geom3", __LINE__, "Internal_geometry_error", "Incorrect virtual face description");
    return virtFacTopo;
}
