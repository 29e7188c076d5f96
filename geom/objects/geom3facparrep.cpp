/*
 * Describes a face in its parameter plane and projects edge points into that plane. The
 * description numbers vertices and edges locally, and the projections use it to find an edge's end
 * vertices, their parameters and whether they are singular. A chain projection needs a reliable
 * starting guess, so it begins at a regular end vertex where there is one and otherwise at a point
 * projected on its own. Virtual faces are refused by the methods that take a face index.
 */
#include "tqgeom/geom3.h"

#include "tqutil/exception.h"
#include "tqgeom/facparrep.h"
#include "facevertexnumbering.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/nanutil.h"
#include "surfacechain.h"
#include "tqgeom/virtualfactopo.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

void g3fpRefuseVirtual(const Geom3& g, int fac, int line)
{
    if (g.isVirtual(2, fac))
        throw vnbase::Exception("geom3", line, "Unsupported_operation_on_virtual_face");
}

// The position of the edge in the representation; an edge not in it is refused.
std::size_t g3fpLocalEdge(const vngeom::FacParRep& rep, int edg, int line)
{
    const auto found = std::find(rep.edgInd.begin(), rep.edgInd.end(), edg);
    if (found == rep.edgInd.end())
        throw vnbase::Exception("geom3", line, "Edge_index_not_valid", "Edge", edg);
    return static_cast<std::size_t>(found - rep.edgInd.begin());
}

// The parameters of the vertices on the face and their singular sides, at a singular-point
// tolerance of 1e-8 geometric scales and a relative parameter tolerance of 1e-4.
void g3fpVertexParams(const Geom3& g, int fac, const std::vector<int>& vtx, std::size_t n, std::vector<DVec2>& par,
                      std::vector<vngeom::SingularVertexType>& singular)
{
    // The count is separate from the list, so vtx must hold at least n entries.
    par.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        g.getVtxParFac(fac, vtx[i], par[i]);
    singular.assign(n, vngeom::SingularNone);
    g.getFacMfd(fac)->singularEdge(par, g.getGScale(Geom::FirstBox) * 1e-8, 1e-4, singular);
}

vngeom::UpDown g3fpUpDown(int code, int sense)
{
    if (code == 2)
        return {1, 1};
    // The comparison with the face's sense cancels a reversed face: code -1 with sense -1 gives
    // {1, 0}, just as 1 with 1 does, while code 1 with sense -1 gives {0, 1}. Code 2 sets both.
    return code == sense ? vngeom::UpDown{1, 0} : vngeom::UpDown{0, 1};
}

DVec2 g3fpColumn(const Array<double, 2>& a, int j) { return {a(0, j), a(1, j)}; }

}  // namespace

void Geom3::getFacParRep(int fac, const vngeom::DomAdj& adj, vngeom::FacParRep& rep) const
{
    g3fpRefuseVirtual(*this, fac, __LINE__);
    const auto& faceVertices = adj.getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[static_cast<std::size_t>(fac)];
    const std::size_t nV = static_cast<std::size_t>(faceVertices.size());
    rep.vtxInd.resize(nV);
    for (std::size_t i = 0; i < nV; ++i)
        rep.vtxInd[i] = faceVertices[i].first;
    std::vector<DVec2> par;
    g3fpVertexParams(*this, fac, rep.vtxInd, nV, par, rep.vtxSingular);
    rep.vtxPar.resize(2, nV);
    for (std::size_t i = 0; i < nV; ++i) {
        rep.vtxPar(0, i) = par[i][0];
        rep.vtxPar(1, i) = par[i][1];
    }

    const FaceVertexNumbering local(getNumVtx(), faceVertices);
    const auto& faceEdges = adj.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[static_cast<std::size_t>(fac)];
    const auto& edgeVertices = adj.getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    const int sense = getBndMfdSense(fac);
    const std::size_t nE = static_cast<std::size_t>(faceEdges.size());
    rep.edgVtx.assign(nE, {-1, -1});
    rep.edgUpDown.assign(nE, {});
    rep.edgInd.resize(nE);
    for (std::size_t j = 0; j < nE; ++j) {
        const auto [e, code] = faceEdges[j];
        // The ends are positions in vtxInd, not vertex numbers of the geometry, so they also
        // select columns of vtxPar and entries of vtxSingular. A negative end means that there is
        // no vertex there.
        rep.edgVtx[j] = local.edgeEnds(edgeVertices[static_cast<std::size_t>(e)]);
        rep.edgInd[j] = e;
        rep.edgUpDown[j] = g3fpUpDown(code, sense);
    }
    getFacParBox(rep.parBox, fac);
}

void Geom3::edgProjectFac(int fac, int edg, const std::vector<DVec3>& pts, const vngeom::FacParRep& rep,
                          std::vector<DVec2>& par) const
{
    g3fpRefuseVirtual(*this, fac, __LINE__);
    const auto [s, e] = rep.edgVtx[g3fpLocalEdge(rep, edg, __LINE__)];
    // An end without a vertex counts as not singular, which also keeps -1 from being used as an
    // index.
    const auto singular = [&rep](int v) { return v >= 0 && rep.vtxSingular[static_cast<std::size_t>(v)] != vngeom::SingularNone; };
    // NaN marks a parameter that is not supplied. At most one end is given: the start if it has a
    // vertex, otherwise the end.
    DVec2 startPar(vnGetNaN(), vnGetNaN()), endPar = startPar;
    if (s >= 0)
        startPar = g3fpColumn(rep.vtxPar, s);
    else if (e >= 0)
        endPar = g3fpColumn(rep.vtxPar, e);
    edgProjectFac(fac, pts, singular(s), singular(e), startPar, endPar, par);
}

// The order of preference is a lone projection when the edge has no start vertex, then a regular
// start, then a regular end, and last the middle point. The distances are collected only because
// the projection requires a place for them.
void Geom3::chainProjectEdgFac(int edg, int fac, const EdgePolygon&, const vngeom::FacParRep& rep,
                               const std::vector<DVec3>& pts, std::vector<DVec2>& par) const
{
    g3fpRefuseVirtual(*this, fac, __LINE__);
    const auto [s, e] = rep.edgVtx[g3fpLocalEdge(rep, edg, __LINE__)];
    const int n = static_cast<int>(pts.size());
    par.resize(pts.size());
    std::vector<double> dists(pts.size());
    const std::shared_ptr<GeomSurf> surface = getFacMfd(fac);
    const double tol = getAbsTol();
    const auto projectAlone = [&](int i) {
        DVec2 guess;
        double dist;
        surface->surfProjectMany(1, &pts[static_cast<std::size_t>(i)], &guess, &dist, tol, vnGetInf(), true, false);
        return guess;
    };
    if (s < 0) {
        // With no points there is no first one to project, and par stays empty.
        if (n > 0)
            surfaceChainProject(*surface, n, pts.data(), tol, projectAlone(0), false, par.data(), dists.data());
        return;
    }
    const auto singular = [&rep](int v) { return rep.vtxSingular[static_cast<std::size_t>(v)] != vngeom::SingularNone; };
    // The parameters of a singular vertex are a poor guess for its neighbours, so such an end is
    // not used to start the chain.
    if (!singular(s)) {
        surfaceChainProject(*surface, n, pts.data(), tol, g3fpColumn(rep.vtxPar, s), false, par.data(), dists.data());
        return;
    }
    // The chain runs backwards here, from the last point to the first, so that it starts at the
    // regular end.
    if (!singular(e)) {
        surfaceChainProject(*surface, n, pts.data(), tol, g3fpColumn(rep.vtxPar, e), true, par.data(), dists.data());
        return;
    }
    if (n < 4)
        throw vnbase::Exception("geom3", __LINE__,
                                "Edge_adjacent_to_singularity_in_both_ends_must_be_resolved_by_at_least_4_points",
                                "Edge", edg + 1);
    // Outwards from the middle point, both chains starting at it.
    const int h = n / 2;
    const DVec2 guess = projectAlone(h);
    // For n = 5, h is 2: this call covers points 0 to 2 in reverse and the next covers 2 to 4
    // forwards. Both include the middle point, whose result is written twice.
    surfaceChainProject(*surface, h + 1, pts.data(), tol, guess, true, par.data(), dists.data());
    surfaceChainProject(*surface, n - h, pts.data() + h, tol, guess, false, par.data() + h, dists.data() + h);
}

void Geom3::fillParRepData(VirtualFacFac& rec, const std::vector<int>& vtx) const
{
    // The count comes from the record's vertices, so vtx must be at least as long. The parameters
    // refer to the real face behind the virtual one.
    g3fpVertexParams(*this, rec.realFac, vtx, rec.vertices.size(), rec.vertexParams, rec.singular);
    getFacParBox(rec.parBox, rec.realFac);
}
